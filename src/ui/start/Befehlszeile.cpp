/*
 * Turns the arguments after the program's name into a Startwunsch: help and version flags and at
 * most one file name, with "--" ending option reading. Unknown options, an empty name and a second
 * file throw Befehlszeilenfehler. Also holds the German help text for the usage line.
 */
#include "ui/start/Befehlszeile.h"

#include <string_view>

namespace velmora {

Startwunsch LeseBefehlszeile(std::span<const char* const> argumente)
{
    Startwunsch wunsch;
    // Once set by "--", every later argument, even "-h" or another "--", is taken as a file name.
    bool nurNochDateien = false;
    for (const char* const roh : argumente) {
        const std::string_view arg(roh);
        if (!nurNochDateien && arg == "--") {
            nurNochDateien = true;
        } else if (!nurNochDateien && (arg == "--help" || arg == "-h")) {
            wunsch.Hilfe = true;
        } else if (!nurNochDateien && (arg == "--version" || arg == "-v")) {
            wunsch.Version = true;
        } else if (!nurNochDateien && arg.size() > 1 && arg.front() == '-') {
            // A lone "-" has size 1, so it falls through and counts as a file name, while "-x"
            // throws here.
            throw Befehlszeilenfehler("Unbekannte Option „" + std::string(arg) +
                                      "“. Hilfe: velmora --help");
        } else if (arg.empty()) {
            // An unset variable in a script must not silently mean "no file".
            throw Befehlszeilenfehler("Der Dateiname ist leer. Hilfe: velmora --help");
        } else if (wunsch.Datei) {
            // This holds after "--" too: "a -- b" fails on "b".
            throw Befehlszeilenfehler("Velmora öffnet nur eine Datei, nicht auch „" +
                                      std::string(arg) + "“. Hilfe: velmora --help");
        } else {
            wunsch.Datei = std::string(arg);
        }
    }
    return wunsch;
}

const char* const StartHilfetext =
    "Aufruf: velmora [DATEI]\n"
    "Texte ver- und entschlüsseln.\n"
    "\n"
    "Ohne DATEI beginnt Velmora mit einem leeren Text. Mit DATEI öffnet Velmora die Datei\n"
    "nach dem Info-Fenster, wie „Datei > Öffnen“ es täte.\n"
    "\n"
    "  -h, --help     diese Hilfe zeigen\n"
    "  -v, --version  die Version zeigen\n"
    "  --             alles Folgende ist ein Dateiname, auch wenn es mit „-“ beginnt\n"
    "\n"
    "Für Dateien und Pipes ohne Fenster gibt es velmora-cli (velmora-cli --help).\n";

} // namespace velmora
