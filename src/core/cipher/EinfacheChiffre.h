#pragma once

#include "core/cipher/SichereChiffre.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The classical Caesar shift of three.
inline constexpr int EinfacherVersatz = 3;

// In place, for texts that arrive in pieces; the simple cipher has no state between pieces.
// With the widest vector instructions the processor has.
void WandleEinfach(char* daten, std::size_t anzahl, Richtung richtung);
// One table lookup per byte: the reference the vector kernels are held against.
void WandleEinfachSkalar(char* daten, std::size_t anzahl, Richtung richtung);

std::string VerschluesseleEinfach(std::string_view text);
std::string EntschluesseleEinfach(std::string_view text);

} // namespace velmora
