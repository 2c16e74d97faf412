#include "core/dokument/Schluesselregel.h"

#include "core/dokument/Grenzen.h"

namespace velmora {

namespace {

// Each byte of a command-line argument on its own: a byte of a UTF-8 character is no
// ASCII letter, so "Ä" is refused as a whole.
std::optional<std::string> Gross(std::string_view wert)
{
    std::string ergebnis;
    ergebnis.reserve(wert.size());
    for (const char c : wert) {
        const auto gross = PruefeSchluesselzeichen(static_cast<unsigned char>(c));
        if (!gross) {
            return std::nullopt;
        }
        ergebnis += *gross;
    }
    return ergebnis;
}

} // namespace

std::optional<char> PruefeSchluesselzeichen(char32_t zeichen)
{
    if (zeichen >= U'A' && zeichen <= U'Z') {
        return static_cast<char>(zeichen);
    }
    if (zeichen >= U'a' && zeichen <= U'z') {
        return static_cast<char>(zeichen - U'a' + U'A');
    }
    return std::nullopt;
}

std::optional<std::string> PruefeSchluesselwort(std::string_view wort)
{
    if (wort.empty() || wort.size() > LaengsteSchluesselwort) {
        return std::nullopt;
    }
    return Gross(wort);
}

std::optional<char> PruefeSchluesselbuchstaben(std::string_view buchstabe)
{
    if (buchstabe.size() != 1) {
        return std::nullopt;
    }
    return PruefeSchluesselzeichen(static_cast<unsigned char>(buchstabe[0]));
}

} // namespace velmora
