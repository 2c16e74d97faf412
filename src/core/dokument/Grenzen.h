#pragma once

#include "core/cipher/SichereChiffre.h"

#include <cstddef>

namespace velmora {

// The editor counts positions in 16 bits: no document may hold more bytes than this, and a
// file of more is not opened.
inline constexpr std::size_t GroessteDatei = 32767;

// A key word holds 1 to this many letters "A" to "Z"; the cipher's own bound.
inline constexpr std::size_t LaengsteSchluesselwort = MaxSchluesselwort;

} // namespace velmora
