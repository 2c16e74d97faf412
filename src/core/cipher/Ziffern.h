#pragma once

#include <array>

namespace velmora {

// Symbols and Icelandic letters: visible and defined in Windows-1252, but rare in German
// text, so the digit swap seldom meets them in a plain text. The no-break space and the
// soft hyphen are left out because they do not look like a character of their own.
inline constexpr std::array<unsigned char, 10> ZiffernTabelle = {
    0xA4, // ¤ for 0
    0xA6, // ¦ for 1
    0xA8, // ¨ for 2
    0xAF, // ¯ for 3
    0xB6, // ¶ for 4
    0xB8, // ¸ for 5
    0xD0, // Ð for 6
    0xDE, // Þ for 7
    0xF0, // ð for 8
    0xFE, // þ for 9
};

// Digits and table characters trade places in both directions, so that a table character
// standing in a plain text survives a round trip instead of coming back as a digit.
struct ZiffernTausch
{
    std::array<unsigned char, 256> Ziel{};

    constexpr ZiffernTausch()
    {
        for (int c = 0; c < 256; ++c) {
            Ziel[c] = static_cast<unsigned char>(c);
        }
        for (int d = 0; d < 10; ++d) {
            Ziel['0' + d] = ZiffernTabelle[d];
            Ziel[ZiffernTabelle[d]] = static_cast<unsigned char>('0' + d);
        }
    }
};

inline constexpr ZiffernTausch ZiffernTauschTabelle{};

} // namespace velmora
