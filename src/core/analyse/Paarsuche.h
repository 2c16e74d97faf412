#pragma once

// The first step of the key search: the plain text as a chain of letter pairs, summed exactly
// over every key of every period and language, over the whole text.

#include "core/analyse/Suchmodell.h"

#include <span>

namespace velmora::analyse::intern {

// The plain text under one language and one period as a chain over the free slots 0 to
// p - 2: each slot's shift scores its letters against their non-letter neighbours and
// against the fixed slot p - 1; each pair of neighbouring free slots scores the letter
// pairs between them. Untempered natural logs; MinusUnendlich marks a pruned shift.
struct Kette
{
    Sprache sprache{};
    int periode = 0;
    std::vector<Zeile> einzeln;
    std::vector<Tafel> paar; // slot j to slot j + 1
    std::vector<bool> belegt;
    double fest = 0;      // the terms that no shift changes
    double vorwissen = 0; // log prior of language and period
    double evidenz = 0;   // log P(text, language, period), shifts summed out
    std::vector<int> beste;
    double besterWert = MinusUnendlich;
};

struct Paarbefund
{
    Fund fund;
    // per language and period, for the later steps
    std::vector<Kette> ketten;
};

// stellen: where the letters of zeichen stand, at least one.
Paarbefund SucheMitPaaren(const std::vector<Zeichen>& zeichen,
                          const std::vector<std::size_t>& stellen,
                          std::span<const Sprache> sprachen);

// Per free slot, the best joint value under the pair chain of a key with that shift there.
std::vector<Zeile> Randmaxima(const Kette& k);

} // namespace velmora::analyse::intern
