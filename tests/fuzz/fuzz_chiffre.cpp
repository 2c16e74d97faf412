// Both ciphers on any text under any key: the length is kept, decryption gives the input
// back, and only letters (within their own case), digits and digit-table characters change.
#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"
#include "core/cipher/Ziffern.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

bool IstGross(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}
bool IstKlein(unsigned char c)
{
    return c >= 'a' && c <= 'z';
}
bool IstZiffer(unsigned char c)
{
    return c >= '0' && c <= '9';
}
bool IstTabelle(unsigned char c)
{
    const auto& t = velmora::ZiffernTabelle;
    return std::find(t.begin(), t.end(), c) != t.end();
}

void Pruefe(const std::string& klar, const std::string& geheim, const std::string& zurueck)
{
    if (geheim.size() != klar.size() || zurueck != klar) {
        std::abort();
    }
    for (std::size_t i = 0; i < klar.size(); ++i) {
        const auto a = static_cast<unsigned char>(klar[i]);
        const auto b = static_cast<unsigned char>(geheim[i]);
        const bool erlaubt = (IstGross(a) && IstGross(b)) || (IstKlein(a) && IstKlein(b)) ||
                             ((IstZiffer(a) || IstTabelle(a)) && (IstZiffer(b) || IstTabelle(b)));
        if (a != b && !erlaubt) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* daten, std::size_t groesse)
{
    if (groesse < 2) {
        return 0;
    }
    // First byte: the key letter; second: the key word's length; then key word and text.
    const char buchstabe = static_cast<char>(daten[0]);
    const std::size_t laenge = std::min<std::size_t>(daten[1] % 16, groesse - 2);
    const std::string wort(reinterpret_cast<const char*>(daten + 2), laenge);
    const std::string text(reinterpret_cast<const char*>(daten + 2 + laenge), groesse - 2 - laenge);

    velmora::Schluessel schluessel;
    const std::string geheim = velmora::VerschluesseleSicher(schluessel, text, wort, buchstabe);
    Pruefe(text, geheim, velmora::EntschluesseleSicher(schluessel, geheim, wort, buchstabe));

    // The streaming walk in two pieces gives the same bytes as one call.
    velmora::BildeSchluessel(schluessel, wort, buchstabe);
    velmora::SichererLauf lauf(schluessel, velmora::Richtung::Verschluesseln);
    std::string stueckweise = text;
    const std::size_t schnitt = text.size() / 3;
    lauf.Wandle(stueckweise.data(), schnitt);
    lauf.Wandle(stueckweise.data() + schnitt, stueckweise.size() - schnitt);
    if (stueckweise != geheim) {
        std::abort();
    }

    const std::string einfach = velmora::VerschluesseleEinfach(text);
    Pruefe(text, einfach, velmora::EntschluesseleEinfach(einfach));
    return 0;
}
