/*
 * Checks the simple cipher, which shifts capital and small letters by three within their own
 * alphabet and digits by three within 0 to 9, and leaves every other byte as it is. Hand-made
 * pairs are checked in both directions. Every single byte code must keep its class and come back.
 * Random texts are encrypted whole and also in seven-byte pieces through WandleEinfach, and the
 * two results must agree because the shift does not depend on position.
 */
#include "core/cipher/EinfacheChiffre.h"
#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace velmora;

namespace {

enum class Art { Gross, Klein, Ziffer, Anderes };

// Classifies by plain ASCII ranges only; bytes from 128 up, such as Latin-1 umlauts, fall to
// Anderes, as does every code next to the three ranges.
Art ArtVon(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') {
        return Art::Gross;
    }
    if (c >= 'a' && c <= 'z') {
        return Art::Klein;
    }
    if (c >= '0' && c <= '9') {
        return Art::Ziffer;
    }
    return Art::Anderes;
}

} // namespace

struct EinfachFall
{
    const char* name;
    std::string klar;
    std::string geheim;
};

void PrintTo(const EinfachFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class SimpleByHand : public testing::TestWithParam<EinfachFall>
{
};

TEST_P(SimpleByHand, EncryptsAndDecrypts)
{
    const auto& fall = GetParam();
    EXPECT_EQ(VerschluesseleEinfach(fall.klar), fall.geheim);
    EXPECT_EQ(EntschluesseleEinfach(fall.geheim), fall.klar);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cipher, SimpleByHand, testing::Values(
    EinfachFall{"upper_wraps",          "ABCXYZ",           "DEFABC"},
    EinfachFall{"lower_wraps",          "abcxyz",           "defabc"},
    EinfachFall{"digits_wrap",          "0123456789",       "3456789012"},
    EinfachFall{"mixed_text",           "H\xE4llo, Welt! 7", "K\xE4oor, Zhow! 0"},
    EinfachFall{"same_at_every_place",  "AAAA\r\nAAAA",     "DDDD\r\nDDDD"},
    // Neighbours of the three ranges, a digit table character and the top code stay.
    EinfachFall{"range_neighbours",     "@[`{/:\xA4\xFF",   "@[`{/:\xA4\xFF"},
    EinfachFall{"empty_text",           "",                 ""}
), test::Zeilenname());
// clang-format on

TEST(SimpleCipher, EveryCodeKeepsItsKindAndComesBack)
{
    for (int c = 0; c < 256; ++c) {
        const std::string klar(1, static_cast<char>(c));
        const std::string geheim = VerschluesseleEinfach(klar);
        ASSERT_EQ(geheim.size(), 1u);
        const auto art = ArtVon(static_cast<unsigned char>(c));
        EXPECT_EQ(ArtVon(static_cast<unsigned char>(geheim[0])), art) << "code " << c;
        // Each letter and digit must change, since a shift of three within 26 or 10 codes never
        // maps a code onto itself; every other byte must come out exactly as it went in.
        if (art == Art::Anderes) {
            EXPECT_EQ(geheim, klar) << "code " << c;
        } else {
            EXPECT_NE(geheim, klar) << "code " << c;
        }
        EXPECT_EQ(EntschluesseleEinfach(geheim), klar) << "code " << c;
    }
}

TEST(SimpleCipher, RandomTextsRoundTripInPieces)
{
    std::mt19937 zufall(4711);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int runde = 0; runde < 20; ++runde) {
        // Lengths run from 1 to 5000, so the last piece of seven is usually shorter, and the min
        // below keeps each call inside the string.
        std::string klar(1 + zufall() % 5000, '\0');
        for (auto& c : klar) {
            c = static_cast<char>(byte(zufall));
        }
        const std::string geheim = VerschluesseleEinfach(klar);
        ASSERT_EQ(EntschluesseleEinfach(geheim), klar);

        std::string stueckweise = klar;
        // Cutting must make no difference because no state is carried from one call to the next.
        for (std::size_t pos = 0; pos < stueckweise.size(); pos += 7) {
            WandleEinfach(stueckweise.data() + pos,
                          std::min<std::size_t>(7, stueckweise.size() - pos),
                          Richtung::Verschluesseln);
        }
        ASSERT_EQ(stueckweise, geheim);
    }
}
