#include "Fixtur.h"
#include "Prozess.h"
#include "Zeilenname.h"

#include "cli/Eingabe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

const std::vector<Chiffre> Chiffren = {
    {"secure_one_letter", "B", 'A'},
    {"secure_ten_letters", "ZYXWVUTSRQ", 'C'},
    {"simple", "", 0},
};

std::vector<std::string> Utf8Argumente(const Chiffre& chiffre, const char* befehl)
{
    std::vector<std::string> argumente = chiffre.Argumente(befehl);
    argumente.insert(argumente.end(), {"--encoding", "utf-8"});
    return argumente;
}

struct Utf8Text
{
    const char* name;
    std::string text;
};

void PrintTo(const Utf8Text& fall, std::ostream* os)
{
    *os << fall.name;
}

} // namespace

class CliUtf8 : public testing::TestWithParam<Utf8Text>
{
};

// velmora-cli gives the bytes the engine's runner gives for the whole file, and gets the text
// back from them.
TEST_P(CliUtf8, SameBytesAsTheEngineAndBack)
{
    const std::string& text = GetParam().text;
    for (const Chiffre& chiffre : Chiffren) {
        SCOPED_TRACE(chiffre.name);
        const Ergebnis hin =
            Starte({.argumente = Utf8Argumente(chiffre, "encrypt"), .eingabe = text});
        ASSERT_EQ(hin.status, 0) << hin.fehler;
        EXPECT_EQ(hin.fehler, "");
        EXPECT_EQ(hin.aus, chiffre.Utf8(text, Richtung::Verschluesseln));

        const Ergebnis zurueck =
            Starte({.argumente = Utf8Argumente(chiffre, "decrypt"), .eingabe = hin.aus});
        ASSERT_EQ(zurueck.status, 0) << zurueck.fehler;
        EXPECT_EQ(zurueck.aus, text);

        const Ergebnis direkt =
            Starte({.argumente = Utf8Argumente(chiffre, "decrypt"), .eingabe = text});
        ASSERT_EQ(direkt.status, 0) << direkt.fehler;
        EXPECT_EQ(direkt.aus, chiffre.Utf8(text, Richtung::Entschluesseln));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, CliUtf8, testing::Values(
    Utf8Text{"empty", ""},
    Utf8Text{"ascii_crlf", "Treffpunkt am alten Tor, Gleis drei.\r\nBis bald!\r\n"},
    Utf8Text{"umlauts_lf", "Liebe Gr\u00fc\u00dfe aus K\u00f6ln\n\u00c4rger \u00fcber \u00d6l und Stra\u00dfe\n"},
    Utf8Text{"digits_and_table_characters",
             "Am 14.03. um 09:30 Uhr, Zimmer 2\u00b6\n\u00a4\u00a6\u00a8\u00af\u00b6\u00b8\u00d0\u00de\u00f0\u00fe 0123456789\n"},
    Utf8Text{"other_scripts_and_emoji",
             "Gru\u00df \U0001F44B \u0438\u0437 \u041c\u043e\u0441\u043a\u0432\u044b, 5 \u20ac \u2013 \u201eZitat\u201c \u4e2d\u6587\n"},
    Utf8Text{"byte_order_mark", "\xEF\xBB\xBF" "Brief 1\r\nZeile zwei \u00e4\r\n"},
    // Stray continuation, cut and overlong forms, a surrogate, a code point past U+10FFFF.
    Utf8Text{"invalid_bytes",
             "ab\xFF\xC3(\xE2\x82 z\xC0\xAF 9 \xED\xA0\x80 x\xF4\x90\x80\x80 \x80\xBF" "Ende 7"},
    Utf8Text{"cut_at_the_end", "Gr\u00fc\u00dfe 3 \xF0\x9F\x98"},
    Utf8Text{"mixed_line_breaks", "eins\r\nzwei\ndrei\rvier \u00fc\r\n"}
), test::Zeilenname());
// clang-format on

// Each character takes one key slot in UTF-8 and each byte one in Windows-1252; the spellings
// of the encoding all mean one of the two, and auto, the default, takes UTF-8 for this text.
// "B"/"A" shifts every other slot by one.
TEST(CliEncoding, SpellingsAndKeySlots)
{
    const std::string klar = "K\u00fcsse 7\n";
    const std::string utf8 = "L\u00fctsf \u00de\n";
    const std::string ansi = "L\xC3\xBCste \xDE\n";
    // clang-format off
    const std::vector<std::pair<std::vector<std::string>, std::string>> faelle = {
        {{},                                utf8},
        {{"--encoding", "auto"},            utf8},
        {{"--encoding=AUTO"},               utf8},
        {{"--encoding", "windows-1252"},    ansi},
        {{"--encoding", "Windows-1252"},    ansi},
        {{"--encoding", "cp1252"},          ansi},
        {{"--encoding", "1252"},            ansi},
        {{"--encoding", "utf-8"},           utf8},
        {{"--encoding", "UTF-8"},           utf8},
        {{"--encoding", "utf8"},            utf8},
        {{"--encoding=utf-8"},              utf8},
    };
    // clang-format on
    for (const auto& [option, erwartet] : faelle) {
        std::vector<std::string> argumente = {"encrypt", "--key", "B", "--letter", "A"};
        argumente.insert(argumente.end(), option.begin(), option.end());
        const Ergebnis hin = Starte({.argumente = argumente, .eingabe = klar});
        const std::string name = option.empty() ? "(default)" : option.back();
        EXPECT_EQ(hin.status, 0) << name << ": " << hin.fehler;
        EXPECT_EQ(hin.aus, erwartet) << name;

        argumente[0] = "decrypt";
        const Ergebnis zurueck = Starte({.argumente = argumente, .eingabe = hin.aus});
        EXPECT_EQ(zurueck.aus, klar) << name;
    }
}

// A character of two to four bytes across the border of the pieces velmora-cli reads, at every
// place it can be cut; a cut sequence that the next piece does not complete; a digit table
// character, whose length changes, on a border; and a cut character at the very end.
TEST(CliEncoding, CharactersAcrossPieceBorders)
{
    constexpr std::size_t S = cli::StueckGroesse;
    struct Schnitt
    {
        std::string zeichen;
        std::size_t davor; // bytes of it before the border
    };
    const std::vector<Schnitt> schnitte = {
        {"\u00fc", 1},
        {"\u20ac", 1},
        {"\u20ac", 2},
        {"\U0001F600", 1},
        {"\U0001F600", 2},
        {"\U0001F600", 3},
        {"\xE2\x82"
         "A",
         2},
        {"\u00a4", 1},
        {"\xF0\x9F\x98\xF0\x9F\x98\x80", 3},
    };
    const std::string muster = "Gr\u00fc\u00dfe aus K\u00f6ln, 24 \u00b0C. ";
    std::string text;
    for (std::size_t k = 0; k < schnitte.size(); ++k) {
        const std::size_t ziel = (k + 1) * S - schnitte[k].davor;
        while (text.size() + muster.size() <= ziel) {
            text += muster;
        }
        text.append(ziel - text.size(), 'x');
        text += schnitte[k].zeichen;
    }
    text += muster + "\xF0\x9F\x98";

    const Chiffre chiffre{"ten", "VELMORAKEY", 'D'};
    const std::string erwartet = chiffre.Utf8(text, Richtung::Verschluesseln);
    const TempOrdner ordner;
    LegeAn(ordner / "klar.txt", text);
    // A file is read in whole pieces; a pipe hands over smaller, uneven ones.
    const Ergebnis datei = Starte({.argumente = Mit(Utf8Argumente(chiffre, "encrypt"),
                                                    {ordner / "klar.txt", ordner / "g.cry"})});
    ASSERT_EQ(datei.status, 0) << datei.fehler;
    EXPECT_TRUE(Inhalt(ordner / "g.cry") == erwartet) << "from a file";
    const Ergebnis strom =
        Starte({.argumente = Utf8Argumente(chiffre, "encrypt"), .eingabe = text});
    ASSERT_EQ(strom.status, 0) << strom.fehler;
    EXPECT_TRUE(strom.aus == erwartet) << "from a pipe";

    const Ergebnis zurueck =
        Starte({.argumente = Mit(Utf8Argumente(chiffre, "decrypt"), {ordner / "g.cry"})});
    ASSERT_EQ(zurueck.status, 0) << zurueck.fehler;
    EXPECT_TRUE(zurueck.aus == text) << "back";
}
