#pragma once

#include <string>

namespace velmora {

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string Ordner(const std::string& pfad);

} // namespace velmora
