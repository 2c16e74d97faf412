/*
 * Tests the keyed cipher. BildeSchluessel turns a key word and a key letter into shifts plus one
 * trailing zero slot. VerschluesseleSicher, EntschluesseleSicher and the streaming SichererLauf
 * then walk the text, spending one slot on each byte: letters are shifted within their own
 * alphabet, and digits trade places with the characters of ZiffernTabelle. One Schluessel is
 * reused across cases, so each rebuild must leave nothing of the earlier table. Vorbild, a
 * step-by-step model, is held against the engine on random texts, and chunked runs must give the
 * same bytes as one-shot calls.
 */
#include "core/cipher/SichereChiffre.h"
#include "AlleBytes.h"
#include "Zeilenname.h"
#include "core/cipher/Ziffern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace velmora;
using velmora::test::AlleBytes;

namespace {

std::string ZufallsText(std::mt19937& zufall, std::size_t laenge)
{
    // Any of the 256 byte values may appear, so random texts hit letters, digits, table characters
    // and every other code alike.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text(laenge, '\0');
    for (auto& c : text) {
        c = static_cast<char>(byte(zufall));
    }
    return text;
}

bool IstTabellenZeichen(unsigned char c)
{
    // Linear search over ZiffernTabelle; used to keep table characters out of texts or to count
    // them out of the byte range.
    return std::find(ZiffernTabelle.begin(), ZiffernTabelle.end(), c) != ZiffernTabelle.end();
}

// The original program's walk, compare-and-subtract step by step, kept apart from the
// table-driven engine so that the two can be held against each other.
struct Vorbild
{
    // One shift per key character plus a last slot that stays 0, so the period is the word length
    // plus one and that position passes letters unshifted.
    std::vector<int> slots;

    Vorbild(std::string_view wort, char buchstabe) : slots(wort.size() + 1, 0)
    {
        for (std::size_t i = 0; i < wort.size(); ++i) {
            // The shift is the key character minus the key letter, raised once by 26 if negative
            // and lowered once if above 26, so exactly 26 stays. Example: 'K' with 'F' gives 5,
            // and 'E' with 'F' gives -1, then 25.
            int s = static_cast<unsigned char>(wort[i]) - static_cast<unsigned char>(buchstabe);
            if (s < 0) {
                s += 26;
            }
            if (s > 26) {
                s -= 26;
            }
            slots[i] = s;
        }
    }

    std::string Verschluessele(std::string_view text) const
    {
        std::string r;
        std::size_t k = 0;
        for (const char ch : text) {
            int c = static_cast<unsigned char>(ch);
            // Codes 65 to 90 are capitals; one wrap by 26 keeps the result in range only while the
            // slot lies between 0 and 26, which typed key words ensure.
            if (c > 64 && c < 91) {
                c += slots[k];
                if (c > 90) {
                    c -= 26;
                }
            } else if (c > 96 && c < 123) {
                c += slots[k];
                if (c > 122) {
                    c -= 26;
                }
            } else if (c > 47 && c < 58) {
                // Digits go through the table with no shift, but the index below still advances
                // for them.
                c = ZiffernTabelle[c - 48];
            }
            r.push_back(static_cast<char>(c));
            // Every byte advances the index, letter or not, and after the last slot, the zero one,
            // the index returns to 0.
            if (++k > slots.size() - 1) {
                k = 0;
            }
        }
        return r;
    }

    std::string Entschluessele(std::string_view text) const
    {
        std::string r;
        std::size_t k = 0;
        for (const char ch : text) {
            int c = static_cast<unsigned char>(ch);
            if (c > 64 && c < 91) {
                c -= slots[k];
                if (c < 65) {
                    c += 26;
                }
            } else if (c > 96 && c < 123) {
                c -= slots[k];
                if (c < 97) {
                    c += 26;
                }
            } else if (c > 123 && c < 255) {
                for (int d = 0; d < 10; ++d) {
                    if (c == ZiffernTabelle[d]) {
                        c = '0' + d;
                        break;
                    }
                }
            }
            r.push_back(static_cast<char>(c));
            if (++k > slots.size() - 1) {
                k = 0;
            }
        }
        return r;
    }
};

// Typed key words only: the original's walk leaves the alphabet for other key characters.
// Every length from 0 to 10, so every period from 1 to 11 meets the model.
const std::vector<std::pair<std::string, char>> GetippteSchluessel = {
    {"", 'A'},           {"B", 'A'},          {"AB", 'C'},       {"KEY", 'F'},
    {"XYZ", 'A'},        {"ABC", 'Z'},        {"MMMM", 'M'},     {"QWERT", 'E'},
    {"GEHEIM", 'X'},     {"VELMORA", 'Q'},    {"SCHLUESS", 'S'}, {"BUCHSTABE", 'K'},
    {"ZYXWVUTSRQ", 'A'}, {"AZAZAZAZAZ", 'N'},
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Key schedule

struct SchluesselFall
{
    const char* name;
    std::string wort;
    char buchstabe;
    // Expected shifts including the trailing zero slot; its size minus one is the expected
    // SchluesselLaenge.
    std::vector<std::int16_t> verschiebung;
};

void PrintTo(const SchluesselFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class KeySchedule : public testing::TestWithParam<SchluesselFall>
{
};

TEST_P(KeySchedule, SlotsAndLength)
{
    const auto& fall = GetParam();
    Schluessel schluessel;
    BildeSchluessel(schluessel, fall.wort, fall.buchstabe);
    EXPECT_EQ(schluessel.Verschiebung, fall.verschiebung);
    // SchluesselLaenge counts the shift slots before the zero, so "KEY" gives 3 for four entries.
    EXPECT_EQ(schluessel.SchluesselLaenge, static_cast<std::int16_t>(fall.verschiebung.size() - 1));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cipher, KeySchedule, testing::Values(
    SchluesselFall{"empty_word",                "",            'A', {0}},
    SchluesselFall{"same_letter",               "A",           'A', {0, 0}},
    SchluesselFall{"letter_before_all",         "Z",           'A', {25, 0}},
    SchluesselFall{"letter_after_all",          "ABC",         'Z', {1, 2, 3, 0}},
    SchluesselFall{"letter_between",            "KEY",         'F', {5, 25, 19, 0}},
    SchluesselFall{"letter_below_all",          "KEY",         'C', {8, 2, 22, 0}},
    SchluesselFall{"ten_letters",               "ZYXWVUTSRQ",  'A', {25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 0}},
    SchluesselFall{"eleventh_letter_cut",       "ZYXWVUTSRQP", 'A', {25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 0}},
    // Characters the key field would not let through keep the original's two single tests.
    SchluesselFall{"lower_case_key_char",       "a",           'A', {6, 0}},
    SchluesselFall{"shift_26_kept",             "[",           'A', {26, 0}},
    SchluesselFall{"still_above_after_tests",   "~",           'A', {35, 0}},
    SchluesselFall{"still_below_after_tests",   "0",           'Z', {-16, 0}}
), test::Zeilenname());
// clang-format on

TEST(KeyScheduleReuse, NothingOfAnEarlierTableSurvives)
{
    Schluessel schluessel;
    // A ten-letter table is built first and then a two-letter one; the result must have exactly
    // three entries, so the rebuild must drop the old tail. 'B' minus 'A' is 1 and 'D' minus 'A'
    // is 3.
    BildeSchluessel(schluessel, "VELMORAKEY", 'C');
    BildeSchluessel(schluessel, "BD", 'A');
    EXPECT_EQ(schluessel.Verschiebung, (std::vector<std::int16_t>{1, 3, 0}));
    EXPECT_EQ(schluessel.SchluesselLaenge, 2);
}

// ---------------------------------------------------------------------------------------------
// Tables worked out by hand; every row is checked in both directions.

struct HandFall
{
    const char* name;
    std::string wort;
    char buchstabe;
    std::string klar;
    std::string geheim;
};

void PrintTo(const HandFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class SecureByHand : public testing::TestWithParam<HandFall>
{
};

TEST_P(SecureByHand, Encrypts)
{
    const auto& fall = GetParam();
    // An empty Schluessel is passed; the result can only match if the call builds the table from
    // word and letter itself.
    Schluessel schluessel;
    EXPECT_EQ(VerschluesseleSicher(schluessel, fall.klar, fall.wort, fall.buchstabe), fall.geheim);
}

TEST_P(SecureByHand, Decrypts)
{
    const auto& fall = GetParam();
    Schluessel schluessel;
    EXPECT_EQ(EntschluesseleSicher(schluessel, fall.geheim, fall.wort, fall.buchstabe), fall.klar);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cipher, SecureByHand, testing::Values(
    // Slots {1, 0}: every second character unshifted.
    HandFall{"one_letter_word",          "B",           'A', "Hallo Welt",    "Iamlp Xemt"},
    // Slots {5, 25, 19, 0}: key letter F lies between E and K.
    HandFall{"three_letters_lower_wrap", "KEY",         'F', "abcdefgh",      "favdjezh"},
    HandFall{"three_letters_upper_wrap", "KEY",         'F', "XYZW",          "CXSW"},
    HandFall{"every_fourth_unshifted",   "KEY",         'F', "AAAAAAAAA",     "FZTAFZTAF"},
    // Slots {1, 2, 3, 0}: key letter after every key character.
    HandFall{"letter_after_key_chars",   "ABC",         'Z', "Zz Aa",         "Ab Ab"},
    // Slots {23, 24, 25, 0}: key letter before every key character.
    HandFall{"letter_before_key_chars",  "XYZ",         'A', "abcd efg",      "xzbd ceg"},
    HandFall{"ten_letters_period_11",    "ZYXWVUTSRQ",  'A', "aaaaaaaaaaaaa", "zyxwvutsrqazy"},
    HandFall{"eleven_letters_cut_to_10", "ZYXWVUTSRQP", 'A', "aaaaaaaaaaaaa", "zyxwvutsrqazy"},
    // CR and LF take slots 2 and 3, so "cd" starts the period again.
    HandFall{"cr_lf_advance_index",      "KEY",         'F', "ab\r\ncd",      "fa\r\nhc"},
    HandFall{"empty_word",               "",            'Q', "Abc 09",        "Abc \xA4\xFE"},
    HandFall{"word_equals_letter",       "MMMM",        'M', "Zebra 42!",     "Zebra \xB6\xA8!"},
    HandFall{"letters_and_digit",        "KEY",         'C', "Tag 1",         "Bcc \xA6"},
    // Shift 35 from an untyped key character acts as 9 and keeps letters in their alphabet.
    HandFall{"untyped_key_char",         "~",           'A', "A?Z?a?z",       "J?I?j?i"},
    HandFall{"empty_text",               "KEY",         'F', "",              ""}
), test::Zeilenname());
// clang-format on

TEST(SecureCipher, KeyLetterIsPartOfTheKey)
{
    Schluessel schluessel;
    const std::string klar = "Geheimes Treffen um Mitternacht";
    // Same word with the letters C and F gives different shifts, so the two ciphertexts must
    // differ.
    EXPECT_NE(VerschluesseleSicher(schluessel, klar, "KEY", 'C'),
              VerschluesseleSicher(schluessel, klar, "KEY", 'F'));
}

TEST(SecureCipher, IndexDoesNotWrapAt16Bits)
{
    // Slots {1, 0}: a position counter of 16 bits would break the alternation past 32,767.
    const std::string klar(70001, 'a');
    Schluessel schluessel;
    // With slots {1, 0} every even position becomes 'b' and every odd one stays 'a'; the positions
    // checked lie on both sides of 32,767 and 65,535.
    const std::string geheim = VerschluesseleSicher(schluessel, klar, "B", 'A');
    ASSERT_EQ(geheim.size(), klar.size());
    for (std::size_t i : {std::size_t{32766}, std::size_t{32767}, std::size_t{32768},
                          std::size_t{65535}, std::size_t{65536}, std::size_t{70000}}) {
        EXPECT_EQ(geheim[i], i % 2 == 0 ? 'b' : 'a') << "position " << i;
    }
    EXPECT_EQ(EntschluesseleSicher(schluessel, geheim, "B", 'A'), klar);
}

TEST(SecureCipher, UntypedKeyCharsKeepLettersInTheirAlphabet)
{
    std::string gross, klein;
    for (char c = 'A'; c <= 'Z'; ++c) {
        gross += c;
        // Adding 32 gives the small letter at the same place in ASCII.
        klein += static_cast<char>(c + 32);
    }
    Schluessel schluessel;
    // Every byte value serves as the single key character, so computed shifts that stay outside 0
    // to 26 after the two single tests, like 35 for '~' with 'A', are met too.
    for (int k = 0; k < 256; ++k) {
        const std::string wort(1, static_cast<char>(k));
        for (char buchstabe : {'A', 'M', 'Z'}) {
            // The key word of one character gives period 2; doubling every letter puts each
            // one under the computed slot once.
            std::string klar;
            for (const auto& alphabet : {gross, klein}) {
                for (char c : alphabet) {
                    klar += c;
                    klar += c;
                }
            }
            const std::string geheim = VerschluesseleSicher(schluessel, klar, wort, buchstabe);
            for (std::size_t i = 0; i < klar.size(); ++i) {
                const bool warGross = klar[i] >= 'A' && klar[i] <= 'Z';
                const char c = geheim[i];
                // A letter must stay in its own alphabet whatever the computed shift, and the
                // round trip below must still restore it.
                ASSERT_TRUE(warGross ? (c >= 'A' && c <= 'Z') : (c >= 'a' && c <= 'z'))
                    << "key char " << k << ", letter " << buchstabe << ", position " << i;
            }
            ASSERT_EQ(EntschluesseleSicher(schluessel, geheim, wort, buchstabe), klar)
                << "key char " << k << ", letter " << buchstabe;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Digit swap

TEST(DigitSwap, BothDirectionsSwapDigitsAndTableCharacters)
{
    const std::string ziffern = "0123456789";
    // The ten table characters in digit order, so position i pairs with digit i.
    const std::string zeichen = "\xA4\xA6\xA8\xAF\xB6\xB8\xD0\xDE\xF0\xFE";
    Schluessel schluessel;
    for (const auto& [wort, buchstabe] : GetippteSchluessel) {
        SCOPED_TRACE(wort + "/" + buchstabe);
        // Digits and table characters trade places in either direction and are never shifted, so
        // the key makes no difference and the swap is its own inverse.
        EXPECT_EQ(VerschluesseleSicher(schluessel, ziffern, wort, buchstabe), zeichen);
        EXPECT_EQ(VerschluesseleSicher(schluessel, zeichen, wort, buchstabe), ziffern);
        EXPECT_EQ(EntschluesseleSicher(schluessel, zeichen, wort, buchstabe), ziffern);
        EXPECT_EQ(EntschluesseleSicher(schluessel, ziffern, wort, buchstabe), zeichen);
    }
}

TEST(DigitSwap, TableCharacterInPlainTextSurvivesRoundTrip)
{
    // The original turned a plain "¶" into "4" on the way back; the swap keeps it.
    const std::string klar = "Preis: 4 \xB6 pro St\xFC"
                             "ck";
    Schluessel schluessel;
    const std::string geheim = VerschluesseleSicher(schluessel, klar, "KEY", 'F');
    // Position 7 holds '4', position 8 a space and position 9 a table character; encrypting swaps
    // the first and last of them, and decrypting swaps them back.
    EXPECT_EQ(geheim.substr(7, 3), "\xB6 4");
    EXPECT_EQ(EntschluesseleSicher(schluessel, geheim, "KEY", 'F'), klar);
}

TEST(DigitSwap, CodesOutsideTheTablePassUnchanged)
{
    std::string andere;
    for (int c = 0; c < 256; ++c) {
        const bool buchstabe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool ziffer = c >= '0' && c <= '9';
        if (!buchstabe && !ziffer && !IstTabellenZeichen(static_cast<unsigned char>(c))) {
            andere += static_cast<char>(c);
        }
    }
    // 256 codes minus 52 letters, 10 digits and 10 table characters leaves 184; the checks for '{'
    // and the top code make sure that neighbours of the ranges are in the set.
    ASSERT_EQ(andere.size(), 256u - 52u - 10u - 10u);
    ASSERT_NE(andere.find('{'), std::string::npos);
    ASSERT_NE(andere.find('\xFF'), std::string::npos);
    Schluessel schluessel;
    EXPECT_EQ(VerschluesseleSicher(schluessel, andere, "KEY", 'F'), andere);
    EXPECT_EQ(EntschluesseleSicher(schluessel, andere, "KEY", 'F'), andere);
}

// ---------------------------------------------------------------------------------------------
// Agreement with the original program's walk

TEST(OriginalWalk, ItsCiphertextsDecryptAsBefore)
{
    std::mt19937 zufall(20240611);
    Schluessel schluessel;
    for (const auto& [wort, buchstabe] : GetippteSchluessel) {
        // The model is built from the same word and letter; ciphertexts it makes must decrypt
        // through the engine as they do through the model.
        const Vorbild vorbild(wort, buchstabe);
        for (int runde = 0; runde < 20; ++runde) {
            const std::string geheim = vorbild.Verschluessele(ZufallsText(zufall, 500));
            ASSERT_EQ(EntschluesseleSicher(schluessel, geheim, wort, buchstabe),
                      vorbild.Entschluessele(geheim))
                << wort << "/" << buchstabe << ", round " << runde;
        }
    }
}

TEST(OriginalWalk, SameCiphertextForTextsWithoutTableCharacters)
{
    std::mt19937 zufall(77);
    Schluessel schluessel;
    for (const auto& [wort, buchstabe] : GetippteSchluessel) {
        const Vorbild vorbild(wort, buchstabe);
        for (int runde = 0; runde < 20; ++runde) {
            std::string klar = ZufallsText(zufall, 500);
            // Table characters are removed because the engine swaps them to digits while the model
            // passes them through when encrypting, so the ciphertexts would differ there.
            std::erase_if(klar,
                          [](char c) { return IstTabellenZeichen(static_cast<unsigned char>(c)); });
            const std::string geheim = VerschluesseleSicher(schluessel, klar, wort, buchstabe);
            ASSERT_EQ(geheim, vorbild.Verschluessele(klar)) << wort << "/" << buchstabe;
            ASSERT_EQ(vorbild.Entschluessele(geheim), klar) << wort << "/" << buchstabe;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Round trips

TEST(SecureRoundTrip, AllByteValuesAndRandomTexts)
{
    std::vector<std::pair<std::string, char>> schluessel_liste = GetippteSchluessel;
    // Untyped key characters and overlong words take the same way back.
    schluessel_liste.push_back({"a~[0\x01\xFF", 'Z'});
    // Adds key characters outside A to Z and a sixteen-letter word, longer than the ten letters
    // the schedule keeps.
    schluessel_liste.push_back({"ABCDEFGHIJKLMNOP", 'C'});

    std::mt19937 zufall(12345);
    std::vector<std::string> texte = {AlleBytes(), AlleBytes() + AlleBytes() + "x"};
    for (int i = 0; i < 10; ++i) {
        texte.push_back(ZufallsText(zufall, 1 + zufall() % 3000));
    }

    Schluessel schluessel;
    for (const auto& [wort, buchstabe] : schluessel_liste) {
        for (const auto& klar : texte) {
            const std::string geheim = VerschluesseleSicher(schluessel, klar, wort, buchstabe);
            // Each byte maps to exactly one byte, so the length must be kept.
            ASSERT_EQ(geheim.size(), klar.size());
            ASSERT_EQ(EntschluesseleSicher(schluessel, geheim, wort, buchstabe), klar)
                << "key " << wort << "/" << buchstabe << ", length " << klar.size();
            // Decrypting first is the inverse too, since every step is a permutation.
            const std::string zurueck = EntschluesseleSicher(schluessel, klar, wort, buchstabe);
            ASSERT_EQ(VerschluesseleSicher(schluessel, zurueck, wort, buchstabe), klar);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Streaming

struct StueckFall
{
    const char* name;
    std::string wort;
    std::vector<std::size_t> stuecke; // repeated until the text is used up
};

void PrintTo(const StueckFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class SecureChunks : public testing::TestWithParam<StueckFall>
{
};

TEST_P(SecureChunks, EqualOneShot)
{
    const auto& fall = GetParam();
    std::mt19937 zufall(99);
    // Texts of 4099 random bytes; with 4096-byte pieces the last piece has three bytes.
    const std::string klar = ZufallsText(zufall, 4099);

    for (const auto richtung : {Richtung::Verschluesseln, Richtung::Entschluesseln}) {
        Schluessel schluessel;
        const std::string ganz = richtung == Richtung::Verschluesseln
                                     ? VerschluesseleSicher(schluessel, klar, fall.wort, 'D')
                                     : EntschluesseleSicher(schluessel, klar, fall.wort, 'D');

        // SichererLauf takes a built table rather than word and letter, so the table is built here
        // before the run starts.
        BildeSchluessel(schluessel, fall.wort, 'D');
        SichererLauf lauf(schluessel, richtung);
        std::string stueckweise = klar;
        std::size_t pos = 0;
        // Piece sizes cycle through the case's list, and the last piece is cut to what is left; a
        // zero entry makes an empty call that must not move the key index.
        for (std::size_t n = 0; pos < stueckweise.size(); ++n) {
            const std::size_t laenge =
                std::min(fall.stuecke[n % fall.stuecke.size()], stueckweise.size() - pos);
            lauf.Wandle(stueckweise.data() + pos, laenge);
            pos += laenge;
        }
        EXPECT_EQ(stueckweise, ganz);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cipher, SecureChunks, testing::Values(
    StueckFall{"period_4_single_bytes",   "KEY",        {1}},
    StueckFall{"period_4_cut_by_3",       "KEY",        {3}},
    StueckFall{"period_4_cut_by_5",       "KEY",        {5}},
    StueckFall{"period_4_empty_pieces",   "KEY",        {0, 7, 0, 2}},
    StueckFall{"period_11_cut_by_4",      "ZYXWVUTSRQ", {4}},
    StueckFall{"period_11_uneven",        "ZYXWVUTSRQ", {10, 1, 12, 23, 7}},
    StueckFall{"period_11_large_pieces",  "ZYXWVUTSRQ", {1000, 1}},
    StueckFall{"period_1_empty_word",     "",           {2, 3}},
    StueckFall{"period_8_cut_by_4096",    "VELMORA",    {4096}}
), test::Zeilenname());
// clang-format on

TEST(SecureChunks, HandMadeScheduleLongerThanAnyKeyWord)
{
    // Thirteen slots cannot come from a key word; the walk must still honour them.
    Schluessel schluessel;
    // Thirteen slots with the last one zero: twelve 'a' turn into 'b', then one 'a' stays, and
    // this repeats, so 28 bytes give two full periods plus two. The cut at 5 falls inside a
    // period, so the run must carry its index across calls.
    schluessel.Verschiebung.assign(13, 1);
    schluessel.Verschiebung.back() = 0;
    const std::string erwartet = std::string(12, 'b') + "a" + std::string(12, 'b') + "a" + "bb";
    std::string text(28, 'a');
    SichererLauf lauf(schluessel, Richtung::Verschluesseln);
    lauf.Wandle(text.data(), 5);
    lauf.Wandle(text.data() + 5, text.size() - 5);
    EXPECT_EQ(text, erwartet);
}
