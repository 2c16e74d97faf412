#pragma once

#include <cstddef>

// The ciphers on whole vectors of bytes. Each routine is compiled once per instruction set
// (SSSE3, SSE4, AVX2, AVX-512 on x86; NEON, SVE on Arm; plain C++ elsewhere) and the best one
// the processor offers is chosen on the first call.
namespace velmora::vektor {

// Widest vector the kernels use; a shift pattern must reach this far beyond its period.
inline constexpr std::size_t MusterUeberhang = 256;

// Secure cipher in place. muster[i] is the letter shift (0 to 25, already turned round for
// decryption) of the i-th byte counted from key index 0, for i < periode + MusterUeberhang;
// the walk starts at key index `index`.
void WandleSicher(unsigned char* daten, std::size_t anzahl, const unsigned char* muster,
                  std::size_t periode, std::size_t index);

// Simple cipher in place: letters move on by buchstaben (0 to 25) within their alphabet,
// digits by ziffern (0 to 9) within the digits.
void WandleEinfach(unsigned char* daten, std::size_t anzahl, int buchstaben, int ziffern);

// The instruction set the kernels run with, as Highway names it ("AVX2", "NEON", "EMU128").
const char* Befehlssatz();

} // namespace velmora::vektor
