#pragma once

#include "core/cipher/SicherUtf8Kern.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class Richtung { Verschluesseln, Entschluesseln };

// The shift table of the secure cipher: slots 0 to L, where slot L stays 0 so that every
// (L + 1)-th character keeps its letter.
struct Schluessel
{
    std::vector<std::int16_t> Verschiebung{0};
    std::int16_t SchluesselLaenge = 0;
};

// The key field holds at most ten letters; longer key words are cut to that length.
inline constexpr std::size_t MaxSchluesselwort = 10;

void BildeSchluessel(Schluessel& schluessel, std::string_view schluesselwort, char buchstabe);

// Walks a text piece by piece; the key index carries on from one piece to the next, so a
// text cut into pieces gives the same bytes as the whole text in one call.
class SichererLauf
{
public:
    SichererLauf(const Schluessel& schluessel, Richtung richtung);

    // With the widest vector instructions the processor has.
    void Wandle(char* daten, std::size_t anzahl);
    void Wandle(std::string& text) { Wandle(text.data(), text.size()); }
    // One table lookup per byte: the reference the vector kernels are held against. Both
    // walks share the key index, so they may take turns on one text.
    void WandleSkalar(char* daten, std::size_t anzahl);
    // Straight from UTF-8 text to aus, one key slot a character, as far as the vector kernel
    // gets (see vektor::WandleSicherUtf8); the key index moves on by the characters taken.
    vektor::Utf8Fortschritt WandleUtf8Direkt(const unsigned char* text, std::size_t anzahl,
                                             unsigned char* aus);

private:
    std::vector<std::array<unsigned char, 256>> m_Tabellen;
    // The letter shift of every byte from key index 0 on, one period and a vector long, so
    // that a vector starting at any key index reads its shifts in one load.
    std::vector<unsigned char> m_Muster;
    std::size_t m_Index = 0;
};

std::string VerschluesseleSicher(Schluessel& schluessel, std::string_view text,
                                 std::string_view schluesselwort, char buchstabe);
std::string EntschluesseleSicher(Schluessel& schluessel, std::string_view text,
                                 std::string_view schluesselwort, char buchstabe);

} // namespace velmora
