#include "core/text/Dateiname.h"

#include <algorithm>

namespace velmora {

QString FilterDenDateinamen(const QString& Pfad)
{
    const qsizetype trenner = std::max(Pfad.lastIndexOf(u'\\'), Pfad.lastIndexOf(u'/'));
    return Pfad.sliced(trenner + 1);
}

} // namespace velmora
