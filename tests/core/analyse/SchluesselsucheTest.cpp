// The key search against the real cipher: text made from the installed word lists, keys
// from fixed seeds, and exact decryption with the key found as the only measure of success.
#include "Probetext.h"
#include "Zeilenname.h"

#include "core/analyse/Schluesselsuche.h"
#include "core/analyse/Woerterbuch.h"
#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

using namespace velmora;
using namespace velmora::analyse;
using velmora::test::FehlendeWoerterliste;
using velmora::test::Probetext;

namespace {

constexpr std::array<Sprache, 2> BeideSprachen{Sprache::Deutsch, Sprache::Englisch};

struct Schluesselpaar
{
    std::string wort;
    char buchstabe;
};

Schluesselpaar ZufallsSchluessel(int periode, std::uint32_t saat)
{
    std::mt19937 zufall(saat);
    Schluesselpaar s{std::string(static_cast<std::size_t>(periode - 1), 'A'), 'A'};
    for (char& c : s.wort) {
        c = static_cast<char>('A' + zufall() % 26);
    }
    s.buchstabe = static_cast<char>('A' + zufall() % 26);
    return s;
}

std::string Verschluessele(const std::string& klar, const Schluesselpaar& s)
{
    Schluessel schluessel;
    return VerschluesseleSicher(schluessel, klar, s.wort, s.buchstabe);
}

// The shifts found, turned into a key word under key letter "A", decrypt like every key
// that is equivalent to them.
std::string Entschluessele(const std::string& geheim, const Fund& fund)
{
    std::string wort;
    for (std::size_t i = 0; i + 1 < fund.Verschiebungen.size(); ++i) {
        wort += static_cast<char>('A' + fund.Verschiebungen[i]);
    }
    Schluessel schluessel;
    return EntschluesseleSicher(schluessel, geheim, wort, 'A');
}

struct Fall
{
    Sprache sprache;
    std::size_t laenge;
    int periode;
};

std::string NameDerZeile(const Fall& fall)
{
    return NameDerZeile(fall.sprache) + "_" + std::to_string(fall.laenge) + "_period" +
           std::to_string(fall.periode);
}

void PrintTo(const Fall& fall, std::ostream* os)
{
    *os << NameDerZeile(fall);
}

class KeyRecovery : public testing::TestWithParam<Fall>
{
};

// From 500 characters on, every key of every period comes back exactly.
TEST_P(KeyRecovery, FindsAKeyThatDecryptsTheWholeText)
{
    const Fall& fall = GetParam();
    const auto saat = static_cast<std::uint32_t>(fall.laenge * 100 + fall.periode);
    const std::string klar = Probetext(fall.sprache, fall.laenge, saat);
    if (klar.empty()) {
        GTEST_SKIP() << FehlendeWoerterliste(fall.sprache);
    }
    const Schluesselpaar schluessel = ZufallsSchluessel(fall.periode, saat);
    const std::string geheim = Verschluessele(klar, schluessel);

    const Fund fund = SucheSchluessel(geheim, BeideSprachen);

    EXPECT_EQ(fund.Ergebnis, Ausgang::Gefunden) << "certainty " << fund.Sicherheit;
    EXPECT_GE(fund.Sicherheit, Schwelle);
    EXPECT_EQ(Entschluessele(geheim, fund), klar)
        << "key word " << schluessel.wort << ", key letter " << schluessel.buchstabe;
    EXPECT_EQ(fund.Textsprache, fall.sprache);
}

std::vector<Fall> Faelle()
{
    std::vector<Fall> faelle;
    for (const Sprache sprache : BeideSprachen) {
        for (const std::size_t laenge : {500, 5000}) {
            for (int periode = KleinstePeriode; periode <= GroesstePeriode; ++periode) {
                faelle.push_back({sprache, laenge, periode});
            }
        }
    }
    return faelle;
}

INSTANTIATE_TEST_SUITE_P(Analyse, KeyRecovery, testing::ValuesIn(Faelle()), test::Zeilenname());

class ShortText : public testing::TestWithParam<Sprache>
{
};

// At 200 characters nine keys in ten come back, and a key reported is never wrong.
TEST_P(ShortText, NineInTenAtTwoHundredCharactersAndNoWrongReport)
{
    const Sprache sprache = GetParam();
    int richtig = 0;
    int versuche = 0;
    for (int periode = KleinstePeriode; periode <= GroesstePeriode; ++periode) {
        for (std::uint32_t n = 0; n < 5; ++n) {
            const std::uint32_t saat = 7000 + n * 16 + static_cast<std::uint32_t>(periode);
            const std::string klar = Probetext(sprache, 200, saat);
            if (klar.empty()) {
                GTEST_SKIP() << FehlendeWoerterliste(sprache);
            }
            const std::string geheim = Verschluessele(klar, ZufallsSchluessel(periode, saat));
            const Fund fund = SucheSchluessel(geheim, BeideSprachen);
            ++versuche;
            if (fund.Ergebnis == Ausgang::Gefunden) {
                EXPECT_EQ(Entschluessele(geheim, fund), klar)
                    << "reported as found but wrong: period " << periode << ", seed " << saat;
                ++richtig;
            }
        }
    }
    EXPECT_GE(richtig * 10, versuche * 9) << richtig << " of " << versuche;
}

// Upper and lower case share the shift: a text in capitals alone is found alike.
TEST_P(ShortText, CapitalsAloneAreFoundAlike)
{
    const Sprache sprache = GetParam();
    std::string klar = Probetext(sprache, 500, 99);
    if (klar.empty()) {
        GTEST_SKIP() << FehlendeWoerterliste(sprache);
    }
    for (char& c : klar) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    const std::string geheim = Verschluessele(klar, {"KAPITAL", 'X'});
    const Fund fund = SucheSchluessel(geheim, BeideSprachen);
    EXPECT_EQ(fund.Ergebnis, Ausgang::Gefunden);
    EXPECT_EQ(Entschluessele(geheim, fund), klar);
}

// A text that was never encrypted needs no shift: the search says so, it does not invent one.
TEST_P(ShortText, PlainTextGivesShiftZeroEverywhere)
{
    const Sprache sprache = GetParam();
    const std::string klar = Probetext(sprache, 500, 5);
    if (klar.empty()) {
        GTEST_SKIP() << FehlendeWoerterliste(sprache);
    }
    const Fund fund = SucheSchluessel(klar, BeideSprachen);
    EXPECT_EQ(fund.Ergebnis, Ausgang::Gefunden);
    for (const int s : fund.Verschiebungen) {
        EXPECT_EQ(s, 0);
    }
}

// Another cipher shifts the last slot of a period as well; its best Velmora key would decrypt
// all but every (L + 1)-th letter and must not be reported.
TEST_P(ShortText, TextOfTheSimpleCipherHasNoKey)
{
    const Sprache sprache = GetParam();
    for (const std::size_t laenge : {500, 5000}) {
        const std::string klar = Probetext(sprache, laenge, 11);
        if (klar.empty()) {
            GTEST_SKIP() << FehlendeWoerterliste(sprache);
        }
        const Fund fund = SucheSchluessel(VerschluesseleEinfach(klar), BeideSprachen);
        EXPECT_NE(fund.Ergebnis, Ausgang::Gefunden) << laenge << " characters";
    }
}

// With the language given, the search looks only there; a German text still yields its key
// under the German model alone.
TEST_P(ShortText, OneLanguageGiven)
{
    const Sprache sprache = GetParam();
    const std::string klar = Probetext(sprache, 500, 21);
    if (klar.empty()) {
        GTEST_SKIP() << FehlendeWoerterliste(sprache);
    }
    const std::string geheim = Verschluessele(klar, {"SPRACHE", 'D'});
    const std::array<Sprache, 1> nur{sprache};
    const Fund fund = SucheSchluessel(geheim, nur);
    EXPECT_EQ(fund.Ergebnis, Ausgang::Gefunden);
    EXPECT_EQ(fund.Textsprache, sprache);
    EXPECT_EQ(Entschluessele(geheim, fund), klar);
}

INSTANTIATE_TEST_SUITE_P(Analyse, ShortText, testing::ValuesIn(BeideSprachen), test::Zeilenname());

// The installed word lists of both languages, read once.
const Wortschatz& InstallierteWoerter()
{
    static const Wortschatz woerter = [] {
        std::vector<std::string> listen = Woerterlisten(Sprache::Deutsch);
        const auto englisch = Woerterlisten(Sprache::Englisch);
        listen.insert(listen.end(), englisch.begin(), englisch.end());
        return Wortschatz::Lies(listen);
    }();
    return woerter;
}

Wortquelle Woerter()
{
    return [] {
        return &InstallierteWoerter();
    };
}

class WordKey : public testing::TestWithParam<Sprache>
{
};

// People choose words: at 80 characters, where the shifts of a key of nine or ten letters
// are not yet sure, a key word from the word list comes back, and a key reported is never
// wrong.
TEST_P(WordKey, ComesBackFromEightyCharacters)
{
    const Sprache sprache = GetParam();
    const std::array<Schluesselpaar, 5> schluessel =
        sprache == Sprache::Deutsch ? std::array<Schluesselpaar, 5>{{{"GARTENHAUS", 'K'},
                                                                     {"SOMMERZEIT", 'A'},
                                                                     {"WASSERGLAS", 'T'},
                                                                     {"DACHBODEN", 'C'},
                                                                     {"KIRCHTURM", 'Q'}}}
                                    : std::array<Schluesselpaar, 5>{{{"WINDOWPANE", 'B'},
                                                                     {"GARDENERS", 'A'},
                                                                     {"SUMMERTIME", 'M'},
                                                                     {"WATERFALLS", 'Z'},
                                                                     {"WINDOWSILL", 'E'}}};
    int mitWoertern = 0;
    int ohneWoerter = 0;
    for (std::size_t i = 0; i < schluessel.size(); ++i) {
        const auto saat = static_cast<std::uint32_t>(300 + i);
        const std::string klar = Probetext(sprache, 80, saat);
        if (klar.empty() || InstallierteWoerter().Woerter(schluessel[i].wort.size()) == 0) {
            GTEST_SKIP() << FehlendeWoerterliste(sprache);
        }
        const std::string geheim = Verschluessele(klar, schluessel[i]);
        for (const bool woerter : {true, false}) {
            const Fund fund =
                SucheSchluessel(geheim, BeideSprachen, woerter ? Woerter() : Wortquelle{});
            if (fund.Ergebnis != Ausgang::Gefunden) {
                continue;
            }
            EXPECT_EQ(Entschluessele(geheim, fund), klar)
                << "reported as found but wrong: " << schluessel[i].wort;
            ++(woerter ? mitWoertern : ohneWoerter);
        }
    }
    EXPECT_GE(mitWoertern, 4) << "of 5";
    EXPECT_GT(mitWoertern, ohneWoerter);
}

INSTANTIATE_TEST_SUITE_P(Analyse, WordKey, testing::ValuesIn(BeideSprachen), test::Zeilenname());

struct KurzerSatz
{
    const char* name;
    const char* klar;
    Schluesselpaar schluessel;
};

void PrintTo(const KurzerSatz& fall, std::ostream* os)
{
    *os << fall.name;
}

class ShortSentence : public testing::TestWithParam<KurzerSatz>
{
};

// One line of prose and a key word of nine or ten letters: too few letters a slot for the
// shifts alone, enough once the key is taken as a word.
TEST_P(ShortSentence, WordKeyComesBackWhereTheShiftsAloneAreUnsure)
{
    const KurzerSatz& fall = GetParam();
    if (InstallierteWoerter().Woerter(fall.schluessel.wort.size()) == 0) {
        GTEST_SKIP() << "no word list installed";
    }
    const std::string klar = fall.klar;
    const std::string geheim = Verschluessele(klar, fall.schluessel);
    const Fund mit = SucheSchluessel(geheim, BeideSprachen, Woerter());
    EXPECT_EQ(mit.Ergebnis, Ausgang::Gefunden) << "certainty " << mit.Sicherheit;
    EXPECT_EQ(Entschluessele(geheim, mit), klar);
    const Fund ohne = SucheSchluessel(geheim, BeideSprachen);
    EXPECT_NE(ohne.Ergebnis, Ausgang::Gefunden) << "certainty " << ohne.Sicherheit;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Analyse, ShortSentence, testing::Values(
    KurzerSatz{"de", "Am Abend gingen wir am Fluss entlang.", {"LEUCHTTURM", 'K'}},
    KurzerSatz{"en", "In the evening we walked by the river.", {"LIGHTHOUSE", 'R'}},
    // Three letters in the last slot: the key word, not they, says that the last slot is ours
    // and not the start of another cipher's longer key.
    KurzerSatz{"de_last_slot", "Mein Bruder hat sich endlich ein neues Fahrrad gekauft, rot.",
               {"DURCHSTEHT", 'H'}}
), test::Zeilenname());
// clang-format on

class ProseWithCommands : public testing::TestWithParam<KurzerSatz>
{
};

// A line of prose around a command no language model knows: the command must not make the
// whole text look like random letters, for the prose around it decrypts as prose only under
// the right key.
TEST_P(ProseWithCommands, KeyComesBackDespiteTheCommand)
{
    const KurzerSatz& fall = GetParam();
    const std::string klar = fall.klar;
    const std::string geheim = Verschluessele(klar, fall.schluessel);
    const Fund fund = SucheSchluessel(geheim, BeideSprachen, Woerter());
    EXPECT_EQ(fund.Ergebnis, Ausgang::Gefunden) << "certainty " << fund.Sicherheit;
    EXPECT_EQ(Entschluessele(geheim, fund), klar);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Analyse, ProseWithCommands, testing::Values(
    KurzerSatz{"de", "Mit xz -dcf a.txt b.txt.xz > abcd.txt werden beide Dateien entpackt und "
                     "hintereinander geschrieben.", {"QWERTZUIOP", 'A'}},
    KurzerSatz{"en", "Run tar cf - src | xz -9e > src.tar.xz to pack the folder, then copy the "
                     "archive to the backup disk.", {"BRIEFMARKE", 'Q'}}
), test::Zeilenname());
// clang-format on

struct OhneSchluessel
{
    const char* name;
    std::string text;
    // Without a letter there is nothing to find; otherwise the search may also call it unsure.
    bool ohneBuchstaben;
};

void PrintTo(const OhneSchluessel& fall, std::ostream* os)
{
    *os << fall.name;
}

std::string Zufallsbytes(std::size_t laenge, std::uint32_t saat)
{
    std::mt19937 zufall(saat);
    std::string text(laenge, '\0');
    for (char& c : text) {
        c = static_cast<char>(zufall() & 0xFF);
    }
    return text;
}

std::string Zufallsbuchstaben(std::size_t laenge, std::uint32_t saat)
{
    std::mt19937 zufall(saat);
    std::string text(laenge, '\0');
    for (char& c : text) {
        c = static_cast<char>('a' + zufall() % 26);
    }
    return text;
}

class NoConfidentKey : public testing::TestWithParam<OhneSchluessel>
{
};

// With the word lists as well: a word that happens to fit a little is no evidence.
TEST_P(NoConfidentKey, IsNotReportedAsFound)
{
    const OhneSchluessel& fall = GetParam();
    for (const bool woerter : {false, true}) {
        const Fund fund =
            SucheSchluessel(fall.text, BeideSprachen, woerter ? Woerter() : Wortquelle{});
        EXPECT_NE(fund.Ergebnis, Ausgang::Gefunden)
            << "certainty " << fund.Sicherheit << (woerter ? " with" : " without") << " words";
        if (fall.ohneBuchstaben) {
            EXPECT_EQ(fund.Ergebnis, Ausgang::ZuKurz);
            EXPECT_EQ(fund.Buchstaben, 0u);
        } else {
            EXPECT_LT(fund.Sicherheit, Schwelle);
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Analyse, NoConfidentKey, testing::Values(
    OhneSchluessel{"empty", "", true},
    OhneSchluessel{"digits_and_blanks_only", "\xA6\xA8\xAF 2024, \xB6\xB8\r\n", true},
    OhneSchluessel{"one_word", Verschluessele("Hallo", {"GEHEIM", 'K'}), false},
    OhneSchluessel{"a_short_line", Verschluessele("Treffen am Tor um acht.", {"GEHEIM", 'K'}), false},
    OhneSchluessel{"random_bytes_200", Zufallsbytes(200, 1), false},
    OhneSchluessel{"random_bytes_2000", Zufallsbytes(2000, 2), false},
    OhneSchluessel{"random_bytes_32k", Zufallsbytes(32768, 3), false},
    OhneSchluessel{"random_letters_500", Zufallsbuchstaben(500, 4), false},
    OhneSchluessel{"random_letters_5000", Zufallsbuchstaben(5000, 5), false}
), test::Zeilenname());
// clang-format on

// A usage text whose letters were drawn at random: its columns are padded with runs of blanks,
// which prose under the runs of four predicts far better than a model of random text that sees
// only the symbol before. Before the random text was weighed as deep, two of these twenty
// were reported as found.
TEST(ForeignText, RandomLettersInPaddedColumnsHaveNoKey)
{
    const std::string vorlage = "Usage: sorter [OPTION]... [FILE]...\n"
                                "Sort the lines of each FILE and write them to standard output.\n\n"
                                "  -b, --ignore-blanks        skip blanks at the start of a line\n"
                                "  -f, --fold                 treat small letters as capitals\n"
                                "  -n, --numeric              compare by the value of a number\n"
                                "  -r, --reverse              print the largest line first\n"
                                "  -u, --unique               drop lines seen before\n"
                                "  -o, --output=FILE          write the result into FILE\n"
                                "      --help                 show this help and leave\n"
                                "      --version              show the version and leave\n";
    for (std::uint32_t saat = 81; saat <= 100; ++saat) {
        std::mt19937 zufall(saat);
        std::string text = vorlage;
        for (char& c : text) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>('a' + zufall() % 26);
            } else if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>('A' + zufall() % 26);
            }
        }
        const Fund fund = SucheSchluessel(text, BeideSprachen, Wortquelle{});
        EXPECT_NE(fund.Ergebnis, Ausgang::Gefunden)
            << "seed " << saat << ", certainty " << fund.Sicherheit;
    }
}

} // namespace
