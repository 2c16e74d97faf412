#pragma once

#include "core/analyse/Sprachmodell.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace velmora::analyse {

// A key word of one to ten letters gives periods 2 to 11: one slot per letter and the last
// slot, which shifts by 0.
inline constexpr int KleinstePeriode = 2;
inline constexpr int GroesstePeriode = 11;

// How sure a key must be before it is reported as found.
inline constexpr double Schwelle = 0.99;

class Wortschatz;

enum class Ausgang {
    Gefunden,
    ZuKurz,   // some slot of the best period holds no letter: the key is not determined
    Unsicher, // the best key falls short of Schwelle
};

struct Fund
{
    Ausgang Ergebnis = Ausgang::ZuKurz;
    // One shift per slot of the period, the last one 0, for decryption by subtracting; the
    // best guess even when it is not sure.
    std::vector<int> Verschiebungen;
    Sprache Textsprache = Sprache::Deutsch;
    // The probability, under the language model, that Verschiebungen decrypt the text as it
    // was written (summed over all keys that decrypt it alike).
    double Sicherheit = 0;
    // The letters of the whole text, also where the second step saw only its start.
    std::size_t Buchstaben = 0;
    // The pair chain alone was not sure, and the search went on with letter triples and the
    // key word as a word.
    bool Vertieft = false;
    // Which step decided: 1 the pair chain, 2 the chain of letter triples, 3 the runs of four
    // weighed over the triple chain's best keys.
    int Schritt = 1;
    // Why a key may fall short, for telling the user the likely cause: the probability that the
    // text is no text of these languages under any key of ours, and that the last slot of the
    // best key shifts by 0 rather than as another cipher would shift it.
    double KeinText = 0;
    double LetzterPlatz = 1;
};

// Gives the words a key word is likely to be, or none; asked only when the first step of the
// search is not sure, for reading the word lists costs more than that step.
using Wortquelle = std::function<const Wortschatz*()>;

// Finds period and shifts of a text enciphered by the secure cipher, from the text alone.
// sprachen: the languages the plain text may be in (not empty). First an exact search under
// the pair chain; where that is not sure, an exact search over the first VertiefungsFenster
// characters under a chain of letter triples, in which key words from the word lists weigh
// as much as all other keys of their length together.
Fund SucheSchluessel(std::string_view geheimtext, std::span<const Sprache> sprachen,
                     const Wortquelle& woerter = {});

inline constexpr std::size_t VertiefungsFenster = 2048;

} // namespace velmora::analyse
