#pragma once

#include "core/analyse/Sprachmodell.h"

#include <span>
#include <string>
#include <vector>

namespace velmora::analyse {

// The key word and key letter reported for a key found, and whether the key word is a word.
struct Schluesselwahl
{
    std::string Schluesselwort;
    char Buchstabe = 'A';
    bool AusWoerterbuch = false;
};

// Where Debian's word lists for a language lie (wngerman, wamerican and their kin), in the
// order they are asked; none of them needs to be installed.
std::vector<std::string> Woerterlisten(Sprache sprache);

// Which of the given words (upper case A to Z) a word list holds, one word a line, case
// ignored. A list that cannot be read holds none.
std::vector<bool> SucheWoerter(const std::string& liste, std::span<const std::string> woerter);

// Any key letter gives a key word that decrypts alike; only the distances between them
// count. Picks the one a person most likely typed: a key word from the first of the lists
// that holds one, among those the program's preset key letter "A", then the most word-like
// spelling under the language model; with no word at all, key letter "A".
// verschiebungen: one per slot, the last slot's 0 included.
Schluesselwahl WaehleSchluesselwort(std::span<const int> verschiebungen, Sprache sprache,
                                    std::span<const std::string> listen);

} // namespace velmora::analyse
