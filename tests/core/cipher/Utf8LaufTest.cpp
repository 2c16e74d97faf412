#include "core/cipher/Utf8Lauf.h"
#include "Zeilenname.h"
#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace velmora;

namespace {

// Latin-1 bytes (no 0x80..0x9F, where Windows-1252 differs) as UTF-8.
std::string Latin1AlsUtf8(std::string_view latin1)
{
    std::string utf8;
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            utf8.push_back(c);
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (b >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return utf8;
}

Schluessel SchluesselAus(std::string_view wort, char buchstabe)
{
    Schluessel s;
    BildeSchluessel(s, wort, buchstabe);
    return s;
}

std::string Sicher(std::string_view utf8, const Schluessel& s, Richtung r)
{
    SichererLauf lauf(s, r);
    return WandleStellvertreter(utf8, [&](char* p, std::size_t n) { lauf.Wandle(p, n); });
}

std::string Einfach(std::string_view utf8, Richtung r)
{
    return WandleStellvertreter(utf8, [r](char* p, std::size_t n) { WandleEinfach(p, n, r); });
}

struct GleichFall
{
    const char* name;
    std::string latin1;
};

void PrintTo(const GleichFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class Utf8WieAnsi : public testing::TestWithParam<GleichFall>
{
};

// A text that Windows-1252 can hold gives the same ciphertext characters in either encoding.
TEST_P(Utf8WieAnsi, SameCharactersAsTheWindows1252Cipher)
{
    const std::string& latin1 = GetParam().latin1;
    for (const auto& [wort, buchstabe] :
         {std::pair{"GEHEIM", 'K'}, std::pair{"Z", 'A'}, std::pair{"ABCDEFGHIJ", 'Q'}}) {
        const Schluessel s = SchluesselAus(wort, buchstabe);
        for (const Richtung r : {Richtung::Verschluesseln, Richtung::Entschluesseln}) {
            std::string ansi = latin1;
            SichererLauf(s, r).Wandle(ansi);
            EXPECT_EQ(Sicher(Latin1AlsUtf8(latin1), s, r), Latin1AlsUtf8(ansi)) << wort;
            std::string einfach = latin1;
            WandleEinfach(einfach.data(), einfach.size(), r);
            EXPECT_EQ(Einfach(Latin1AlsUtf8(latin1), r), Latin1AlsUtf8(einfach));
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texte, Utf8WieAnsi, testing::Values(
    GleichFall{"Empty",          ""},
    GleichFall{"Ascii",          "Hallo Welt, 12 Uhr!\r\n"},
    GleichFall{"Umlauts",        "Liebe Gr\xFC\xDF" "e aus K\xF6ln 2024"},
    GleichFall{"DigitTable",     "\xA4\xA6\xA8\xAF\xB6\xB8\xD0\xDE\xF0\xFE 0123456789"},
    GleichFall{"Latin1Block",    "\xA0\xA1\xBF\xC0\xC4\xD6\xDC\xE4\xF6\xFC\xFF"},
    GleichFall{"LineEnds",       "a\nb\r\nc\rd"}
), test::Zeilenname());
// clang-format on

// Every character outside Latin-1 passes unchanged and takes exactly one key slot, as the
// '?' that Windows-1252 would hold in its place.
TEST(Utf8Lauf, EveryCharacterTakesOneSlot)
{
    const Schluessel s = SchluesselAus("GEHEIM", 'K');
    // clang-format off
    const std::pair<const char*, const char*> faelle[] = {
        {"\xE2\x82\xAC", "euro"},             // 3 bytes
        {"\xF0\x9F\x98\x80", "emoji"},        // 4 bytes, outside the basic plane
        {"\xE2\x80\xAE", "right-to-left"},    // a format character
        {"\xEF\xBB\xBF", "byte order mark"},
        {"\xC5\x93", "oe ligature"},          // 2 bytes beyond Latin-1
    };
    // clang-format on
    for (const auto& [zeichen, name] : faelle) {
        const std::string utf8 = std::string("ab") + zeichen + "cd 12 xyz";
        const std::string ansi = "ab?cd 12 xyz";
        std::string erwartet = ansi;
        SichererLauf(s, Richtung::Verschluesseln).Wandle(erwartet);
        const std::string ergebnis = Sicher(utf8, s, Richtung::Verschluesseln);
        const std::string erwartetUtf8 =
            Latin1AlsUtf8(erwartet.substr(0, 2)) + zeichen + Latin1AlsUtf8(erwartet.substr(3));
        EXPECT_EQ(ergebnis, erwartetUtf8) << name;
        EXPECT_EQ(Sicher(ergebnis, s, Richtung::Entschluesseln), utf8) << name;
    }
}

TEST(Utf8Lauf, BytesThatAreNotUtf8PassOneSlotEach)
{
    const Schluessel s = SchluesselAus("GEHEIM", 'K');
    // Stray continuation, a lead byte cut off by the end, an overlong form, a surrogate.
    for (const std::string fremd :
         {"\x80", "\xC3", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xFF"}) {
        const std::string utf8 = "ab" + fremd + "cdef";
        std::string erwartet = "ab" + std::string(fremd.size(), '?') + "cdef";
        SichererLauf(s, Richtung::Verschluesseln).Wandle(erwartet);
        erwartet.replace(2, fremd.size(), fremd);
        EXPECT_EQ(Sicher(utf8, s, Richtung::Verschluesseln), erwartet);
    }
    EXPECT_EQ(Sicher("xy\xE2\x82", s, Richtung::Verschluesseln).substr(2), "\xE2\x82");
}

// Cut anywhere, in any number of pieces, the text gives the same bytes as in one piece; and
// decrypting gives back every byte, also of text that is not UTF-8.
TEST(Utf8Lauf, PiecesAndRoundTrip)
{
    std::mt19937 zufall(1234);
    // Mostly text with a few of every kind of sequence, so that cuts fall inside characters.
    const std::string bausteine[] = {"a",
                                     "Z",
                                     "7",
                                     " ",
                                     "\xC3\xA4",
                                     "\xC2\xA4",
                                     "\xC3\xBE",
                                     "\xE2\x82\xAC",
                                     "\xF0\x9F\x98\x80",
                                     "\x80",
                                     "\xC3",
                                     "\xF0\x9F"};
    std::uniform_int_distribution<std::size_t> baustein(0, std::size(bausteine) - 1);
    const Schluessel s = SchluesselAus("SCHLUESSEL", 'C');
    for (int runde = 0; runde < 200; ++runde) {
        std::string text;
        const int anzahl = runde % 40;
        for (int i = 0; i < anzahl; ++i) {
            text += bausteine[baustein(zufall)];
        }
        const std::string ganz = Sicher(text, s, Richtung::Verschluesseln);
        ASSERT_EQ(Sicher(ganz, s, Richtung::Entschluesseln), text);

        SichererLauf stueckLauf(s, Richtung::Verschluesseln);
        Utf8Lauf lauf([&](char* p, std::size_t n) { stueckLauf.Wandle(p, n); });
        std::string stueckweise;
        std::uniform_int_distribution<std::size_t> schnitt(0, 5);
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t n = std::min(schnitt(zufall), text.size() - pos);
            lauf.Wandle(std::string_view(text).substr(pos, n), stueckweise);
            pos += n;
        }
        lauf.Beende(stueckweise);
        ASSERT_EQ(stueckweise, ganz) << "round " << runde;
    }
}

TEST(Utf8Laenge, WellFormedOrNot)
{
    // clang-format off
    const std::pair<std::string, std::size_t> faelle[] = {
        {"a", 1}, {"\xC3\xA4", 2}, {"\xE2\x82\xAC", 3}, {"\xF0\x9F\x98\x80", 4},
        {"", 0}, {"\x80", 0}, {"\xC1\xBF", 0}, {"\xC3", 0}, {"\xC3" "a", 0},
        {"\xE0\x9F\xBF", 0}, {"\xED\xA0\x80", 0}, {"\xF4\x90\x80\x80", 0}, {"\xF5\x80\x80\x80", 0},
    };
    // clang-format on
    for (const auto& [text, laenge] : faelle) {
        EXPECT_EQ(Utf8Laenge(text), laenge) << testing::PrintToString(text);
    }
}

} // namespace
