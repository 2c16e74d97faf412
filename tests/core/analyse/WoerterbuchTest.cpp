// The key word reported for a key found: any key letter works, the word list decides which
// one a person typed.
#include "core/analyse/Woerterbuch.h"
#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace velmora::analyse;
namespace fs = std::filesystem;

namespace {

// The shifts a key word and key letter give, the last slot's 0 included.
std::vector<int> Verschiebungen(const std::string& wort, char buchstabe)
{
    std::vector<int> s;
    for (const char c : wort) {
        s.push_back((c - buchstabe + 26) % 26);
    }
    s.push_back(0);
    return s;
}

class Listenordner
{
public:
    Listenordner()
    {
        std::string muster = (fs::temp_directory_path() / "velmora-woerter-XXXXXX").string();
        m_Pfad = ::mkdtemp(muster.data());
    }
    ~Listenordner() { fs::remove_all(m_Pfad); }
    Listenordner(const Listenordner&) = delete;
    Listenordner& operator=(const Listenordner&) = delete;

    std::string Liste(const std::string& name, const std::string& inhalt) const
    {
        const std::string pfad = (m_Pfad / name).string();
        std::ofstream(pfad, std::ios::binary) << inhalt;
        return pfad;
    }
    std::string Fehlt() const { return (m_Pfad / "fehlt").string(); }

private:
    fs::path m_Pfad;
};

struct Wahl
{
    const char* name;
    std::string wort; // the key that encrypted
    char buchstabe;
    std::vector<std::string> listen; // contents; "" stands for a list that is not there
    std::string erwartetWort;
    char erwartetBuchstabe;
    bool ausWoerterbuch;
};

void PrintTo(const Wahl& fall, std::ostream* os)
{
    *os << fall.name;
}

class KeyWordChoice : public testing::TestWithParam<Wahl>
{
};

TEST_P(KeyWordChoice, PicksTheKeyAPersonTyped)
{
    const Wahl& fall = GetParam();
    const Listenordner ordner;
    std::vector<std::string> listen;
    for (std::size_t i = 0; i < fall.listen.size(); ++i) {
        listen.push_back(fall.listen[i].empty()
                             ? ordner.Fehlt()
                             : ordner.Liste("liste" + std::to_string(i), fall.listen[i]));
    }
    const Schluesselwahl wahl =
        WaehleSchluesselwort(Verschiebungen(fall.wort, fall.buchstabe), Sprache::Englisch, listen);
    EXPECT_EQ(wahl.Schluesselwort, fall.erwartetWort);
    EXPECT_EQ(wahl.Buchstabe, fall.erwartetBuchstabe);
    EXPECT_EQ(wahl.AusWoerterbuch, fall.ausWoerterbuch);
}

// GEHEIM under K is WUXUYC under A; HOUSE under C is SZFDP under N.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Analyse, KeyWordChoice, testing::Values(
    Wahl{"word_in_the_list", "GEHEIM", 'K', {"haus\ngeheim\ntor\n"}, "GEHEIM", 'K', true},
    Wahl{"case_and_crlf_of_the_list", "GEHEIM", 'K', {"Haus\r\nGeHeIm\r\n"}, "GEHEIM", 'K', true},
    Wahl{"last_line_without_break", "GEHEIM", 'K', {"haus\ngeheim"}, "GEHEIM", 'K', true},
    Wahl{"no_word_gives_letter_a", "XQZRT", 'M', {"haus\ngeheim\n"}, "LENFH", 'A', false},
    Wahl{"no_list_gives_letter_a", "GEHEIM", 'K', {}, "WUXUYC", 'A', false},
    Wahl{"a_longer_word_is_no_match", "GEHEIM", 'K', {"geheimnis\n"}, "WUXUYC", 'A', false},
    Wahl{"preset_letter_a_wins", "GEHEIM", 'K', {"geheim\nwuxuyc\n"}, "WUXUYC", 'A', true},
    Wahl{"the_more_wordlike_wins", "SZFDP", 'N', {"szfdp\nhouse\n"}, "HOUSE", 'C', true},
    Wahl{"the_first_list_with_a_word_wins", "HOUSE", 'C', {"szfdp\n", "house\n"}, "SZFDP", 'N', true},
    Wahl{"a_missing_list_is_passed_over", "GEHEIM", 'K', {"", "geheim\n"}, "GEHEIM", 'K', true}
), velmora::test::Zeilenname());
// clang-format on

// The lists Debian installs, where they are: the program finds them at run time.
TEST(KeyWordChoice, InstalledWordLists)
{
    struct Fall
    {
        Sprache sprache;
        const char* paket;
        std::string wort;
        char buchstabe;
    };
    for (const Fall& fall : {Fall{Sprache::Deutsch, "wngerman", "SCHATZ", 'R'},
                             Fall{Sprache::Englisch, "wamerican", "TREASURE", 'G'}}) {
        const std::vector<std::string> listen = Woerterlisten(fall.sprache);
        if (!fs::exists(listen.front())) {
            GTEST_SKIP() << listen.front() << " is not installed (Debian package " << fall.paket
                         << ")";
        }
        const Schluesselwahl wahl =
            WaehleSchluesselwort(Verschiebungen(fall.wort, fall.buchstabe), fall.sprache, listen);
        EXPECT_EQ(wahl.Schluesselwort, fall.wort);
        EXPECT_EQ(wahl.Buchstabe, fall.buchstabe);
        EXPECT_TRUE(wahl.AusWoerterbuch);
    }
}

} // namespace

namespace {

std::vector<int> Buchstaben(const std::string& wort, char buchstabe)
{
    std::vector<int> s = Verschiebungen(wort, buchstabe);
    s.pop_back();
    return s;
}

// The words the search weighs as key words: what a key field takes, each word once, and every
// key letter of a word giving the same distances between its letters.
TEST(KeyWordStock, CountsEveryWordOnceUnderEveryKeyLetter)
{
    const Listenordner ordner;
    const std::vector<std::string> listen{
        ordner.Liste("eins", "Haus\nhaus\nIBVT\nMaus\nStra\xC3\x9F"
                             "e\nzu-weit\nAbcdefghijk\r\nab\n"),
        ordner.Liste("zwei", "HAUS\nBaum\r\nWasserhahn\nWASSERHAHN\n"), ordner.Fehlt()};
    const Wortschatz w = Wortschatz::Lies(listen);

    // HAUS and IBVT have the same distances; MAUS and BAUM others; "Straße", "zu-weit" and
    // the eleven letters are no key words, ten are.
    EXPECT_EQ(w.Woerter(4), 4u);
    EXPECT_EQ(w.Woerter(2), 1u);
    EXPECT_EQ(w.Woerter(10), 1u); // the longest key word, in two spellings of case
    EXPECT_EQ(w.MusterDerLaenge(4).size(), 3u);
    for (const char buchstabe : {'A', 'C', 'Z'}) {
        EXPECT_EQ(w.WoerterFuer(Buchstaben("HAUS", buchstabe)), 2) << buchstabe;
        EXPECT_EQ(w.WoerterFuer(Buchstaben("MAUS", buchstabe)), 1) << buchstabe;
        EXPECT_EQ(w.WoerterFuer(Buchstaben("BAUM", buchstabe)), 1) << buchstabe;
        EXPECT_EQ(w.WoerterFuer(Buchstaben("HAUT", buchstabe)), 0) << buchstabe;
        EXPECT_EQ(w.WoerterFuer(Buchstaben("HAU", buchstabe)), 0) << buchstabe;
        EXPECT_EQ(w.WoerterFuer(Buchstaben("WASSERHAHN", buchstabe)), 1) << buchstabe;
    }
    int muster = 0;
    for (const Wortschatz::Muster& m : w.MusterDerLaenge(4)) {
        EXPECT_EQ(m.abstand[0], 0);
        muster += m.woerter;
    }
    EXPECT_EQ(muster, 4);
}

TEST(KeyWordStock, NoListsNoWords)
{
    const Listenordner ordner;
    const std::vector<std::string> listen{ordner.Fehlt(), ordner.Liste("leer", "")};
    const Wortschatz w = Wortschatz::Lies(listen);
    for (std::size_t l = 1; l <= velmora::MaxSchluesselwort; ++l) {
        EXPECT_EQ(w.Woerter(l), 0u);
        EXPECT_TRUE(w.MusterDerLaenge(l).empty());
    }
    EXPECT_EQ(w.WoerterFuer(Buchstaben("HAUS", 'A')), 0);
}

} // namespace
