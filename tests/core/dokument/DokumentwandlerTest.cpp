/*
 * Checks that encoding and cipher are handled apart. A text encoded as Windows-1252 and as UTF-8
 * must give the same characters with either cipher and either direction. The Windows-1252 bytes
 * must be exactly what the cipher functions make of them. Feeding a Dokumentwandler arbitrary
 * slices and then calling Beende must give the bytes that WandleDokument gives in one call. The
 * Windows-1252 table and the key rules are checked as well.
 */
#include "core/dokument/Dokumentwandler.h"
#include "core/dokument/Schluesselregel.h"
#include "core/dokument/Zeichensatz.h"

#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace velmora {
namespace {

// Builds UTF-8 input by appending each code point through HaengeUtf8An.
std::string Utf8(std::u32string_view text)
{
    std::string aus;
    for (const char32_t c : text) {
        HaengeUtf8An(aus, c);
    }
    return aus;
}

// Gives one byte per code point. A code point the table cannot hold yields -1, which fails the
// check but is still appended as byte 0xFF.
std::string Windows1252(std::u32string_view text)
{
    std::string aus;
    for (const char32_t c : text) {
        const int b = NachWindows1252(c);
        EXPECT_GE(b, 0) << static_cast<unsigned>(c);
        aus += static_cast<char>(b);
    }
    return aus;
}

// A text that Windows-1252 can hold gives the same ciphertext characters in either encoding,
// for both ciphers and both directions; the byte path is the cipher's own.
TEST(Dokumentwandler, BothEncodingsGiveTheSameCharacters)
{
    // Besides umlauts it holds characters such as € that Windows-1252 holds outside Latin-1, plus
    // a CR LF and digits.
    const std::u32string text =
        U"Grüße aus Köln, 1. März 2026 – 17 € \r\nZeile Zwei ßÄÖÜ 0123456789";
    // The third entry is a simple cipher; its empty key word goes nowhere, since the simple
    // functions take no key.
    const Chiffre chiffren[] = {{false, "GEHEIM", 'K'}, {false, "A", 'A'}, {true, "", 'A'}};
    for (const Chiffre& chiffre : chiffren) {
        for (const Richtung richtung : {Richtung::Verschluesseln, Richtung::Entschluesseln}) {
            SCOPED_TRACE(chiffre.Schluesselwort + (chiffre.Einfach ? " simple" : " secure"));
            const std::string ansi =
                WandleDokument(Windows1252(text), Kodierung::Windows1252, chiffre, richtung);
            const std::string utf8 = WandleDokument(Utf8(text), Kodierung::Utf8, chiffre, richtung);
            // Only the decoded characters are compared, as the two byte strings differ by
            // encoding.
            EXPECT_EQ(Dekodiere(ansi, Kodierung::Windows1252), Dekodiere(utf8, Kodierung::Utf8));

            Schluessel schluessel;
            const std::string erwartet =
                chiffre.Einfach
                    ? (richtung == Richtung::Verschluesseln
                           ? VerschluesseleEinfach(Windows1252(text))
                           : EntschluesseleEinfach(Windows1252(text)))
                    : (richtung == Richtung::Verschluesseln
                           ? VerschluesseleSicher(schluessel, Windows1252(text),
                                                  chiffre.Schluesselwort, chiffre.Buchstabe)
                           : EntschluesseleSicher(schluessel, Windows1252(text),
                                                  chiffre.Schluesselwort, chiffre.Buchstabe));
            // The Windows-1252 result must equal the cipher run straight on the raw bytes, so the
            // converter adds nothing of its own for that encoding.
            EXPECT_EQ(ansi, erwartet);
        }
    }
}

// Pieces cut anywhere, even inside a character, give the bytes of the whole.
TEST(Dokumentwandler, PiecesCutAnywhereGiveTheWhole)
{
    // A four-byte emoji and the invalid bytes 0xFF and a lone UTF-8 lead byte 0xC3 make many cuts
    // fall inside or next to broken sequences.
    const std::string text =
        Utf8(U"Ünïcödé 😀 Text 42 ÄÖÜ ß ✓ ") + std::string("\xFF\xC3", 2) + Utf8(U" Ende 9");
    const Chiffre chiffre{false, "SCHLUESSEL", 'Q'};
    const std::string ganz =
        WandleDokument(text, Kodierung::Utf8, chiffre, Richtung::Verschluesseln);
    // A fixed seed keeps the cut points the same on every run.
    std::mt19937 zufall(7);
    for (int versuch = 0; versuch < 50; ++versuch) {
        Dokumentwandler wandler(Kodierung::Utf8, chiffre, Richtung::Verschluesseln);
        std::string rest = text;
        std::string aus;
        std::size_t pos = 0;
        while (pos < rest.size()) {
            // Pieces are 0 to 6 bytes, including empty calls, and are clamped to what is left.
            const std::size_t n = std::min<std::size_t>(rest.size() - pos, zufall() % 7);
            aus += wandler.Wandle(rest.data() + pos, n);
            pos += n;
        }
        // Beende hands out whatever the converter still holds of an unfinished character.
        aus += wandler.Beende();
        ASSERT_EQ(aus, ganz) << "try " << versuch;
    }
    // Decrypting the whole gives back the input exactly, the invalid bytes included.
    EXPECT_EQ(WandleDokument(ganz, Kodierung::Utf8, chiffre, Richtung::Entschluesseln), text);
}

TEST(Zeichensatz, EveryWindows1252ByteRoundTrips)
{
    // Each of the 256 bytes must come back, so even bytes without a character of their own map to
    // some code point.
    for (int b = 0; b < 256; ++b) {
        const char32_t c = AusWindows1252(static_cast<unsigned char>(b));
        EXPECT_EQ(NachWindows1252(c), b);
    }
    EXPECT_EQ(AusWindows1252(0x80), U'€');
    EXPECT_EQ(NachWindows1252(U'→'), -1);
    // With the third argument true, an unassigned byte such as 0x81 decodes as U+FFFD.
    EXPECT_EQ(Dekodiere("\x81", Kodierung::Windows1252, true), U"\uFFFD");
    // A lead byte followed by ASCII gives a single U+FFFD and keeps the '('.
    EXPECT_EQ(Dekodiere("a\xC3(", Kodierung::Utf8), U"a\uFFFD(");
}

TEST(Schluesselregel, OneRuleForEveryKey)
{
    struct Fall
    {
        const char* eingabe;
        std::optional<std::string> wort;
    };
    // Key words are upper-cased; up to ten ASCII letters pass. Eleven letters, the empty word,
    // digits and non-ASCII letters give nullopt.
    const Fall faelle[] = {
        {"geheim", "GEHEIM"}, {"ABCDEFGHIJ", "ABCDEFGHIJ"}, {"ABCDEFGHIJK", std::nullopt},
        {"", std::nullopt},   {"AB1", std::nullopt},        {"Grüße", std::nullopt},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(PruefeSchluesselwort(f.eingabe), f.wort) << f.eingabe;
    }
    // A key letter must be exactly one ASCII letter and comes back upper-cased.
    EXPECT_EQ(PruefeSchluesselbuchstaben("k"), 'K');
    EXPECT_EQ(PruefeSchluesselbuchstaben("KK"), std::nullopt);
    EXPECT_EQ(PruefeSchluesselbuchstaben("ä"), std::nullopt);
}

} // namespace
} // namespace velmora
