/*
 * Reads the arguments of encrypt and decrypt into an Auftrag. LeseAuftrag walks the arguments
 * once, matching options through the shared LiesSchalter and LiesWert and checking each value as
 * soon as it is read. The first plain argument is the command, and up to two more are the input
 * and output names. After the loop it checks what only the whole line decides: --in-place against
 * the names, and --simple against --key and --letter. Every mistake leaves through Falsch with
 * status Aufruffehler, while help and version return at once.
 */
#include "cli/Auftrag.h"

#include "cli/Abbruch.h"
#include "cli/Argumente.h"
#include "core/dokument/Schluesselregel.h"

#include <optional>
#include <string_view>

namespace velmora::cli {

namespace {

// The result is what PruefeSchluesselwort yields, not the raw argument; an empty optional becomes
// the Aufruffehler message.
std::string PruefeSchluessel(std::string_view wert)
{
    const auto wort = PruefeSchluesselwort(wert);
    if (!wort) {
        Falsch("Ungültiger Schlüssel " + Zitat(wert) + ": nur 1 bis 10 Buchstaben A bis Z erlaubt");
    }
    return *wort;
}

// The same pattern for the single letter, through PruefeSchluesselbuchstaben.
char PruefeBuchstabe(std::string_view wert)
{
    const auto buchstabe = PruefeSchluesselbuchstaben(wert);
    if (!buchstabe) {
        Falsch("Ungültiger Schlüsselbuchstabe " + Zitat(wert) +
               ": genau ein Buchstabe A bis Z erlaubt");
    }
    return *buchstabe;
}

} // namespace

Auftrag LeseAuftrag(std::span<const char* const> argumente)
{
    Auftrag auftrag;
    std::optional<std::string> befehl;
    std::optional<std::string> schluessel;
    std::optional<std::string> buchstabe;
    std::optional<std::string> kodierung;
    bool einfachGesehen = false;
    bool anOrtGesehen = false;
    std::size_t namen = 0;
    bool nurNamen = false;

    // LiesWert takes i by reference and advances it past a separate value, so "--key GEHEIM" uses
    // two entries, and the loop's ++i then moves past both.
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string_view arg = argumente[i];
        // A lone "-" has size 1 and falls through as a name, meaning the standard stream. After
        // "--", even "-x" is a name.
        if (!nurNamen && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                nurNamen = true;
            } else if (arg == "--help" || arg == "-h") {
                // Help returns at first sight, so later arguments go unchecked. "--help --bogus"
                // shows help, but "--bogus --help" fails on --bogus.
                auftrag.Hilfe = true;
                return auftrag;
            } else if (arg == "--version") {
                auftrag.Version = true;
                return auftrag;
            } else if (LiesSchalter(arg, "--simple", einfachGesehen)) {
            } else if (LiesSchalter(arg == "-i" ? "--in-place" : arg, "--in-place", anOrtGesehen)) {
            } else if (LiesWert(argumente, i, "--key", schluessel)) {
                // LiesWert refuses a second --key, so this check runs at most once.
                auftrag.Schluesselwort = PruefeSchluessel(*schluessel);
            } else if (LiesWert(argumente, i, "--letter", buchstabe)) {
                auftrag.Buchstabe = PruefeBuchstabe(*buchstabe);
            } else if (LiesWert(argumente, i, "--encoding", kodierung)) {
                // The encoding value is turned into the field by LeseKodierung.
                auftrag.Kodierung = LeseKodierung(*kodierung);
            } else {
                Falsch("Unbekannte Option " + Zitat(arg) + " (Hilfe mit --help)");
            }
            continue;
        }
        // An unset shell variable must not silently turn into a standard stream.
        if (arg.empty() && !befehl) {
            Falsch("Leeres Argument statt des Befehls „encrypt“, „decrypt“ oder „find-key“" +
                   std::string(LeereVariable));
        }
        if (befehl) {
            // PruefeName refuses an empty first or second name. A third name, empty or not, is
            // refused below as surplus.
            PruefeName(arg, namen);
        }
        if (!befehl) {
            // Reaching here with find-key means something came before it, such as an option. It is
            // refused with that reason rather than called unknown.
            if (arg == "find-key") {
                Falsch("Der Befehl „find-key“ muss das erste Argument sein");
            }
            if (arg != "encrypt" && arg != "decrypt") {
                Falsch("Unbekannter Befehl " + Zitat(arg) +
                       ": „encrypt“, „decrypt“ oder „find-key“ erwartet");
            }
            befehl = std::string(arg);
        } else if (namen == 0) {
            auftrag.Eingabe = std::string(arg);
            ++namen;
        } else if (namen == 1) {
            auftrag.Ausgabe = std::string(arg);
            ++namen;
        } else {
            Falsch("Überzähliges Argument " + Zitat(arg) + ": höchstens EINGABE und AUSGABE");
        }
    }

    // An empty argument list, or one made only of options, ends here.
    if (!befehl) {
        Falsch("Befehl fehlt: „encrypt“, „decrypt“ oder „find-key“ angeben (Hilfe mit --help)");
    }
    // Only "encrypt" or "decrypt" can have been stored, so anything other than encrypt is decrypt.
    auftrag.Richtung = *befehl == "encrypt" ? Richtung::Verschluesseln : Richtung::Entschluesseln;
    auftrag.Einfach = einfachGesehen;
    if (anOrtGesehen) {
        // In-place needs exactly one name, and that name must not be "-". The output is then set
        // to the input, so "encrypt --simple -i a.txt" gives "a.txt" for both.
        if (namen == 0) {
            Falsch("Option „--in-place“ braucht eine DATEI");
        }
        if (namen > 1) {
            Falsch("Überzähliges Argument " + Zitat(auftrag.Ausgabe) +
                   ": mit --in-place nur die DATEI, die ersetzt wird");
        }
        if (auftrag.Eingabe == "-") {
            Falsch("Option „--in-place“ braucht eine DATEI, nicht die Standardeingabe „-“");
        }
        auftrag.AnOrt = true;
        auftrag.Ausgabe = auftrag.Eingabe;
    }
    // Key and letter must both be absent for the simple cipher and both present otherwise. The key
    // is checked before the letter, so with neither given the message names --key.
    if (auftrag.Einfach) {
        if (schluessel) {
            Falsch("Option „--key“ passt nicht zu --simple: die einfache Chiffre braucht keinen "
                   "Schlüssel");
        }
        if (buchstabe) {
            Falsch("Option „--letter“ passt nicht zu --simple: die einfache Chiffre braucht "
                   "keinen Schlüssel");
        }
    } else {
        if (!schluessel) {
            Falsch("Option „--key“ fehlt: die sichere Chiffre braucht --key WORT und --letter "
                   "BUCHSTABE");
        }
        if (!buchstabe) {
            Falsch("Option „--letter“ fehlt: die sichere Chiffre braucht --key WORT und --letter "
                   "BUCHSTABE");
        }
    }
    return auftrag;
}

// The exit statuses listed at the end of this text match the Status values in Abbruch.h: 0, 1, 2
// and 3.
const char* const Hilfetext =
    "Aufruf: velmora-cli encrypt|decrypt [--simple] [--key WORT --letter BUCHSTABE]\n"
    "                    [--encoding KODIERUNG] [EINGABE [AUSGABE]]\n"
    "        velmora-cli encrypt|decrypt [OPTIONEN] --in-place DATEI\n"
    "        velmora-cli find-key [--language de|en] [--encoding KODIERUNG] [--decrypt]\n"
    "                             [EINGABE [AUSGABE]]\n"
    "        velmora-cli --help | --version\n"
    "\n"
    "Verschlüsselt (encrypt) oder entschlüsselt (decrypt) die Bytes von EINGABE mit der\n"
    "Chiffre von Velmora und schreibt das Ergebnis nach AUSGABE. Ohne Namen oder mit „-“\n"
    "liest velmora-cli die Standardeingabe und schreibt in die Standardausgabe.\n"
    "\n"
    "Optionen:\n"
    "  --key WORT          Schlüsselwort der sicheren Chiffre: 1 bis 10 Buchstaben A bis Z\n"
    "  --letter BUCHSTABE  Schlüsselbuchstabe der sicheren Chiffre: ein Buchstabe A bis Z\n"
    "                      (Kleinbuchstaben gelten als Großbuchstaben)\n"
    "  --simple            einfache Chiffre ohne Schlüssel\n"
    "  -i, --in-place      das Ergebnis ersetzt DATEI selbst, wie beim Speichern in\n"
    "                      Velmora: erst am Ende und als Ganzes\n"
    "  --encoding KODIERUNG\n"
    "                      auto (Vorgabe): wie Velmora die Datei öffnet. Gültiges UTF-8\n"
    "                      mit mindestens einem Zeichen außerhalb von ASCII oder mit\n"
    "                      Byte-Order-Mark gilt als UTF-8, alles andere als Windows-1252.\n"
    "                      Geprüft wird die ganze Eingabe, bei mehr als 1 MiB ihr erstes\n"
    "                      MiB; erst danach beginnt die Ausgabe, auch aus einer Pipe;\n"
    "                      windows-1252: jedes Byte ist ein Zeichen;\n"
    "                      utf-8: jedes UTF-8-Zeichen ist ein Zeichen, wie Velmora ein\n"
    "                      UTF-8-Dokument verschlüsselt. Bytes, die kein UTF-8 sind,\n"
    "                      bleiben unverändert und zählen je als ein Zeichen.\n"
    "                      Frühere Versionen von velmora-cli nahmen ohne --encoding\n"
    "                      windows-1252: ihre Geheimtexte mit --encoding windows-1252\n"
    "                      entschlüsseln.\n"
    "  -h, --help          diese Hilfe zeigen\n"
    "  --version           die Version zeigen\n"
    "\n"
    "Die Eingabe darf beliebig groß sein; sie wird in Stücken gelesen. Ohne --encoding\n"
    "entstehen so dieselben Bytes wie beim Ver- oder Entschlüsseln in Velmora. Es wird nichts\n"
    "angefügt oder entfernt: Velmora selbst hängt beim Speichern einen Zeilenumbruch an\n"
    "(CR LF, in einer Datei mit LF-Zeilenenden LF).\n"
    "Eine AUSGABE-Datei wird erst am Ende ersetzt; bei einem Fehler bleibt eine vorhandene\n"
    "Datei unverändert. Eine Datei, deren Eigentümer oder Gruppe velmora-cli einer neuen\n"
    "Datei nicht geben kann oder die weitere harte Links hat, wird am Ende an Ort und\n"
    "Stelle überschrieben.\n"
    "/dev/stdout, /dev/fd/N, Geräte und Pipes werden direkt beschrieben, wie mit „-“.\n"
    "AUSGABE darf nicht die Eingabedatei selbst sein, auch nicht unter anderem Namen;\n"
    "um eine Datei durch ihr Ergebnis zu ersetzen, dient --in-place.\n"
    "\n"
    "find-key sucht den Schlüssel eines verschlüsselten Textes allein aus dem Text, etwa\n"
    "wenn das Schlüsselwort vergessen ist (mehr mit velmora-cli find-key --help).\n"
    "\n"
    "Rückgabewert: 0 bei Erfolg, 1 bei einem Lese- oder Schreibfehler, 2 bei falschem Aufruf,\n"
    "3 wenn find-key keinen Schlüssel sicher findet.\n"
    "\n"
    "Beispiele:\n"
    "  velmora-cli encrypt --key GEHEIM --letter K brief.txt brief.cry\n"
    "  velmora-cli decrypt --key GEHEIM --letter K < brief.cry\n"
    "  velmora-cli encrypt --key GEHEIM --letter K --in-place brief.txt\n"
    "  velmora-cli encrypt --encoding utf-8 --key GEHEIM --letter K notiz.txt notiz.cry\n";

// VELMORA_VERSION is joined by literal concatenation, so it must expand to a string literal at
// compile time.
const char* const Versionstext = "velmora-cli " VELMORA_VERSION "\n";

} // namespace velmora::cli
