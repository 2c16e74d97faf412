#include "cli/Argumente.h"

#include "cli/Abbruch.h"
#include "core/cipher/Utf8Lauf.h"

#include <cstdio>
#include <vector>

namespace velmora::cli {

namespace {

// Characters a terminal acts on or that disguise the text around them: C0 and C1 controls,
// DEL, the Unicode line and paragraph separators and the bidirectional controls.
bool Unsichtbar(char32_t z)
{
    return z < 0x20 || (z >= 0x7F && z < 0xA0) || z == 0x2028 || z == 0x2029 || z == 0x200E ||
           z == 0x200F || (z >= 0x202A && z <= 0x202E) || (z >= 0x2066 && z <= 0x2069);
}

char32_t Zeichenwert(std::string_view zeichen)
{
    const auto b = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(zeichen[i]));
    };
    switch (zeichen.size()) {
    case 1:
        return b(0);
    case 2:
        return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
        return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default:
        return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

// One character as shown: itself, or escaped where it is unsafe to print; a byte that is
// not UTF-8 as \xNN.
std::string Zeige(std::string_view zeichen, bool gueltig)
{
    char puffer[12];
    if (!gueltig) {
        std::snprintf(puffer, sizeof puffer, "\\x%02x", static_cast<unsigned char>(zeichen[0]));
        return puffer;
    }
    const char32_t z = Zeichenwert(zeichen);
    if (!Unsichtbar(z)) {
        return std::string(zeichen);
    }
    switch (z) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    if (z < 0x80) {
        std::snprintf(puffer, sizeof puffer, "\\x%02x", static_cast<unsigned>(z));
    } else {
        std::snprintf(puffer, sizeof puffer, "\\u%04x", static_cast<unsigned>(z));
    }
    return puffer;
}

// A longer value is shown by its start and its end, where a path has its file name.
constexpr std::size_t ZitatZeichen = 60;

// „wert“ with each character as Zeige shows it, and of more than `hoechstens` characters
// only the start and the end.
std::string Zitiere(std::string_view wert, std::size_t hoechstens)
{
    std::vector<std::string> zeichen;
    for (std::size_t i = 0; i < wert.size();) {
        const std::size_t laenge = Utf8Laenge(wert.substr(i));
        zeichen.push_back(Zeige(wert.substr(i, laenge == 0 ? 1 : laenge), laenge != 0));
        i += laenge == 0 ? 1 : laenge;
    }
    std::string gezeigt = "„";
    if (zeichen.size() <= hoechstens) {
        for (const auto& z : zeichen) {
            gezeigt += z;
        }
        return gezeigt + "“";
    }
    const std::size_t anfang = hoechstens / 2;
    for (std::size_t k = 0; k < anfang; ++k) {
        gezeigt += zeichen[k];
    }
    gezeigt += "…";
    for (std::size_t k = zeichen.size() - (hoechstens - anfang - 1); k < zeichen.size(); ++k) {
        gezeigt += zeichen[k];
    }
    return gezeigt + "“";
}

} // namespace

void Falsch(const std::string& meldung)
{
    throw Abbruch(Aufruffehler, meldung);
}

std::string Zitat(std::string_view wert)
{
    return Zitiere(wert, ZitatZeichen);
}

std::string ZitatGanz(std::string_view wert)
{
    return Zitiere(wert, std::string_view::npos);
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
