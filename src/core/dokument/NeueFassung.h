#pragma once

#include <optional>
#include <string>

namespace velmora {

// Where a save can be cut short after its new content is complete (killed while it copies a
// file in place, or in the instant between naming the new file and putting it in the old
// one's place), the complete new content is left beside its target under this name:
// "brief.txt" → "brief.txt.velmora-neu". Empty where such a name would be too long.
std::string NameDerNeuenFassung(const std::string& ziel);

// The complete new version that an interrupted save left beside the file at pfad (through
// its links), where it is at least as new as the file and holds other bytes; none otherwise.
// Only a regular file of the file's owner or of this user counts, never a link.
std::optional<std::string> FindeNeueFassung(const std::string& pfad);

// Makes the new version found beside pfad the file's content through the writer, then removes
// it. Throws DateiFehler; on a failure the new version stays.
void UebernimmNeueFassung(const std::string& pfad, const std::string& fassung);

} // namespace velmora
