/*
 * Turns the --encoding value into an optional Kodierung and, for auto, derives the encoding from
 * the input's first bytes.
 */
#include "cli/Kodierung.h"

#include "cli/Argumente.h"
#include "cli/Eingabe.h"

#include <string>

namespace velmora::cli {

std::optional<velmora::Kodierung> LeseKodierung(std::string_view wert)
{
    const std::string klein = Klein(wert);
    if (klein == "auto") {
        return std::nullopt;
    }
    if (klein == "windows-1252" || klein == "cp1252" || klein == "1252") {
        return Kodierung::Windows1252;
    }
    if (klein == "utf-8" || klein == "utf8") {
        return Kodierung::Utf8;
    }
    // Falsch throws, so nothing is returned for a spelling not listed above.
    Falsch("Unbekannte Kodierung " + Zitat(wert) +
           ": „auto“, „windows-1252“ oder „utf-8“ erwartet");
}

velmora::Kodierung KodierungDerEingabe(std::string_view anfang, bool ganz)
{
    // A complete input is judged by ErkenneDokumentart as a whole document, and a longer one only
    // by ErkenneKodierung on its beginning.
    return ganz ? ErkenneDokumentart(anfang).Zeichen : velmora::ErkenneKodierung(anfang, true);
}

velmora::Kodierung WaehleKodierung(std::optional<velmora::Kodierung> wahl, Eingabe& eingabe,
                                   std::string& anfang)
{
    // With an explicit choice nothing is read and anfang stays empty, so ciphering it first yields
    // nothing.
    if (wahl) {
        return *wahl;
    }
    anfang = eingabe.LiesAnfang(Vorschau);
    return KodierungDerEingabe(anfang, anfang.size() < Vorschau);
}

} // namespace velmora::cli
