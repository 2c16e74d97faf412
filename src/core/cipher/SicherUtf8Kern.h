#pragma once

#include <cstddef>

// The secure cipher on UTF-8 text in whole vectors, compiled per instruction set and chosen
// at run time like the kernels in VektorKern.h, whose shift pattern it reads.
namespace velmora::vektor {

// How far WandleSicherUtf8 got through a UTF-8 text.
struct Utf8Fortschritt
{
    std::size_t Gelesen = 0;     // bytes of text taken, always whole characters
    std::size_t Geschrieben = 0; // bytes written
    std::size_t Zeichen = 0;     // characters taken, one key slot each
};

// The secure cipher straight from UTF-8 to UTF-8, one key slot a character: ASCII letters
// shift, digits and digit-table characters (U+00A4 ...) trade places, every other well-formed
// character stays. Takes whole vectors of text and stops before the last vector or before
// bytes that are not well-formed UTF-8; the caller goes on from there one character at a
// time. muster, periode and index as for WandleSicher. aus holds 2 * anzahl bytes. Built for
// AVX-512 and AVX2; elsewhere it takes nothing.
Utf8Fortschritt WandleSicherUtf8(const unsigned char* text, std::size_t anzahl, unsigned char* aus,
                                 const unsigned char* muster, std::size_t periode,
                                 std::size_t index);

} // namespace velmora::vektor
