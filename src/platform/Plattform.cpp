#include "platform/Plattform.h"

namespace velmora {

Plattform::~Plattform() = default;

ZeigerQuelle::~ZeigerQuelle() = default;

} // namespace velmora
