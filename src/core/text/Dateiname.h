#pragma once

#include <QString>

namespace velmora {

// The part of Pfad after its last "\" or "/"; a name without either comes back whole, a
// path that ends in a separator gives an empty text.
QString FilterDenDateinamen(const QString& Pfad);

} // namespace velmora
