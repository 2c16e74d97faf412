#include "Prozess.h"
#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora::test;

// Names and keys come back in messages: what would steer a terminal or flood it must not.
struct Echo
{
    const char* name;
    std::vector<std::string> argumente;
    // In these cases, 1 when a file cannot be opened or created, and 2 for a bad key, command or
    // option.
    int status;
    std::string meldung;
};

void PrintTo(const Echo& fall, std::ostream* os)
{
    *os << fall.name;
}

class EchoedValues : public testing::TestWithParam<Echo>
{
};

TEST_P(EchoedValues, ShowControlCharactersEscapedAndLongValuesCut)
{
    const auto& fall = GetParam();
    // Standard input is given, so a case that reads - does not wait on a terminal.
    const Ergebnis ergebnis = Starte({.argumente = fall.argumente, .eingabe = "Text\n"});
    EXPECT_EQ(ergebnis.status, fall.status);
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: " + fall.meldung + "\n");
    // No ciphertext may appear when the run fails.
    EXPECT_EQ(ergebnis.aus, "");
}

namespace {

const std::string Fehlt = ": Datei oder Verzeichnis nicht gefunden";
const std::string SchluesselRegel = ": nur 1 bis 10 Buchstaben A bis Z erlaubt";

// 100,000 letters whose start and end can be told from the middle.
const std::string LangerSchluessel = "ANFANG" + std::string(99987, 'X') + "SCHLUSS";
// A path of 13 + 100 + 10 = 123 characters. In the cases below, a value of 60 characters is shown
// whole, and a longer one keeps its first 30 and last 29 around the ellipsis. Here that is
// /nonexistent/ with 17 v's, then 19 v's with /brief.txt.
const std::string LangerOrdner = "/nonexistent/" + std::string(100, 'v');

} // namespace

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, EchoedValues, testing::Values(
    Echo{"escape_sequence_in_file_name",
        {"encrypt", "--simple", "/nonexistent/velmora/\x1b]0;titel\x07\x1b[2J.txt"}, 1,
        "Eingabe „/nonexistent/velmora/\\x1b]0;titel\\x07\\x1b[2J.txt“ kann nicht geöffnet werden" + Fehlt},
    Echo{"newline_and_tab_in_file_name",
        {"encrypt", "--simple", "/nonexistent/velmora/zwei\nZeilen\tund\r.txt"}, 1,
        "Eingabe „/nonexistent/velmora/zwei\\nZeilen\\tund\\r.txt“ kann nicht geöffnet werden" + Fehlt},
    Echo{"invalid_utf8_in_file_name",
        {"encrypt", "--simple", "/nonexistent/velmora/caf\xe9-\xc3-\xed\xa0\x80.txt"}, 1,
        "Eingabe „/nonexistent/velmora/caf\\xe9-\\xc3-\\xed\\xa0\\x80.txt“ kann nicht geöffnet werden" + Fehlt},
    Echo{"c1_csi_and_bidi_override_in_output_name",
        {"encrypt", "--simple", "-", "/nonexistent/velmora/\xc2\x9b" "31m\xe2\x80\xaetxt.exe"}, 1,
        "Ausgabe „/nonexistent/velmora/\\u009b31m\\u202etxt.exe“ kann nicht angelegt werden" + Fehlt},
    Echo{"ordinary_letters_beyond_ascii_stay",
        {"encrypt", "--simple", "/nonexistent/velmora/Grüße → Zażółć 😀.txt"}, 1,
        "Eingabe „/nonexistent/velmora/Grüße → Zażółć 😀.txt“ kann nicht geöffnet werden" + Fehlt},
    Echo{"long_path_keeps_start_and_file_name",
        {"encrypt", "--simple", LangerOrdner + "/brief.txt"}, 1,
        "Eingabe „/nonexistent/" + std::string(17, 'v') + "…" + std::string(19, 'v') +
            "/brief.txt“ kann nicht geöffnet werden" + Fehlt},
    Echo{"key_of_100000_letters",
        {"encrypt", "--key", LangerSchluessel, "--letter", "A"}, 2,
        "Ungültiger Schlüssel „ANFANG" + std::string(24, 'X') + "…" + std::string(22, 'X') +
            "SCHLUSS“" + SchluesselRegel},
    Echo{"key_of_60_characters_whole",
        {"encrypt", "--key", std::string(59, 'A') + "1", "--letter", "A"}, 2,
        "Ungültiger Schlüssel „" + std::string(59, 'A') + "1“" + SchluesselRegel},
    Echo{"key_of_61_characters_cut",
        {"encrypt", "--key", "1" + std::string(59, 'A') + "2", "--letter", "A"}, 2,
        "Ungültiger Schlüssel „1" + std::string(29, 'A') + "…" + std::string(28, 'A') + "2“" +
            SchluesselRegel},
    Echo{"escape_in_unknown_command",
        {"\x1b[31mencrypt"}, 2,
        "Unbekannter Befehl „\\x1b[31mencrypt“: „encrypt“, „decrypt“ oder „find-key“ erwartet"},
    Echo{"escape_in_unknown_option",
        {"encrypt", "--\x7f\x1b" "c"}, 2,
        "Unbekannte Option „--\\x7f\\x1bc“ (Hilfe mit --help)"}
), Zeilenname());
// clang-format on
