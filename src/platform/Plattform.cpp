#include "platform/Plattform.h"

namespace velmora {

Plattform::~Plattform() = default;

} // namespace velmora
