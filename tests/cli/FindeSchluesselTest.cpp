// velmora-cli find-key as a process: the report, the decrypted text, exit statuses and the
// German messages. Test text comes from the installed word lists (Probetext).
#include "Probetext.h"
#include "Prozess.h"
#include "Zeilenname.h"

#include "core/cipher/SichereChiffre.h"
#include "core/cipher/Utf8Lauf.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::test;
using analyse::Sprache;

namespace {

// Ciphertext for the given key word and letter, built with VerschluesseleSicher on a
// default-constructed Schluessel local to this call. It serves as the test's input to find-key.
std::string Verschluessele(const std::string& klar, const std::string& wort, char buchstabe)
{
    Schluessel schluessel;
    return VerschluesseleSicher(schluessel, klar, wort, buchstabe);
}

// Probetext holds Latin-1 letters only, which UTF-8 writes in two bytes.
std::string AlsUtf8(const std::string& latin1)
{
    // Each byte of 0x80 and up becomes a lead byte 0xC0 | (b >> 6) and a continuation 0x80 | (b &
    // 0x3F). For example, 0xE4 gives 0xC3 0xA4. Bytes below 0x80 are copied as they are.
    std::string aus;
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            aus += c;
        } else {
            aus += static_cast<char>(0xC0 | (b >> 6));
            aus += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return aus;
}

std::string ErsteZeile(const std::string& text)
{
    // Cut at the first '\r' (the whole text if there is none), then converted, because the report
    // is compared as UTF-8 while Probetext is Latin-1.
    return AlsUtf8(text.substr(0, text.find('\r')));
}

// Returns the rest of the report line that starts with anfang, without its newline. The search
// includes the preceding "\n", so only a line start matches and the report's first line never
// does. Example: with "Schlüssel gefunden\n  Schlüsselwort:      GEHEIMNIS\n…" and anfang "
// Schlüsselwort:      ", the result is "GEHEIMNIS". A missing line gives an empty string, which
// callers test. On the last line without a newline, ende is npos and substr stops at the end.
std::string Zeile(const std::string& bericht, const std::string& anfang)
{
    const auto stelle = bericht.find("\n" + anfang);
    if (stelle == std::string::npos) {
        return {};
    }
    const auto ende = bericht.find('\n', stelle + 1);
    return bericht.substr(stelle + 1 + anfang.size(), ende - stelle - 1 - anfang.size());
}

// One find-key case with a known answer: plaintext language, key word, key letter, and options
// placed right after "find-key".
struct Fund
{
    const char* name;
    Sprache sprache;
    std::string wort;
    char buchstabe;
    std::vector<std::string> optionen;
};

void PrintTo(const Fund& fall, std::ostream* os)
{
    *os << fall.name;
}

class FindKey : public testing::TestWithParam<Fund>
{
protected:
    void SetUp() override
    {
        // An empty text means the language's word list is not installed; the test is skipped, not
        // failed.
        klar = Probetext(GetParam().sprache, 1500, 4242);
        if (klar.empty()) {
            GTEST_SKIP() << FehlendeWoerterliste(GetParam().sprache);
        }
        // Encrypted once in SetUp and kept both in geheim and in brief.cry, so tests can feed it
        // as a file or on standard input.
        geheim = Verschluessele(klar, GetParam().wort, GetParam().buchstabe);
        LegeAn(ordner / "brief.cry", geheim);
    }

    // Order is "find-key", then the case's options, then the given arguments, so options always
    // come before the input and output names.
    std::vector<std::string> Argumente(std::initializer_list<std::string> weitere) const
    {
        std::vector<std::string> argumente = {"find-key"};
        argumente.insert(argumente.end(), GetParam().optionen.begin(), GetParam().optionen.end());
        argumente.insert(argumente.end(), weitere);
        return argumente;
    }

    // A member, so each test gets its own folder through the fixture.
    TempOrdner ordner;
    std::string klar;
    std::string geheim;
};

// A key word from the word list comes back as typed, with its key letter; the report is
// German and shows the first line of the text.
TEST_P(FindKey, ReportsTheKeyAndTheFirstLine)
{
    const Fund& fall = GetParam();
    const Ergebnis ergebnis = Starte({.argumente = Argumente({ordner / "brief.cry"})});

    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_EQ(ergebnis.fehler, "");
    // The report names the language in German, so the enum is mapped to "Deutsch" or "Englisch".
    const std::string sprache = fall.sprache == Sprache::Deutsch ? "Deutsch" : "Englisch";
    // The whole of standard output is compared, so any change to wording, alignment or line order
    // fails here.
    EXPECT_EQ(ergebnis.aus, "Schlüssel gefunden\n"
                            "  Schlüsselwort:      " +
                                fall.wort +
                                "\n"
                                "  Schlüsselbuchstabe: " +
                                std::string(1, fall.buchstabe) +
                                "\n"
                                "  Sprache des Textes: " +
                                sprache +
                                "\n"
                                "  Erste Zeile:        " +
                                ErsteZeile(klar) +
                                "\n"
                                "Der Schlüssel stimmt so gut wie sicher (über 99,99 %).\n"
                                "Das Schlüsselwort ist ein Wort aus dem Wörterbuch.\n"
                                "Mit velmora-cli decrypt --key " +
                                fall.wort + " --letter " + std::string(1, fall.buchstabe) +
                                " wird der Text lesbar.\n");
}

TEST_P(FindKey, ReadsStandardInput)
{
    // No file name means standard input; only the key word line is checked, since the full report
    // is covered above.
    const Ergebnis ergebnis = Starte({.argumente = Argumente({}), .eingabe = geheim});
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_EQ(Zeile(ergebnis.aus, "  Schlüsselwort:      "), GetParam().wort);
}

// --decrypt writes what decrypt writes with the key reported, into a file or onto standard
// output; the report then goes to standard error.
TEST_P(FindKey, DecryptEqualsDecryptWithTheKeyFound)
{
    // With --decrypt and an output file, standard output must stay empty; the report moves to
    // standard error.
    const Ergebnis datei =
        Starte({.argumente = Argumente({"--decrypt", ordner / "brief.cry", ordner / "brief.txt"})});
    ASSERT_EQ(datei.status, 0) << datei.fehler;
    EXPECT_EQ(datei.aus, "");
    // The key is read back from the report and given to an independent decrypt run, tying the
    // report to the text written.
    const std::string wort = Zeile(datei.fehler, "  Schlüsselwort:      ");
    const std::string buchstabe = Zeile(datei.fehler, "  Schlüsselbuchstabe: ");
    ASSERT_FALSE(wort.empty()) << datei.fehler;

    const Ergebnis entschluesselt = Starte(
        {.argumente = {"decrypt", "--key", wort, "--letter", buchstabe, ordner / "brief.cry"}});
    ASSERT_EQ(entschluesselt.status, 0) << entschluesselt.fehler;
    EXPECT_EQ(Inhalt(ordner / "brief.txt"), entschluesselt.aus);
    // Checked against both decrypt's output and the original plaintext, so a wrong key that
    // happened to agree with decrypt would still fail.
    EXPECT_EQ(Inhalt(ordner / "brief.txt"), klar);

    // The streaming variant: the text on standard output, and a report on standard error byte for
    // byte equal to the file run's.
    const Ergebnis strom = Starte({.argumente = Argumente({"--decrypt"}), .eingabe = geheim});
    ASSERT_EQ(strom.status, 0) << strom.fehler;
    EXPECT_EQ(strom.aus, klar);
    EXPECT_EQ(strom.fehler, datei.fehler);
}

// The decrypted text never goes into the ciphertext it is read from, named or appended.
TEST_P(FindKey, AnOutputThatIsTheInputIsRefused)
{
    // The input path comes first so the script can take it off with "p=$1; shift" and hand the
    // rest to the program. The first script names the path as both input and output; the second
    // appends to it.
    std::vector<std::string> argumente = {ordner / "brief.cry"};
    for (const std::string& a : Argumente({"--decrypt"})) {
        argumente.push_back(a);
    }
    for (const char* skript : {"p=$1; shift; \"$CLI\" \"$@\" \"$p\" \"$p\"",
                               "p=$1; shift; \"$CLI\" \"$@\" \"$p\" >> \"$p\""}) {
        SCOPED_TRACE(skript);
        // The 1 MiB file size limit ends a run that kept reading its own appended output.
        const Ergebnis ergebnis =
            Starte({.argumente = argumente, .dateiGrenze = 1 << 20, .skript = skript});
        EXPECT_EQ(ergebnis.status, 2) << ergebnis.fehler;
        EXPECT_NE(ergebnis.fehler.find("Eingabe und Ausgabe sind dieselbe Datei"),
                  std::string::npos)
            << ergebnis.fehler;
        // The ciphertext must be unchanged in both forms, including the >> one.
        EXPECT_EQ(Inhalt(ordner / "brief.cry"), geheim);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, FindKey, testing::Values(
    Fund{"german", Sprache::Deutsch, "GEHEIMNIS", 'K', {}},
    Fund{"english", Sprache::Englisch, "TREASURE", 'G', {}},
    Fund{"german_given", Sprache::Deutsch, "SCHATZ", 'R', {"--language", "de"}},
    Fund{"english_given", Sprache::Englisch, "SECRET", 'W', {"--language=en", "--encoding", "windows-1252"}}
), test::Zeilenname());
// clang-format on

// A text the cipher never touched decrypts under a key of shift 0, and the report says so.
TEST(FindKeyPlain, SaysTheTextIsNotEncrypted)
{
    const std::string klar = Probetext(Sprache::Deutsch, 800, 17);
    if (klar.empty()) {
        GTEST_SKIP() << FehlendeWoerterliste(Sprache::Deutsch);
    }
    // Plaintext that was never encrypted, fed on standard input; status 0 is expected together
    // with the not-encrypted sentence.
    const Ergebnis ergebnis = Starte({.argumente = {"find-key"}, .eingabe = klar});
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_NE(ergebnis.aus.find("\nDer Text ist nicht verschlüsselt: Jedes Schlüsselwort, dessen "
                                "Buchstaben alle gleich dem Schlüsselbuchstaben sind, lässt ihn "
                                "unverändert.\n"),
              std::string::npos)
        << ergebnis.aus;
}

// In a UTF-8 text every character takes one key slot, as the program's UTF-8 documents do.
TEST(FindKeyUtf8, OneSlotACharacter)
{
    // AlsUtf8 of an empty string is empty, so the missing-word-list check still works after the
    // conversion.
    const std::string klar = AlsUtf8(Probetext(Sprache::Deutsch, 1500, 77));
    if (klar.empty()) {
        GTEST_SKIP() << FehlendeWoerterliste(Sprache::Deutsch);
    }
    // 0xC3 is the UTF-8 lead byte of Latin-1 letters from 0xC0 to 0xFF. Without such a letter,
    // bytes and characters would coincide and the test would prove nothing about slots.
    ASSERT_NE(klar.find('\xC3'), std::string::npos) << "the test text needs umlauts";
    Schluessel schluessel;
    BildeSchluessel(schluessel, "KAFFEE", 'B');
    SichererLauf lauf(schluessel, Richtung::Verschluesseln);
    // Encrypted through WandleStellvertreter, with the lambda running the key run over each piece
    // it is handed.
    const std::string geheim = WandleStellvertreter(
        klar, [&](char* daten, std::size_t anzahl) { lauf.Wandle(daten, anzahl); });

    const Ergebnis ergebnis =
        Starte({.argumente = {"find-key", "--encoding", "utf-8", "--decrypt"}, .eingabe = geheim});
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_EQ(ergebnis.aus, klar);
    EXPECT_EQ(Zeile(ergebnis.fehler, "  Schlüsselwort:      "), "KAFFEE");
    // Compared to the raw first line, because klar is already UTF-8 here and ErsteZeile would
    // convert it a second time.
    EXPECT_EQ(Zeile(ergebnis.fehler, "  Erste Zeile:        "), klar.substr(0, klar.find('\r')));
}

// A text with no key to find: the expected message prefix on standard error.
struct OhneSchluessel
{
    const char* name;
    std::string eingabe;
    std::string meldung; // the start of the one line on standard error
};

void PrintTo(const OhneSchluessel& fall, std::ostream* os)
{
    *os << fall.name;
}

std::string Zufallsbytes(std::size_t laenge)
{
    // A fixed seed gives the same bytes on every run, so the status and message these cases expect
    // are reproducible.
    std::mt19937 zufall(20);
    std::string text(laenge, '\0');
    for (char& c : text) {
        // & 0xFF keeps the low byte of each 32-bit draw.
        c = static_cast<char>(zufall() & 0xFF);
    }
    return text;
}

class NoConfidentKey : public testing::TestWithParam<OhneSchluessel>
{
};

// Exit status 3, one German line and no key; with --decrypt no output file either.
TEST_P(NoConfidentKey, ExitThreeAndNoKey)
{
    const OhneSchluessel& fall = GetParam();
    const TempOrdner ordner;
    LegeAn(ordner / "brief.cry", fall.eingabe);
    // Each case runs twice: report only, and with --decrypt and an output name.
    for (const bool entschluesseln : {false, true}) {
        std::vector<std::string> argumente = {"find-key", ordner / "brief.cry"};
        if (entschluesseln) {
            argumente = {"find-key", "--decrypt", ordner / "brief.cry", ordner / "brief.txt"};
        }
        const Ergebnis ergebnis = Starte({.argumente = argumente});
        EXPECT_EQ(ergebnis.status, 3);
        EXPECT_EQ(ergebnis.aus, "");
        // rfind at position 0 is a starts-with test on standard error.
        EXPECT_EQ(ergebnis.fehler.rfind("velmora-cli: " + fall.meldung, 0), 0u) << ergebnis.fehler;
        // The only newline is the last character, so the message is exactly one line.
        EXPECT_EQ(ergebnis.fehler.find('\n'), ergebnis.fehler.size() - 1) << ergebnis.fehler;
        EXPECT_EQ(ergebnis.fehler.find("Schlüsselwort"), std::string::npos) << ergebnis.fehler;
        // Only brief.cry may remain, so the --decrypt run must not create brief.txt.
        EXPECT_EQ(ordner.Eintraege(), std::vector<std::string>{"brief.cry"});
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, NoConfidentKey, testing::Values(
    OhneSchluessel{"empty", "",
        "Kein Schlüssel gefunden: Der Text enthält keine Buchstaben A bis Z."},
    OhneSchluessel{"no_letters", "\xA6\xA8\xAF 1999\r\n",
        "Kein Schlüssel gefunden: Der Text enthält keine Buchstaben A bis Z."},
    OhneSchluessel{"letters_behind_the_first_mib", std::string(1 << 20, ' ') + "Hallo",
        "Kein Schlüssel gefunden: Das erste MiB des Textes enthält keine Buchstaben A bis Z.\n"}
), test::Zeilenname());
// clang-format on

// Prose written for this test.
const std::string Brief =
    "Liebe Anna, gestern haben wir endlich den alten Schrank aus dem Keller geholt und im "
    "Garten abgeschliffen. Das Holz ist viel heller, als ich dachte, und die Schubladen "
    "klemmen nicht mehr. Wenn du am Wochenende kommst, kannst du dir aussuchen, welche Farbe "
    "er bekommen soll. Bring bitte den Kuchen mit, den deine Mutter immer backt.";

// Prose under a Vigenère square whose every shift moves its letter, the last slot too.
std::string UnterVigenere(std::string text)
{
    // Shifts by position: the five values cycle by byte index, counting every byte, not only
    // letters. For example, 'L' at index 0 becomes 'A' + (11 + 3) % 26, which is 'O'. Case is kept
    // and other bytes pass through.
    const int schiebe[] = {3, 17, 8, 22, 11};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char basis = c >= 'a' && c <= 'z' ? 'a' : c >= 'A' && c <= 'Z' ? 'A' : 0;
        if (basis != 0) {
            text[i] = static_cast<char>(basis + (c - basis + schiebe[i % 5]) % 26);
        }
    }
    return text;
}

// A text whose best key is uncertain, with the option list and the expected closing reason.
struct Unsicher
{
    const char* name;
    std::string eingabe;
    std::vector<std::string> optionen;
    std::string grund; // the last line of the report
};

void PrintTo(const Unsicher& fall, std::ostream* os)
{
    *os << fall.name;
}

class UnsureKey : public testing::TestWithParam<Unsicher>
{
};

// Exit status 3 with the best guess, its figure in words and the one likely cause, on standard
// output as the window shows them; with --decrypt nothing is written and the report goes to
// standard error.
TEST_P(UnsureKey, ExitThreeWithTheBestGuessAndItsCause)
{
    const Unsicher& fall = GetParam();
    const TempOrdner ordner;
    LegeAn(ordner / "brief.cry", fall.eingabe);
    std::vector<std::string> argumente = {"find-key"};
    argumente.insert(argumente.end(), fall.optionen.begin(), fall.optionen.end());
    // The input name goes last, after the case's options.
    argumente.push_back(ordner / "brief.cry");
    const Ergebnis ergebnis = Starte({.argumente = argumente});
    EXPECT_EQ(ergebnis.status, 3);
    EXPECT_EQ(ergebnis.fehler, "");
    EXPECT_EQ(ergebnis.aus.rfind("Der Schlüssel ist nicht sicher. Der beste Vorschlag:\n"
                                 "  Schlüsselwort:      ",
                                 0),
              0u)
        << ergebnis.aus;
    EXPECT_FALSE(Zeile(ergebnis.aus, "  Schlüsselbuchstabe: ").empty()) << ergebnis.aus;
    const std::string gewissheit = Zeile(ergebnis.aus, "Der Vorschlag stimmt ");
    // The certainty line must end in " %).", whatever figure it gives.
    EXPECT_TRUE(gewissheit.ends_with(" %).")) << ergebnis.aus;
    const std::string schluss = "\nWahrscheinlicher Grund: " + fall.grund + "\n";
    EXPECT_TRUE(ergebnis.aus.ends_with(schluss)) << ergebnis.aus;

    std::vector<std::string> entschluesseln = argumente;
    // --decrypt is inserted right after "find-key", ahead of the case's options; the output name
    // is appended after the input.
    entschluesseln.insert(entschluesseln.begin() + 1, "--decrypt");
    entschluesseln.push_back(ordner / "brief.txt");
    const Ergebnis ohneText = Starte({.argumente = entschluesseln});
    EXPECT_EQ(ohneText.status, 3);
    EXPECT_EQ(ohneText.aus, "");
    // The report moves to standard error unchanged, and no output file is created.
    EXPECT_EQ(ohneText.fehler, ergebnis.aus);
    EXPECT_EQ(ordner.Eintraege(), std::vector<std::string>{"brief.cry"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, UnsureKey, testing::Values(
    // About 800 letters in random bytes: enough that their number is not the cause.
    Unsicher{"random_bytes", Zufallsbytes(8000), {},
        "Mit keinem Schlüssel wird daraus ein deutscher oder englischer Text."},
    Unsicher{"random_bytes_english_given", Zufallsbytes(4000), {"--language", "en"},
        "Mit keinem Schlüssel wird daraus ein englischer Text."},
    Unsicher{"a_few_words", Verschluessele("Treffen wir uns morgen um acht am Bahnhof.", "QXWVBRTZ", 'K'), {},
        "Der Text ist zu kurz: 34 Buchstaben reichen nicht, um den Schlüssel sicher zu bestimmen."},
    Unsicher{"a_few_letters", Verschluessele("Bis morgen!", "GEHEIM", 'K'), {},
        "Der Text ist zu kurz: 9 Buchstaben reichen nicht, um den Schlüssel sicher zu bestimmen."},
    // A megabyte is not short: what leaves the key open is its three letters.
    Unsicher{"megabyte_three_letters", std::string(1000000, ' ') + "Qx\r\nz", {},
        "Der Text ist zu kurz: 3 Buchstaben reichen nicht, um den Schlüssel sicher zu bestimmen."},
    Unsicher{"another_cipher", UnterVigenere(Brief), {},
        "Der Text ist wohl nicht mit Velmora verschlüsselt, sondern mit einem anderen Verfahren."}
), test::Zeilenname());
// clang-format on

// A UTF-8 ciphertext read as Windows-1252 has its key slots out of step after every umlaut;
// the message points to the option.
TEST(NoConfidentKeyMessage, SuggestsUtf8ForAUtf8Text)
{
    const std::string klar = AlsUtf8(Probetext(Sprache::Deutsch, 600, 31));
    if (klar.empty()) {
        GTEST_SKIP() << FehlendeWoerterliste(Sprache::Deutsch);
    }
    Schluessel schluessel;
    BildeSchluessel(schluessel, "UMLAUTE", 'C');
    SichererLauf lauf(schluessel, Richtung::Verschluesseln);
    const std::string geheim = WandleStellvertreter(
        klar, [&](char* daten, std::size_t anzahl) { lauf.Wandle(daten, anzahl); });
    const Ergebnis ergebnis =
        Starte({.argumente = {"find-key", "--encoding", "windows-1252"}, .eingabe = geheim});
    // Read as Windows-1252, each two-byte letter takes two slots, so the key cannot be confirmed
    // and status 3 is expected.
    EXPECT_EQ(ergebnis.status, 3) << ergebnis.aus;
    EXPECT_TRUE(
        ergebnis.aus.ends_with(" Der Text sieht nach UTF-8 aus: --encoding utf-8 versuchen.\n"))
        << ergebnis.aus;
    // Without the option the text is read as the window opens it, and the key is found.
    const Ergebnis vorgabe = Starte({.argumente = {"find-key"}, .eingabe = geheim});
    EXPECT_EQ(vorgabe.status, 0) << vorgabe.fehler;
}

struct FalscherAufruf
{
    const char* name;
    std::vector<std::string> argumente;
    std::string meldung;
};

void PrintTo(const FalscherAufruf& fall, std::ostream* os)
{
    *os << fall.name;
}

class FindKeyArguments : public testing::TestWithParam<FalscherAufruf>
{
};

TEST_P(FindKeyArguments, ExitTwoWithOneGermanLine)
{
    const FalscherAufruf& fall = GetParam();
    // Standard input gets text, so the status 2 and the empty standard output can only come from
    // the arguments.
    const Ergebnis ergebnis = Starte({.argumente = fall.argumente, .eingabe = "Text"});
    EXPECT_EQ(ergebnis.status, 2);
    // The whole of standard error is compared: one line, prefixed with "velmora-cli: ".
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: " + fall.meldung + "\n");
    EXPECT_EQ(ergebnis.aus, "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, FindKeyArguments, testing::Values(
    FalscherAufruf{"unknown_option", {"find-key", "--key", "ABC"},
        "Unbekannte Option „--key“ (Hilfe mit find-key --help)"},
    FalscherAufruf{"unknown_language", {"find-key", "--language", "fr"},
        "Unbekannte Sprache „fr“: „de“ oder „en“ erwartet"},
    FalscherAufruf{"language_twice", {"find-key", "--language", "de", "--language=en"},
        "Option „--language“ mehrfach angegeben"},
    FalscherAufruf{"language_without_value", {"find-key", "--language"},
        "Option „--language“ braucht einen Wert"},
    FalscherAufruf{"language_empty", {"find-key", "--language="},
        "Option „--language“ hat einen leeren Wert (eine leere Variable?)"},
    FalscherAufruf{"unknown_encoding", {"find-key", "--encoding", "latin1"},
        "Unbekannte Kodierung „latin1“: „auto“, „windows-1252“ oder „utf-8“ erwartet"},
    FalscherAufruf{"decrypt_twice", {"find-key", "--decrypt", "--decrypt"},
        "Option „--decrypt“ mehrfach angegeben"},
    FalscherAufruf{"output_without_decrypt", {"find-key", "-", "klar.txt"},
        "AUSGABE „klar.txt“ nur mit --decrypt: ohne schreibt find-key nur den Bericht"},
    FalscherAufruf{"third_name", {"find-key", "--decrypt", "-", "-", "rest.txt"},
        "Überzähliges Argument „rest.txt“: höchstens EINGABE und AUSGABE"},
    FalscherAufruf{"empty_input", {"find-key", ""},
        "Leeres Argument als EINGABE (eine leere Variable?): für die Standardeingabe „-“ angeben"},
    FalscherAufruf{"empty_output", {"find-key", "--decrypt", "-", ""},
        "Leeres Argument als AUSGABE (eine leere Variable?): für die Standardausgabe „-“ angeben"},
    FalscherAufruf{"command_not_first", {"--simple", "find-key"},
        "Der Befehl „find-key“ muss das erste Argument sein"}
), test::Zeilenname());
// clang-format on

TEST(FindKeyHelp, GermanUsageOnStandardOutput)
{
    // Both spellings, placed after another option, must still print help and exit 0.
    for (const char* hilfe : {"--help", "-h"}) {
        const Ergebnis ergebnis = Starte({.argumente = {"find-key", "--language", "de", hilfe}});
        EXPECT_EQ(ergebnis.status, 0);
        EXPECT_EQ(ergebnis.fehler, "");
        EXPECT_EQ(ergebnis.aus.rfind("Aufruf: velmora-cli find-key [--language de|en]", 0), 0u)
            << ergebnis.aus;
        EXPECT_NE(ergebnis.aus.find("3 kein sicherer Schlüssel"), std::string::npos);
        EXPECT_NE(ergebnis.aus.find("nennt find-key seinen besten Vorschlag"), std::string::npos);
    }
    // The general help must also mention the find-key command.
    const Ergebnis allgemein = Starte({.argumente = {"--help"}});
    EXPECT_NE(allgemein.aus.find("velmora-cli find-key"), std::string::npos) << allgemein.aus;
}

TEST(FindKeyFiles, MissingInputIsAReadFailure)
{
    const TempOrdner ordner;
    const Ergebnis ergebnis =
        Starte({.argumente = {"find-key", "--decrypt", ordner / "fehlt.cry", ordner / "klar.txt"}});
    EXPECT_EQ(ergebnis.status, 1);
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: Eingabe „" + (ordner / "fehlt.cry") +
                                   "“ kann nicht geöffnet werden: Datei oder Verzeichnis nicht "
                                   "gefunden\n");
    EXPECT_TRUE(ordner.Eintraege().empty());
}

} // namespace
