/*
 * Entry point of velmora-cli. It sends find-key to its own parser and runner; otherwise it reads
 * an Auftrag and streams the input through one Dokumentwandler to the output. Every Abbruch ends
 * in a prefixed message on standard error and its own status, and running out of memory ends with
 * EinAusgabeFehler.
 */
#include "cli/Abbruch.h"
#include "cli/Auftrag.h"
#include "cli/Ausgabe.h"
#include "cli/Eingabe.h"
#include "cli/FindeSchluessel.h"
#include "cli/Kodierung.h"

#include "cli/Argumente.h"
#include "core/dokument/Dokumentwandler.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>

using namespace velmora;
using namespace velmora::cli;

namespace {

void FuehreAus(const Auftrag& auftrag)
{
    // Input first: a missing input leaves no output behind.
    Eingabe eingabe(auftrag.Eingabe);
    // --in-place replaces a file as a whole, which a pipe, terminal or device cannot take; refused
    // before the output is opened.
    if (auftrag.AnOrt && !S_ISREG(eingabe.Info().st_mode)) {
        throw Abbruch(Aufruffehler, "Eingabe " + Zitat(auftrag.Eingabe) +
                                        " ist keine reguläre Datei: --in-place ersetzt nur "
                                        "Dateien");
    }
    Ausgabe ausgabe(auftrag.Ausgabe);
    // In place the output is the input by intent, so the sameness check that would refuse it is
    // skipped.
    if (!auftrag.AnOrt) {
        PruefeVerschieden(auftrag.Eingabe, eingabe, ausgabe);
    }
    std::string anfang;
    // For auto this may read up to Vorschau bytes into anfang, which are ciphered and written
    // first, before the loop reads on.
    const Kodierung kodierung = WaehleKodierung(auftrag.Kodierung, eingabe, anfang);
    Dokumentwandler wandler(kodierung, {auftrag.Einfach, auftrag.Schluesselwort, auftrag.Buchstabe},
                            auftrag.Richtung);
    const std::string_view vorweg = wandler.Wandle(anfang.data(), anfang.size());
    ausgabe.Schreibe(vorweg.data(), vorweg.size());
    const auto puffer = std::make_unique_for_overwrite<char[]>(StueckGroesse);
    // Lies returns 0 only at the end of input, which ends the loop.
    while (const std::size_t n = eingabe.Lies(puffer.get(), StueckGroesse)) {
        const std::string_view ergebnis = wandler.Wandle(puffer.get(), n);
        ausgabe.Schreibe(ergebnis.data(), ergebnis.size());
    }
    const std::string rest = wandler.Beende();
    ausgabe.Schreibe(rest.data(), rest.size());
    // Closes after Beende's bytes, so the replaced file gets the full result.
    ausgabe.Schliesse();
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file size limit, write() then fails with EFBIG and the temporary file is
    // removed, instead of the process dying with it in place.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        // The program name is skipped; with argc 0 the span is empty.
        const std::span<const char* const> argumente{argv + (argc > 0 ? 1 : 0), argv + argc};
        // find-key is a subcommand only as the first argument.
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
