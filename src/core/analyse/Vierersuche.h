#pragma once

// The third step of the key search: the triple chain's best keys weighed again under runs of
// four, after a climb to the best shifts, over the start of the text.

#include "core/analyse/Dreiersuche.h"

#include <span>

namespace velmora::analyse::intern {

// A Fund without shifts where no language and period had a key to start from.
Fund SucheMitVierern(const Ausschnitt& text, std::span<const Ausgangspunkt> punkte,
                     std::span<const Sprache> sprachen, const Wortschatz* wortschatz);

} // namespace velmora::analyse::intern
