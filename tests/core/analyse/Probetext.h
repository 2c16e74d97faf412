#pragma once

#include "core/analyse/Sprachmodell.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::test {

// Windows-1252 text of exactly `laenge` bytes made at test time from the word list of Debian
// that the program itself looks for (wngerman, wamerican): words of up to eight letters and
// a few numbers in sentences, with commas, full stops and CR LF line breaks. The same seed gives
// the same text. Empty when no word list of the language is installed.
std::string Probetext(analyse::Sprache sprache, std::size_t laenge, std::uint32_t saat);

// Why Probetext gives nothing, for GTEST_SKIP.
std::string FehlendeWoerterliste(analyse::Sprache sprache);

} // namespace velmora::test

namespace velmora::analyse {

// The name of a table row of one language (test::Zeilenname).
inline std::string NameDerZeile(Sprache sprache)
{
    return sprache == Sprache::Deutsch ? "de" : "en";
}

} // namespace velmora::analyse
