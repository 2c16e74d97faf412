#include "platform/PlattformFehler.h"

namespace velmora {

PlattformFehler BildeDruckerFehler(DruckerProblem problem)
{
    const char16_t* text = u"";
    switch (problem) {
    case DruckerProblem::KeinDrucker:
        text = u"Es ist kein Drucker installiert.";
        break;
    case DruckerProblem::AuftragAbgelehnt:
        text = u"Der Drucker hat den Druckauftrag nicht angenommen.";
        break;
    case DruckerProblem::DialogGehtNichtAuf:
        text = u"Die Druckereinrichtung kann nicht geöffnet werden.";
        break;
    }
    return PlattformFehler(PlattformFehlernummer::Druckerfehler, QString::fromUtf16(text));
}

KeinDruckerFehler::KeinDruckerFehler()
    : PlattformFehler(BildeDruckerFehler(DruckerProblem::KeinDrucker))
{
}

PlattformFehler BildeWertFehler()
{
    return PlattformFehler(PlattformFehlernummer::UngueltigerEigenschaftswert,
                           QStringLiteral("Ungültiger Eigenschaftswert"));
}

} // namespace velmora
