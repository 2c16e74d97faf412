#include "cli/Argumente.h"

#include "cli/Abbruch.h"

namespace velmora::cli {

void Falsch(const std::string& meldung)
{
    throw Abbruch(Aufruffehler, meldung);
}

std::string Zitat(std::string_view wert)
{
    return "„" + std::string(wert) + "“";
}

std::string Klein(std::string_view wert)
{
    std::string ergebnis(wert);
    for (char& c : ergebnis) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return ergebnis;
}

bool LiesWert(std::span<const char* const> argumente, std::size_t& i, std::string_view option,
              std::optional<std::string>& ziel)
{
    // The value may start with a hyphen and is then refused by the option's own check, not
    // taken for an option.
    const std::string_view arg = argumente[i];
    std::string_view wert;
    if (arg == option) {
        if (i + 1 >= argumente.size()) {
            Falsch("Option " + Zitat(option) + " braucht einen Wert");
        }
        wert = argumente[++i];
    } else if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=') {
        wert = arg.substr(option.size() + 1);
    } else {
        return false;
    }
    if (ziel) {
        Falsch("Option " + Zitat(option) + " mehrfach angegeben");
    }
    if (wert.empty()) {
        Falsch("Option " + Zitat(option) + " hat einen leeren Wert" + std::string(LeereVariable));
    }
    ziel = std::string(wert);
    return true;
}

bool LiesSchalter(std::string_view arg, std::string_view option, bool& gesehen)
{
    if (arg != option) {
        return false;
    }
    if (gesehen) {
        Falsch("Option " + Zitat(option) + " mehrfach angegeben");
    }
    gesehen = true;
    return true;
}

void PruefeName(std::string_view arg, std::size_t namenBisher)
{
    if (!arg.empty() || namenBisher >= 2) {
        return;
    }
    if (namenBisher == 0) {
        Falsch("Leeres Argument als EINGABE" + std::string(LeereVariable) +
               ": für die Standardeingabe „-“ angeben");
    }
    Falsch("Leeres Argument als AUSGABE" + std::string(LeereVariable) +
           ": für die Standardausgabe „-“ angeben");
}

} // namespace velmora::cli
