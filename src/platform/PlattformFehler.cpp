/*
 * Builds the platform's exceptions, which keep the German description as a QString and in UTF-8
 * for what().
 */
#include "platform/PlattformFehler.h"

#include <utility>

namespace velmora {

// m_Utf8 is declared after m_Beschreibung and so built from it; what() returns its buffer for the
// exception's lifetime.
PlattformFehler::PlattformFehler(QString beschreibung)
    : m_Beschreibung(std::move(beschreibung)), m_Utf8(m_Beschreibung.toStdString())
{
}

PlattformFehler BildeDruckerFehler(DruckerProblem problem)
{
    // Starts empty, so a value outside the three cases gives an empty description.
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
    return PlattformFehler(QString::fromUtf16(text));
}

KeinDruckerFehler::KeinDruckerFehler()
    : PlattformFehler(BildeDruckerFehler(DruckerProblem::KeinDrucker))
{
}

PlattformFehler BildeWertFehler()
{
    return PlattformFehler(QStringLiteral("Ungültiger Eigenschaftswert"));
}

} // namespace velmora
