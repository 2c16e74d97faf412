#include "core/dokument/Schluesselregel.h"

#include "core/dokument/Grenzen.h"

namespace velmora {

namespace {

bool NurBuchstaben(std::string_view wert)
{
    for (const char c : wert) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            return false;
        }
    }
    return true;
}

std::string Gross(std::string_view wert)
{
    std::string ergebnis(wert);
    for (auto& c : ergebnis) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return ergebnis;
}

} // namespace

std::optional<std::string> PruefeSchluesselwort(std::string_view wort)
{
    if (wort.empty() || wort.size() > LaengsteSchluesselwort || !NurBuchstaben(wort)) {
        return std::nullopt;
    }
    return Gross(wort);
}

std::optional<char> PruefeSchluesselbuchstaben(std::string_view buchstabe)
{
    if (buchstabe.size() != 1 || !NurBuchstaben(buchstabe)) {
        return std::nullopt;
    }
    return Gross(buchstabe)[0];
}

} // namespace velmora
