#include "core/text/Titel.h"

#include "core/text/Dateiname.h"

namespace velmora {

QString BildeTitel(const QString& aktuellerPfad)
{
    // Two blanks before the hyphen: the title's own blank and the one of " - ".
    return ProgrammTitel.toString() + QStringLiteral("  - ") + FilterDenDateinamen(aktuellerPfad);
}

} // namespace velmora
