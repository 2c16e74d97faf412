#pragma once

#include "cli/Kodierung.h"
#include "core/analyse/Sprachmodell.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora::cli {

// What `velmora-cli find-key` is asked for. "-" stands for a standard stream.
struct SuchAuftrag
{
    bool Hilfe = false;
    std::vector<analyse::Sprache> Sprachen{analyse::Sprache::Deutsch, analyse::Sprache::Englisch};
    std::optional<velmora::Kodierung> Kodierung; // none: as the window would open the input
    bool Entschluesseln = false;
    std::string Eingabe = "-";
    std::string Ausgabe = "-";
};

// Reads the arguments after "find-key". Throws Abbruch with status Aufruffehler.
SuchAuftrag LeseSuchAuftrag(std::span<const char* const> argumente);

// Finds the key of the ciphertext and reports it, or writes the decrypted text. Returns
// Erfolg or KeinSchluessel; throws Abbruch on a read or write failure.
int FindeSchluessel(const SuchAuftrag& auftrag);

extern const char* const SuchHilfetext;

} // namespace velmora::cli
