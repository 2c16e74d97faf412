#pragma once

#include "core/dokument/Dokumentart.h"

#include <string>
#include <string_view>

namespace velmora {

// The byte codecs of the two encodings, by code point, for both tools.

// The character of a Windows-1252 byte. The five codes that 1252 leaves open keep their own
// numbers, so that every byte survives a round trip.
char32_t AusWindows1252(unsigned char byte);
// The byte of a character in Windows-1252, or -1 where it has none.
int NachWindows1252(char32_t zeichen);

void HaengeUtf8An(std::string& aus, char32_t zeichen);

// Whether every byte is ASCII, so that the text reads the same in either encoding.
bool IstAscii(std::string_view bytes);

// The characters of a text as code points; a byte that is not UTF-8 becomes U+FFFD, and so
// does an undefined 1252 code where ersetzeOffene is set.
std::u32string Dekodiere(std::string_view bytes, Kodierung kodierung, bool ersetzeOffene = false);

} // namespace velmora
