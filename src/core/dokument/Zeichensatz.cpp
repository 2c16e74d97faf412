/*
 * Converts between bytes and code points for Windows-1252 and UTF-8. A 1252 byte maps through the
 * 32-entry table only in 0x80–0x9F and otherwise keeps its own number. UTF-8 is written by hand,
 * and Dekodiere reads it with Utf8Laenge choosing each sequence's length. Dekodiere is the one
 * loop over a byte string in either encoding.
 */
#include "core/dokument/Zeichensatz.h"

#include "core/cipher/Utf8Lauf.h"
#include "core/cipher/Windows1252.h"

#include <algorithm>

namespace velmora {

char32_t AusWindows1252(unsigned char byte)
{
    // Only 0x80–0x9F index the table, starting at 0: byte 0x85 reads entry 5, while byte 0x41
    // stays U+0041.
    return byte >= 0x80 && byte < 0xA0 ? Windows1252Block80[byte - 0x80] : byte;
}

int NachWindows1252(char32_t zeichen)
{
    // Code points below 0x80 or in 0xA0–0xFF equal their byte; every other one, including
    // U+0080–U+009F, has to be found in the table.
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF)) {
        return static_cast<int>(zeichen);
    }
    const auto* treffer = std::find(Windows1252Block80.begin(), Windows1252Block80.end(), zeichen);
    if (treffer == Windows1252Block80.end()) {
        return -1;
    }
    // The table position gives the byte back: a first match at index 3 yields 0x83.
    return 0x80 + static_cast<int>(treffer - Windows1252Block80.begin());
}

void HaengeUtf8An(std::string& aus, char32_t c)
{
    // One to four bytes by size, e.g. U+00E9 gives 0xC3 (0xC0|3) and 0xA9 (0x80|0x29).
    if (c < 0x80) {
        aus += static_cast<char>(c);
    } else if (c < 0x800) {
        aus += static_cast<char>(0xC0 | (c >> 6));
        aus += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        aus += static_cast<char>(0xE0 | (c >> 12));
        aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        aus += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        aus += static_cast<char>(0xF0 | (c >> 18));
        aus += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        aus += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        aus += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IstAscii(std::string_view bytes)
{
    return std::none_of(bytes.begin(), bytes.end(),
                        [](char b) { return static_cast<unsigned char>(b) > 0x7F; });
}

std::u32string Dekodiere(std::string_view text, Kodierung kodierung, bool ersetzeOffene)
{
    std::u32string zeichen;
    // Each character consumes at least one byte, so there are never more code points than bytes.
    zeichen.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (kodierung == Kodierung::Windows1252) {
            const char32_t c = AusWindows1252(b);
            // A table result still in 0x80–0x9F is a code left at its own number; it is replaced
            // only with ersetzeOffene, otherwise kept so the byte survives.
            zeichen += ersetzeOffene && c >= 0x80 && c < 0xA0 ? U'\uFFFD' : c;
            ++i;
            continue;
        }
        const std::size_t laenge = Utf8Laenge(text.substr(i));
        // No sequence starts here: one U+FFFD for this single byte, then decoding resumes at the
        // next one.
        if (laenge == 0) {
            zeichen += U'\uFFFD';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's low 7 - laenge bits (0x1F for 2 bytes, 0x07 for 4), and
        // each continuation byte adds 6 bits: 0xC3 0xA9 gives 0x03<<6 | 0x29 = 0xE9.
        char32_t c = laenge == 1 ? b : b & (0xFF >> (laenge + 1));
        for (std::size_t k = 1; k < laenge; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        zeichen += c;
        i += laenge;
    }
    return zeichen;
}

} // namespace velmora
