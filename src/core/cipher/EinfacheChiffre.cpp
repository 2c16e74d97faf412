/*
 * Shifts each letter by EinfacherVersatz within A to Z and within a to z, and each digit within 0
 * to 9, leaving every other byte as it is. WandleEinfach passes the shifts to the vector kernel
 * and WandleEinfachSkalar does the same by a table lookup, with a second table for the way back.
 * The two string functions copy their input and change that copy in place.
 */
#include "core/cipher/EinfacheChiffre.h"

#include "core/cipher/VektorKern.h"

#include <array>

namespace velmora {

namespace {

// Starts from the identity and rotates letters modulo 26 and digits modulo 10, so with versatz 3
// 'Y' (i 24) becomes 'B' (27 % 26 = 1).
constexpr std::array<unsigned char, 256> BildeTabelle(int versatz)
{
    std::array<unsigned char, 256> tabelle{};
    for (int c = 0; c < 256; ++c) {
        tabelle[c] = static_cast<unsigned char>(c);
    }
    for (int i = 0; i < 26; ++i) {
        tabelle['A' + i] = static_cast<unsigned char>('A' + (i + versatz) % 26);
        tabelle['a' + i] = static_cast<unsigned char>('a' + (i + versatz) % 26);
    }
    for (int i = 0; i < 10; ++i) {
        tabelle['0' + i] = static_cast<unsigned char>('0' + (i + versatz) % 10);
    }
    return tabelle;
}

// The way back is the inverse permutation of the way there.
constexpr auto VorTabelle = BildeTabelle(EinfacherVersatz);
// The forward table sends each byte to a different byte, so this fills all 256 entries.
constexpr auto ZurueckTabelle = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        t[VorTabelle[c]] = static_cast<unsigned char>(c);
    }
    return t;
}();

} // namespace

void WandleEinfach(char* daten, std::size_t anzahl, Richtung richtung)
{
    const bool vor = richtung == Richtung::Verschluesseln;
    // Decrypting passes the complement shifts, 26 - 3 = 23 for letters and 10 - 3 = 7 for digits:
    // 'B' + 23 wraps to 'Y'.
    vektor::WandleEinfach(reinterpret_cast<unsigned char*>(daten), anzahl,
                          vor ? EinfacherVersatz : 26 - EinfacherVersatz,
                          vor ? EinfacherVersatz : 10 - EinfacherVersatz);
}

void WandleEinfachSkalar(char* daten, std::size_t anzahl, Richtung richtung)
{
    const auto& tabelle = richtung == Richtung::Verschluesseln ? VorTabelle : ZurueckTabelle;
    auto* p = reinterpret_cast<unsigned char*>(daten);
    for (std::size_t i = 0; i < anzahl; ++i) {
        p[i] = tabelle[p[i]];
    }
}

std::string VerschluesseleEinfach(std::string_view text)
{
    std::string ergebnis(text);
    WandleEinfach(ergebnis.data(), ergebnis.size(), Richtung::Verschluesseln);
    return ergebnis;
}

std::string EntschluesseleEinfach(std::string_view text)
{
    std::string ergebnis(text);
    WandleEinfach(ergebnis.data(), ergebnis.size(), Richtung::Entschluesseln);
    return ergebnis;
}

} // namespace velmora
