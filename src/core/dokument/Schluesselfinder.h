#pragma once

#include "core/analyse/Schluesselsuche.h"
#include "core/analyse/Woerterbuch.h"
#include "core/dokument/Dokumentart.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Whether the bytes searched are the whole text or only its start (a long input is searched
// in a window at its start).
enum class Suchumfang { GanzerText, Anfang };

// The key search over a document's bytes, shared by the window and velmora-cli, so that both
// search alike and say the same about what they found.
class Schluesselfinder
{
public:
    // Searches at once. The word lists are read only if the search is not sure at first.
    Schluesselfinder(std::string_view bytes, Kodierung kodierung,
                     std::span<const analyse::Sprache> sprachen);

    const analyse::Fund& Fund() const { return m_Fund; }
    bool Gefunden() const { return m_Fund.Ergebnis == analyse::Ausgang::Gefunden; }
    // Whether there is a key to propose: found, or the best guess of a search that is not sure.
    // A text too short for some slot decides no key.
    bool HatVorschlag() const;

    // Key word and key letter for the shifts found (with HatVorschlag only), chosen when first
    // asked: the text's language's word lists first.
    const analyse::Schluesselwahl& Wahl();
    // What a user should know about that key word: that the text is not encrypted, that the
    // key word is a word, or that any key letter serves.
    std::string Hinweis();
    // How sure the search is of its key or best guess, in words and as a figure.
    std::string Gewissheit() const;
    // "Kein Schlüssel gefunden: " and why, for a search without a key to propose.
    std::string Grund(Suchumfang umfang = Suchumfang::GanzerText) const;
    // The one likely cause the search can tell why its best guess is not sure:
    // too few letters, no text of the languages searched, or another cipher.
    std::string Ursache() const;

private:
    std::vector<analyse::Sprache> m_Sprachen;
    analyse::Fund m_Fund;
    std::optional<analyse::Schluesselwahl> m_Wahl;
    bool m_WoerterlisteDa = false;
};

// A share as German percent with two places, "99,73 %", never rounded up to a certainty the
// search did not give.
std::string Prozent(double anteil);

// "Deutsch" or "Englisch".
const char* Sprachname(analyse::Sprache sprache);

} // namespace velmora
