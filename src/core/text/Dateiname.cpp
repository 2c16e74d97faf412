/*
 * Cuts a path to its last component; lastIndexOf gives -1 when there is no slash, so slicing from
 * 0 returns the path whole.
 */
#include "core/text/Dateiname.h"

namespace velmora {

QString FilterDenDateinamen(const QString& Pfad)
{
    return Pfad.sliced(Pfad.lastIndexOf(u'/') + 1);
}

} // namespace velmora
