#include "cli/Abbruch.h"
#include "cli/Auftrag.h"
#include "cli/Ausgabe.h"
#include "cli/Eingabe.h"
#include "cli/FindeSchluessel.h"

#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"
#include "core/cipher/Utf8Lauf.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

using namespace velmora;
using namespace velmora::cli;

namespace {

void FuehreAus(const Auftrag& auftrag)
{
    std::optional<SichererLauf> lauf;
    if (!auftrag.Einfach) {
        Schluessel schluessel;
        BildeSchluessel(schluessel, auftrag.Schluesselwort, auftrag.Buchstabe);
        lauf.emplace(schluessel, auftrag.Richtung);
    }
    // Input first: a missing input leaves no output behind.
    Eingabe eingabe(auftrag.Eingabe);
    Ausgabe ausgabe(auftrag.Ausgabe);
    const auto puffer = std::make_unique_for_overwrite<char[]>(StueckGroesse);
    if (auftrag.Kodierung == Kodierung::Utf8) {
        // A character cut at the end of a piece waits in the runner for the next one.
        Utf8Lauf utf8 = lauf ? Utf8Lauf::Sicher(*lauf) : Utf8Lauf::Einfach(auftrag.Richtung);
        const auto aus = std::make_unique_for_overwrite<char[]>(Utf8Lauf::Platz(StueckGroesse));
        while (const std::size_t n = eingabe.Lies(puffer.get(), StueckGroesse)) {
            ausgabe.Schreibe(aus.get(), utf8.Wandle({puffer.get(), n}, aus.get()));
        }
        std::string rest;
        utf8.Beende(rest);
        ausgabe.Schreibe(rest.data(), rest.size());
    } else {
        while (const std::size_t n = eingabe.Lies(puffer.get(), StueckGroesse)) {
            if (lauf) {
                lauf->Wandle(puffer.get(), n);
            } else {
                WandleEinfach(puffer.get(), n, auftrag.Richtung);
            }
            ausgabe.Schreibe(puffer.get(), n);
        }
    }
    ausgabe.Schliesse();
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file size limit, write() then fails with EFBIG and the temporary file is
    // removed, instead of the process dying with it in place.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        const std::span<const char* const> argumente{argv + (argc > 0 ? 1 : 0), argv + argc};
        if (!argumente.empty() && std::string_view(argumente.front()) == "find-key") {
            const SuchAuftrag suche = LeseSuchAuftrag(argumente.subspan(1));
            if (suche.Hilfe) {
                std::fputs(SuchHilfetext, stdout);
                return std::fflush(stdout) == 0 ? Erfolg : EinAusgabeFehler;
            }
            return FindeSchluessel(suche);
        }
        const Auftrag auftrag = LeseAuftrag(argumente);
        if (auftrag.Hilfe || auftrag.Version) {
            std::fputs(auftrag.Hilfe ? Hilfetext : Versionstext, stdout);
            return std::fflush(stdout) == 0 ? Erfolg : EinAusgabeFehler;
        }
        FuehreAus(auftrag);
        return Erfolg;
    } catch (const Abbruch& abbruch) {
        std::fprintf(stderr, "velmora-cli: %s\n", abbruch.what());
        return abbruch.Wert();
    } catch (const std::bad_alloc&) {
        std::fputs("velmora-cli: Nicht genügend Hauptspeicher verfügbar\n", stderr);
        return EinAusgabeFehler;
    }
}
