#pragma once

#include "core/cipher/SichereChiffre.h"

#include <cstddef>

namespace velmora {

// The editor counts positions in 16 bits: no document may hold more bytes than this, and a
// file of more is not opened.
inline constexpr std::size_t GroessteDatei = 32767;

// An OpenPGP file may be larger than the text it holds (armour, one session key a
// recipient); it is read up to this, and the text it opens to must keep to GroessteDatei.
inline constexpr std::size_t GroessteOpenPgpDatei = 1024 * 1024;

// A key word holds 1 to this many letters "A" to "Z"; the cipher's own bound.
inline constexpr std::size_t LaengsteSchluesselwort = MaxSchluesselwort;

} // namespace velmora
