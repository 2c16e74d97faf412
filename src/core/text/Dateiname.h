#pragma once

#include <QString>

namespace velmora {

// The part of Pfad after its last "/", the one separator of this system ("\" is an ordinary
// character of a name here); a name without it comes back whole, a path that ends in it gives
// an empty text.
QString FilterDenDateinamen(const QString& Pfad);

} // namespace velmora
