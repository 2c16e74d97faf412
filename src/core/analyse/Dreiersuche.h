#pragma once

// The second step of the key search: the start of the text as a chain of letter triples,
// summed exactly over the keys the pair chain leaves worth a look, with key words weighed as
// words.

#include "core/analyse/Paarsuche.h"

#include <span>

namespace velmora::analyse::intern {

// Where the third step starts, per language and period: the best key of any letters and the
// key words that came near the best of them (all slots, the last one's 0 included).
struct Ausgangspunkt
{
    Sprache sprache{};
    int periode = 0;
    std::vector<bool> belegt; // per free slot, whether the start of the text holds a letter there
    std::vector<int> besterZufall;
    std::vector<std::vector<int>> besteWoerter;
};

struct Dreierbefund
{
    Fund fund;
    std::vector<Ausgangspunkt> punkte;
};

Dreierbefund SucheMitDreiern(const Ausschnitt& text, std::span<const Sprache> sprachen,
                             const std::vector<Kette>& ketten, const Wortschatz* wortschatz);

} // namespace velmora::analyse::intern
