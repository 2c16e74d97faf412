#pragma once

#include <cstddef>

// UTF-8 text to one byte a character and back, on whole vectors, for the characters that a
// Windows-1252 byte can stand for: ASCII and U+0080 to U+00FF (two bytes each, led by C2 or
// C3). Compiled per instruction set and chosen at run time like the cipher kernels.
namespace velmora::vektor {

// How far a routine below may write past what it reports written.
inline constexpr std::size_t Utf8Ueberhang = 256;

struct Latin1Strecke
{
    std::size_t Gelesen = 0;     // UTF-8 bytes taken, always whole characters
    std::size_t Geschrieben = 0; // Latin-1 bytes written, one a character
};

// Reads characters from the start of text while they are ASCII or U+0080 to U+00FF and
// writes each as its Latin-1 byte, at most max of them; stops before any other character,
// before bytes that are not UTF-8 and before a character cut off by the end of text.
// latin1 holds max bytes.
Latin1Strecke LeseLatin1(const unsigned char* text, std::size_t anzahl, unsigned char* latin1,
                         std::size_t max);

// Writes the Latin-1 bytes as UTF-8 and returns how many bytes that took; utf8 holds
// 2 * anzahl + Utf8Ueberhang bytes.
std::size_t SchreibeLatin1(const unsigned char* latin1, std::size_t anzahl, unsigned char* utf8);

} // namespace velmora::vektor
