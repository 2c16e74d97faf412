#pragma once

// What the three steps of the key search share: how a text and a key come about before any
// letter is read (the priors), how the last slot tells our cipher from others, and how the
// mass of the best key becomes its certainty. Each step weighs the text under its own chain
// (Paarsuche, Dreiersuche, Vierersuche); this is the model they all answer to.

#include "core/analyse/Schluesselsuche.h"
#include "core/analyse/Sprachmodell.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::analyse {

class Wortschatz;

namespace intern {

inline constexpr double MinusUnendlich = -std::numeric_limits<double>::infinity();
inline const double Ln26 = std::log(26.0);

using Zeile = std::array<double, Buchstaben>;
using Tafel = std::array<Zeile, Buchstaben>;

inline int Zurueck(int buchstabe, int verschiebung)
{
    const int r = buchstabe - verschiebung;
    return r < 0 ? r + Buchstaben : r;
}

inline double LogSumme(double a, double b)
{
    if (a < b) {
        std::swap(a, b);
    }
    if (b == MinusUnendlich) {
        return a;
    }
    return a + std::log1p(std::exp(b - a));
}

inline double LogSummeAller(const Zeile& werte)
{
    const double max = *std::max_element(werte.begin(), werte.end());
    if (max == MinusUnendlich) {
        return max;
    }
    double summe = 0;
    for (const double w : werte) {
        summe += std::exp(w - max);
    }
    return max + std::log(summe);
}

// A letter of the ciphertext (0 to 25), or the class of the plain byte behind any other
// byte: the cipher only swaps digits with their table characters there.
struct Zeichen
{
    signed char buchstabe;
    unsigned char klasse;
};

std::vector<Zeichen> Zerlege(std::string_view text);

// The start of the text that the second and third steps read: each character's class (the
// letter as enciphered), and where the letters stand.
struct Ausschnitt
{
    std::vector<unsigned char> klassen;
    std::vector<std::size_t> stellen;
};

Ausschnitt SchneideAus(const std::vector<Zeichen>& zeichen, std::size_t laenge);

// ---- Priors ----

// Prior weight of "not a text in these languages under this cipher".
inline constexpr double ZufallsAnteil = 0.5;

// ln of the priors of one language and period under our cipher, and of a text that no key of
// ours made, in one language.
struct Grundvorwissen
{
    double kette;
    double zufall;
};

Grundvorwissen VorwissenFuer(std::size_t sprachen);

// How likely a person's key word is a word of the lists rather than any letters: the two
// halves of the prior over the keys of one length.
inline constexpr double WortAnteil = 0.5;

// log of the prior of a key of L letters (its shifts), given its length.
struct Schluesselvorwissen
{
    double zufall; // log((1 - WortAnteil) / 26^L), or 0 weight without words
    double jeWort; // log(WortAnteil / (26 * words of length L)), or MinusUnendlich
    double Fuer(int woerter) const
    {
        return woerter == 0 ? zufall : LogSumme(zufall, jeWort + std::log(woerter));
    }
};

// belegt: how many of the key's slots hold a letter of the text; the others are summed out.
Schluesselvorwissen Vorwissen(const Wortschatz* wortschatz, int laenge, int belegt);

// ---- The last slot: our cipher or another ----

// Other periodic shift ciphers (a Caesar shift, the simple cipher, a Vigenère square) shift
// the last slot too. Against that alternative, with this prior weight, the letters of the
// last slot must favour a shift of 0 over the others for the key to be Velmora's.
inline constexpr double AndereChiffreAnteil = 0.5;

// From the last slot's value under each shift: the probability that it shifts by 0 rather
// than as another cipher would. Both hypotheses decrypt alike where the other cipher's shift is
// 0 as well. vorwissen[s]: ln of the prior of the other cipher's key, the same shifts with s
// for the last slot, over the prior of our key.
double NullVorAnderen(const Zeile& wert, const Zeile& vorwissen);

// vorwissen for NullVorAnderen where every key of a length is as likely as any other.
Zeile GleichVerteilt();

// vorwissen for NullVorAnderen, for our key v (every slot, the last one's 0 included) with
// belegt of its free slots holding a letter. Another cipher's key has one slot more and may be
// a word as well; but where v spells a word, the start of another cipher's key does so only
// where a word one letter longer fits too.
Zeile AndereSchluessel(const Wortschatz* wortschatz, std::vector<int> v, int belegt);

// ---- Certainty ----

// The shifts of another period that put the same shift on every letter of the text, if
// there are any. Slots without a letter get 0.
std::optional<std::vector<int>> Gleichwertig(const std::vector<int>& beste, int periode,
                                             const std::vector<std::size_t>& stellen);

// The probability of the best key: masse, the ln of the joint value of every key of every
// language and period that decrypts as it does; gesamt, the ln of all hypotheses together;
// letzterPlatz, NullVorAnderen for its last slot; keinText, the share of "no text of ours"
// where a step weighs that apart.
double Sicherheit(double masse, double gesamt, double letzterPlatz, double keinText = 0);

// A slot without a letter leaves the key open, whatever the rest says.
Ausgang Ergebnis(const std::vector<bool>& belegt, double sicherheit);

} // namespace intern
} // namespace velmora::analyse
