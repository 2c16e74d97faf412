// Both ciphers on any text under any key: the length is kept, decryption gives the input
// back, and only letters (within their own case), digits and digit-table characters change.
// Every vector kernel the processor runs gives the bytes of the scalar walk, and the UTF-8
// runner on its vector path gives the bytes of its character walk.
#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"
#include "core/cipher/Utf8Lauf.h"
#include "core/cipher/Ziffern.h"

#include <hwy/targets.h>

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

// The text at `versatz` bytes past an aligned start, cut in two at `schnitt` for the vector
// walk; the scalar walk takes it whole.
void PruefeKerne(const velmora::Schluessel& schluessel, const std::string& text,
                 std::size_t versatz, std::size_t schnitt)
{
    const auto Stelle = [&](std::string& puffer) {
        return puffer.data() + versatz;
    };
    for (const auto ziel : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(ziel);
        for (const auto richtung :
             {velmora::Richtung::Verschluesseln, velmora::Richtung::Entschluesseln}) {
            std::string vektor = std::string(versatz, '\0') + text;
            std::string skalar = vektor;
            velmora::SichererLauf lauf(schluessel, richtung);
            lauf.Wandle(Stelle(vektor), schnitt);
            lauf.Wandle(Stelle(vektor) + schnitt, text.size() - schnitt);
            velmora::SichererLauf(schluessel, richtung).WandleSkalar(Stelle(skalar), text.size());
            if (vektor != skalar) {
                std::abort();
            }
            velmora::WandleEinfach(Stelle(vektor), text.size(), richtung);
            velmora::WandleEinfachSkalar(Stelle(skalar), text.size(), richtung);
            if (vektor != skalar) {
                std::abort();
            }
        }
    }
    hwy::SetSupportedTargetsForTest(0);
}

// The text as UTF-8 in three pieces, cut at `schnitt` and at its middle, against the
// character walk over the whole text: the same stand-ins reach the cipher, the same bytes
// come out, also where the runner goes straight through the text, and decryption gives the
// text back.
void PruefeUtf8(const velmora::Schluessel& schluessel, const std::string& text, std::size_t schnitt)
{
    const auto Lauf = [&](std::string& gesehen, velmora::Richtung richtung) {
        return velmora::Utf8Lauf([&gesehen, lauf = velmora::SichererLauf(schluessel, richtung)](
                                     char* p, std::size_t n) mutable {
            gesehen.append(p, n);
            lauf.Wandle(p, n);
        });
    };
    for (const auto ziel : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(ziel);
        std::string referenzGesehen;
        std::string referenz;
        auto zeichenweise = Lauf(referenzGesehen, velmora::Richtung::Verschluesseln);
        zeichenweise.WandleZeichenweise(text, referenz);
        zeichenweise.Beende(referenz);

        std::string gesehen;
        std::string geheim;
        auto vektor = Lauf(gesehen, velmora::Richtung::Verschluesseln);
        const std::size_t mitte = schnitt + (text.size() - schnitt) / 2;
        vektor.Wandle(std::string_view(text).substr(0, schnitt), geheim);
        vektor.Wandle(std::string_view(text).substr(schnitt, mitte - schnitt), geheim);
        vektor.Wandle(std::string_view(text).substr(mitte), geheim);
        vektor.Beende(geheim);
        if (gesehen != referenzGesehen || geheim != referenz) {
            std::abort();
        }
        // The runner that goes straight through the text where its kernel can.
        velmora::SichererLauf sicher(schluessel, velmora::Richtung::Verschluesseln);
        auto direkt = velmora::Utf8Lauf::Sicher(sicher);
        std::string direktGeheim;
        direkt.Wandle(std::string_view(text).substr(0, schnitt), direktGeheim);
        direkt.Wandle(std::string_view(text).substr(schnitt, mitte - schnitt), direktGeheim);
        direkt.Wandle(std::string_view(text).substr(mitte), direktGeheim);
        direkt.Beende(direktGeheim);
        if (direktGeheim != referenz) {
            std::abort();
        }
        std::string egal;
        std::string zurueck;
        auto rueck = Lauf(egal, velmora::Richtung::Entschluesseln);
        rueck.Wandle(geheim, zurueck);
        rueck.Beende(zurueck);
        if (zurueck != text) {
            std::abort();
        }
    }
    hwy::SetSupportedTargetsForTest(0);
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

    const std::size_t stelle = (daten[0] * 131u + daten[1]) % (text.size() + 1);
    PruefeKerne(schluessel, text, daten[0] % 64, stelle);
    PruefeUtf8(schluessel, text, stelle);
    return 0;
}
