/*
 * Runs velmora-cli through Starte and checks how it handles its arguments. Each refused call must
 * exit with status 2, write exactly one German line starting with "velmora-cli: " to standard
 * error and nothing to standard output, and leave the output folder unchanged. Help and version go
 * to standard output with status 0, even when other arguments follow. Key words and letters are
 * taken in upper case. A shared table, Schluesselfaelle, ties the tool's key rule to the window's
 * key field, and keys it accepts are compared with VerschluesseleSicher from the cipher engine.
 */
#include "Prozess.h"
#include "Schluesselfaelle.h"
#include "Zeilenname.h"

#include "core/cipher/SichereChiffre.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

// Holds digits and CR LF line ends; it serves both as standard input and as the plaintext the
// engine ciphers for comparison.
const std::string Text = "Geheimes Treffen um 23 Uhr\r\nam alten Tor.\r\n";

} // namespace

struct FalscherAufruf
{
    // The row name, which PrintTo prints in place of the whole struct.
    const char* name;
    // Passed exactly as written, empty strings included, so a call with an unset shell variable
    // can be imitated.
    std::vector<std::string> argumente;
    // The message without the "velmora-cli: " prefix and the trailing newline; the test adds both.
    std::string meldung;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure names the row instead
// of dumping the vector and strings.
void PrintTo(const FalscherAufruf& fall, std::ostream* os)
{
    *os << fall.name;
}

// In the rows below, an option takes the next word as its value even when that word starts with
// "--". An empty third name is reported as surplus rather than as empty. An empty name after "--"
// is still refused. A bad key is reported before a missing input file.
class RefusedArguments : public testing::TestWithParam<FalscherAufruf>
{
};

TEST_P(RefusedArguments, ExitTwoWithOneGermanLine)
{
    const auto& fall = GetParam();
    // Input is supplied even though every row is refused: a tool that went ahead anyway would
    // write to standard output and fail the empty-output check.
    const Ergebnis ergebnis = Starte({.argumente = fall.argumente, .eingabe = Text});
    EXPECT_EQ(ergebnis.status, 2);
    // The whole of standard error must be this one line, so a second message or a stray warning
    // fails the row.
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: " + fall.meldung + "\n");
    EXPECT_EQ(ergebnis.aus, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, RefusedArguments, testing::Values(
    FalscherAufruf{"no_arguments", {},
        "Befehl fehlt: „encrypt“, „decrypt“ oder „find-key“ angeben (Hilfe mit --help)"},
    FalscherAufruf{"options_only", {"--simple"},
        "Befehl fehlt: „encrypt“, „decrypt“ oder „find-key“ angeben (Hilfe mit --help)"},
    FalscherAufruf{"unknown_command", {"encode", "--simple"},
        "Unbekannter Befehl „encode“: „encrypt“, „decrypt“ oder „find-key“ erwartet"},
    FalscherAufruf{"command_in_capitals", {"ENCRYPT", "--simple"},
        "Unbekannter Befehl „ENCRYPT“: „encrypt“, „decrypt“ oder „find-key“ erwartet"},
    FalscherAufruf{"unknown_option", {"encrypt", "--simpel"},
        "Unbekannte Option „--simpel“ (Hilfe mit --help)"},
    FalscherAufruf{"short_option", {"encrypt", "-k", "ABC"},
        "Unbekannte Option „-k“ (Hilfe mit --help)"},
    FalscherAufruf{"key_with_digit", {"encrypt", "--key", "ab1", "--letter", "A"},
        "Ungültiger Schlüssel „ab1“: nur 1 bis 10 Buchstaben A bis Z erlaubt"},
    FalscherAufruf{"key_of_eleven", {"encrypt", "--key", "ABCDEFGHIJK", "--letter", "A"},
        "Ungültiger Schlüssel „ABCDEFGHIJK“: nur 1 bis 10 Buchstaben A bis Z erlaubt"},
    FalscherAufruf{"key_empty", {"encrypt", "--key", "", "--letter", "A"},
        "Option „--key“ hat einen leeren Wert (eine leere Variable?)"},
    FalscherAufruf{"key_empty_in_equals_form", {"encrypt", "--key=", "--letter", "A"},
        "Option „--key“ hat einen leeren Wert (eine leere Variable?)"},
    FalscherAufruf{"key_with_umlaut", {"decrypt", "--key", "SCHLÜSSEL", "--letter", "A"},
        "Ungültiger Schlüssel „SCHLÜSSEL“: nur 1 bis 10 Buchstaben A bis Z erlaubt"},
    FalscherAufruf{"key_with_blank", {"encrypt", "--key", "AB C", "--letter", "A"},
        "Ungültiger Schlüssel „AB C“: nur 1 bis 10 Buchstaben A bis Z erlaubt"},
    FalscherAufruf{"key_in_equals_form", {"encrypt", "--key=ab1", "--letter=A"},
        "Ungültiger Schlüssel „ab1“: nur 1 bis 10 Buchstaben A bis Z erlaubt"},
    FalscherAufruf{"key_takes_next_word", {"encrypt", "--key", "--letter", "A"},
        "Ungültiger Schlüssel „--letter“: nur 1 bis 10 Buchstaben A bis Z erlaubt"},
    FalscherAufruf{"key_without_value", {"encrypt", "--letter", "A", "--key"},
        "Option „--key“ braucht einen Wert"},
    FalscherAufruf{"letter_of_two", {"encrypt", "--key", "ABC", "--letter", "AB"},
        "Ungültiger Schlüsselbuchstabe „AB“: genau ein Buchstabe A bis Z erlaubt"},
    FalscherAufruf{"letter_digit", {"encrypt", "--key", "ABC", "--letter", "1"},
        "Ungültiger Schlüsselbuchstabe „1“: genau ein Buchstabe A bis Z erlaubt"},
    FalscherAufruf{"letter_empty", {"encrypt", "--key", "ABC", "--letter", ""},
        "Option „--letter“ hat einen leeren Wert (eine leere Variable?)"},
    FalscherAufruf{"letter_empty_in_equals_form", {"encrypt", "--letter=", "--key", "ABC"},
        "Option „--letter“ hat einen leeren Wert (eine leere Variable?)"},
    FalscherAufruf{"letter_umlaut", {"encrypt", "--key", "ABC", "--letter", "Ä"},
        "Ungültiger Schlüsselbuchstabe „Ä“: genau ein Buchstabe A bis Z erlaubt"},
    FalscherAufruf{"letter_without_value", {"encrypt", "--key", "ABC", "--letter"},
        "Option „--letter“ braucht einen Wert"},
    FalscherAufruf{"key_missing", {"encrypt", "--letter", "A"},
        "Option „--key“ fehlt: die sichere Chiffre braucht --key WORT und --letter BUCHSTABE"},
    FalscherAufruf{"letter_missing", {"decrypt", "--key", "ABC"},
        "Option „--letter“ fehlt: die sichere Chiffre braucht --key WORT und --letter BUCHSTABE"},
    FalscherAufruf{"simple_with_key", {"encrypt", "--simple", "--key", "ABC"},
        "Option „--key“ passt nicht zu --simple: die einfache Chiffre braucht keinen Schlüssel"},
    FalscherAufruf{"simple_with_letter", {"encrypt", "--letter", "A", "--simple"},
        "Option „--letter“ passt nicht zu --simple: die einfache Chiffre braucht keinen Schlüssel"},
    FalscherAufruf{"key_twice", {"encrypt", "--key", "ABC", "--key", "DEF", "--letter", "A"},
        "Option „--key“ mehrfach angegeben"},
    FalscherAufruf{"simple_twice", {"encrypt", "--simple", "--simple"},
        "Option „--simple“ mehrfach angegeben"},
    FalscherAufruf{"third_name", {"encrypt", "--simple", "-", "-", "rest.txt"},
        "Überzähliges Argument „rest.txt“: höchstens EINGABE und AUSGABE"},
    // An unset variable ("$IN") must not quietly stand for a standard stream.
    FalscherAufruf{"empty_command", {"", "--simple", "ein.txt"},
        "Leeres Argument statt des Befehls „encrypt“, „decrypt“ oder „find-key“ (eine leere Variable?)"},
    FalscherAufruf{"empty_input", {"encrypt", "--simple", ""},
        "Leeres Argument als EINGABE (eine leere Variable?): für die Standardeingabe „-“ angeben"},
    FalscherAufruf{"empty_input_after_double_dash", {"decrypt", "--simple", "--", "", "/nonexistent/velmora/aus.cry"},
        "Leeres Argument als EINGABE (eine leere Variable?): für die Standardeingabe „-“ angeben"},
    FalscherAufruf{"empty_output", {"encrypt", "--key", "ABC", "--letter", "A", "-", ""},
        "Leeres Argument als AUSGABE (eine leere Variable?): für die Standardausgabe „-“ angeben"},
    FalscherAufruf{"empty_third_name", {"encrypt", "--simple", "-", "-", ""},
        "Überzähliges Argument „“: höchstens EINGABE und AUSGABE"},
    FalscherAufruf{"unknown_encoding", {"encrypt", "--simple", "--encoding", "latin1"},
        "Unbekannte Kodierung „latin1“: „auto“, „windows-1252“ oder „utf-8“ erwartet"},
    FalscherAufruf{"encoding_with_blank", {"encrypt", "--simple", "--encoding=utf-8 "},
        "Unbekannte Kodierung „utf-8 “: „auto“, „windows-1252“ oder „utf-8“ erwartet"},
    FalscherAufruf{"encoding_empty", {"encrypt", "--simple", "--encoding", ""},
        "Option „--encoding“ hat einen leeren Wert (eine leere Variable?)"},
    FalscherAufruf{"encoding_without_value", {"decrypt", "--simple", "--encoding"},
        "Option „--encoding“ braucht einen Wert"},
    FalscherAufruf{"encoding_twice", {"encrypt", "--simple", "--encoding", "utf-8", "--encoding=utf-8"},
        "Option „--encoding“ mehrfach angegeben"},
    FalscherAufruf{"in_place_without_file", {"encrypt", "--simple", "--in-place"},
        "Option „--in-place“ braucht eine DATEI"},
    FalscherAufruf{"in_place_of_standard_input", {"encrypt", "--simple", "-i", "-"},
        "Option „--in-place“ braucht eine DATEI, nicht die Standardeingabe „-“"},
    FalscherAufruf{"in_place_with_an_output", {"decrypt", "--simple", "ein.txt", "aus.txt", "-i"},
        "Überzähliges Argument „aus.txt“: mit --in-place nur die DATEI, die ersetzt wird"},
    FalscherAufruf{"in_place_twice", {"encrypt", "--simple", "-i", "--in-place", "ein.txt"},
        "Option „--in-place“ mehrfach angegeben"},
    // The arguments are checked before any file is looked at.
    FalscherAufruf{"bad_key_before_missing_input",
        {"encrypt", "--key", "ab1", "--letter", "A", "/nonexistent/velmora/in.txt"},
        "Ungültiger Schlüssel „ab1“: nur 1 bis 10 Buchstaben A bis Z erlaubt"}
), test::Zeilenname());
// clang-format on

TEST(RefusedArgumentsWithOutput, LeaveTheFolderAsItWas)
{
    const TempOrdner ordner;
    LegeAn(ordner / "ein.txt", Text);
    LegeAn(ordner / "alt.cry", "alter Inhalt");
    // The listing before any run; every refused call must leave it, and the old target's content,
    // exactly as they were.
    const auto vorher = ordner.Eintraege();

    // alt.cry exists and must not be truncated; neu.cry does not exist and must not be created.
    for (const char* ziel : {"alt.cry", "neu.cry"}) {
        // Two ways to be refused: an invalid key with a real input file, and a valid key with an
        // empty input argument.
        for (const auto& [schluessel, eingabe] : std::vector<std::pair<std::string, std::string>>{
                 {"ab1", ordner / "ein.txt"}, {"ABC", ""}}) {
            const Ergebnis ergebnis =
                Starte({.argumente = {"encrypt", "--key", schluessel, "--letter", "A", eingabe,
                                      ordner / ziel},
                        .eingabe = Text});
            // The target and the error text are attached so that a failing run can be told apart
            // among the four.
            EXPECT_EQ(ergebnis.status, 2) << ziel << " " << ergebnis.fehler;
            EXPECT_EQ(ordner.Eintraege(), vorher) << ziel;
            EXPECT_EQ(Inhalt(ordner / "alt.cry"), "alter Inhalt");
        }
    }
}

TEST(Help, GermanUsageOnStandardOutput)
{
    // Help is honoured alone, in its short form, and after a command and its options; in every
    // case nothing goes to standard error.
    for (const auto& argumente : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"decrypt", "--simple", "--help"}}) {
        const Ergebnis ergebnis = Starte({.argumente = argumente, .eingabe = Text});
        EXPECT_EQ(ergebnis.status, 0);
        EXPECT_EQ(ergebnis.fehler, "");
        // Only the opening and a few landmarks are checked, so the rest of the usage text can be
        // reworded without breaking the test.
        EXPECT_TRUE(ergebnis.aus.starts_with("Aufruf: velmora-cli encrypt|decrypt"))
            << ergebnis.aus;
        EXPECT_NE(ergebnis.aus.find("--letter BUCHSTABE"), std::string::npos);
        EXPECT_NE(ergebnis.aus.find("--encoding KODIERUNG"), std::string::npos);
        EXPECT_NE(ergebnis.aus.find("Rückgabewert"), std::string::npos);
    }
}

TEST(Version, OneLineOnStandardOutput)
{
    // The second call shows --version winning over a command and over an input that does not
    // exist, with no error about that input.
    for (const auto& argumente : std::vector<std::vector<std::string>>{
             {"--version"}, {"encrypt", "--simple", "--version", "/nonexistent/velmora/in.txt"}}) {
        const Ergebnis ergebnis = Starte({.argumente = argumente});
        EXPECT_EQ(ergebnis.status, 0);
        EXPECT_EQ(ergebnis.fehler, "");
        // VELMORA_VERSION must expand to a string literal, because it is joined to the
        // neighbouring literals at compile time.
        EXPECT_EQ(ergebnis.aus, "velmora-cli " VELMORA_VERSION "\n");
    }
}

TEST(KeyArguments, LowerCaseIsTakenAsUpperCase)
{
    Schluessel schluessel;
    // The engine's result for the upper-case key is the reference for every spelling below.
    const std::string erwartet = VerschluesseleSicher(schluessel, Text, "GEHEIM", 'K');
    // Lower, upper and mixed case of the word, and a lower-case letter, must all give the same
    // bytes.
    for (const auto& [wort, buchstabe] : std::vector<std::pair<std::string, std::string>>{
             {"GEHEIM", "K"}, {"geheim", "k"}, {"GeHeIm", "K"}}) {
        const Ergebnis ergebnis = Starte(
            {.argumente = {"encrypt", "--key", wort, "--letter", buchstabe}, .eingabe = Text});
        EXPECT_EQ(ergebnis.status, 0) << ergebnis.fehler;
        EXPECT_EQ(ergebnis.aus, erwartet) << wort << "/" << buchstabe;
    }
    // The equals form, followed by "--" and "-", gives the same bytes, so "-" after "--" still
    // means standard input.
    const Ergebnis gleich = Starte(
        {.argumente = {"encrypt", "--key=geheim", "--letter=k", "--", "-"}, .eingabe = Text});
    EXPECT_EQ(gleich.aus, erwartet);
}

// The table the window's key field is tested with (tst_Befehle): the tool ciphers with the
// word the field would hold, or refuses what the field would not hold as typed.
class KeyRule : public testing::TestWithParam<test::Schluesselfall>
{
};

TEST_P(KeyRule, SameAsTheWindowsKeyField)
{
    const auto& fall = GetParam();
    const Ergebnis ergebnis =
        Starte({.argumente = {"encrypt", "--key", fall.eingabe, "--letter", "A"}, .eingabe = Text});
    // A row with a word is one the field accepts: fall.eingabe is what is typed, and fall.wort is
    // the word it becomes.
    if (fall.wort != nullptr) {
        // Checks the table against itself: the accepted word must equal what the window's field
        // holds, whatever the tool does.
        EXPECT_EQ(std::string(fall.wort), fall.feld) << "the row disagrees with itself";
        Schluessel schluessel;
        EXPECT_EQ(ergebnis.status, 0) << ergebnis.fehler;
        // The letter is fixed at A, so only the key varies between rows.
        EXPECT_EQ(ergebnis.aus, VerschluesseleSicher(schluessel, Text, fall.wort, 'A'));
    } else {
        EXPECT_EQ(ergebnis.status, 2);
        // A refused key is echoed exactly as typed, not in upper case.
        EXPECT_EQ(ergebnis.fehler, "velmora-cli: Ungültiger Schlüssel „" +
                                       std::string(fall.eingabe) +
                                       "“: nur 1 bis 10 Buchstaben A bis Z erlaubt\n");
    }
}

// Rows come from the shared array Schluesselfaelle, so a row added for the window's field is
// checked here as well.
INSTANTIATE_TEST_SUITE_P(Cli, KeyRule, testing::ValuesIn(test::Schluesselfaelle),
                         test::Zeilenname());
