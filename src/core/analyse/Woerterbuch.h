#pragma once

#include "core/analyse/Sprachmodell.h"

#include "core/cipher/SichereChiffre.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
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

// The words of the lists that can be key words (A to Z only, case folded, up to ten letters),
// as the search needs them: a key word and a key letter give the shifts, so every word
// stands for the 26 shift patterns that keep the distances between its letters.
class Wortschatz
{
public:
    // Distances of the letters from the first one, and how many words have them.
    struct Muster
    {
        std::array<unsigned char, MaxSchluesselwort> abstand{};
        int woerter = 0;
    };

    Wortschatz() = default;
    // Lists that cannot be read add nothing; a word in two lists counts once.
    static Wortschatz Lies(std::span<const std::string> listen);

    // Words of this many letters.
    std::size_t Woerter(std::size_t laenge) const { return m_Woerter[laenge]; }
    const std::vector<Muster>& MusterDerLaenge(std::size_t laenge) const
    {
        return m_Muster[laenge];
    }
    // How many words give these shifts (one per letter of the key word) with some key letter.
    int WoerterFuer(std::span<const int> verschiebungen) const;

private:
    std::array<std::size_t, MaxSchluesselwort + 1> m_Woerter{};
    std::array<std::vector<Muster>, MaxSchluesselwort + 1> m_Muster;
    // Letter distances (as Schluessel codes them), sorted, with their number of words.
    std::vector<std::pair<std::uint64_t, int>> m_Index;
};

} // namespace velmora::analyse
