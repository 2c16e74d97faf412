// velmora-cli --in-place: a file replaced by its own result through the program's writer.
#include "Fixtur.h"
#include "Prozess.h"
#include "Zeilenname.h"

#include "FatAbbild.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace velmora::test;

struct AnOrtFall
{
    const char* name;
    std::vector<std::string> optionen; // before the file's name
    Chiffre chiffre;
    bool entschluesseln;
};

void PrintTo(const AnOrtFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class InPlace : public testing::TestWithParam<AnOrtFall>
{
protected:
    const std::string Klar = "Treffpunkt 7 Uhr, Gleis 3.\r\n";
    TempOrdner ordner;
};

// The file holds the result, keeps its mode, and nothing else is left beside it; a hard link
// and a symbolic link see the new bytes too.
TEST_P(InPlace, ReplacesTheFileWithItsResult)
{
    const auto& fall = GetParam();
    const std::string vorher = fall.entschluesseln ? fall.chiffre.Ver(Klar) : Klar;
    const std::string nachher = fall.entschluesseln ? Klar : fall.chiffre.Ver(Klar);
    const std::string pfad = ordner / "brief.txt";
    LegeAn(pfad, vorher);
    ASSERT_EQ(::chmod(pfad.c_str(), 0640), 0);
    ASSERT_EQ(::link(pfad.c_str(), (ordner / "zweiter.txt").c_str()), 0);
    ASSERT_EQ(::symlink("brief.txt", (ordner / "verweis.txt").c_str()), 0);

    std::vector<std::string> argumente =
        fall.chiffre.Argumente(fall.entschluesseln ? "decrypt" : "encrypt");
    argumente.insert(argumente.end(), fall.optionen.begin(), fall.optionen.end());
    argumente.push_back(ordner / "verweis.txt");
    const Ergebnis ergebnis = Starte({.argumente = argumente});

    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_EQ(ergebnis.aus, "");
    EXPECT_EQ(Inhalt(pfad), nachher);
    EXPECT_EQ(Inhalt(ordner / "zweiter.txt"), nachher);
    EXPECT_TRUE(S_ISLNK(Rechte(ordner / "verweis.txt")));
    EXPECT_EQ(Rechte(pfad) & 07777, 0640u);
    EXPECT_EQ(ordner.Eintraege(),
              (std::vector<std::string>{"brief.txt", "verweis.txt", "zweiter.txt"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, InPlace, testing::Values(
    AnOrtFall{"encrypt_long_option", {"--in-place"}, {"secure", "GEHEIM", 'K'}, false},
    AnOrtFall{"decrypt_short_option", {"-i"}, {"secure", "GEHEIM", 'K'}, true},
    AnOrtFall{"simple_option_first", {"-i", "--"}, {"simple", "", 'A'}, false}
), Zeilenname());
// clang-format on

TEST(InPlaceRefused, OnlyARegularFileIsReplaced)
{
    TempOrdner ordner;
    const std::string fifo = ordner / "rohr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A writer holds the FIFO open so that opening it for reading does not wait.
    const Ergebnis ergebnis = Starte(
        {.argumente = {fifo}, .skript = "exec 3<>\"$1\"; \"$CLI\" encrypt --simple -i \"$1\""});
    EXPECT_EQ(ergebnis.status, 2);
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: Eingabe „" + fifo +
                                   "“ ist keine reguläre Datei: --in-place ersetzt nur Dateien\n");
    EXPECT_TRUE(S_ISFIFO(Rechte(fifo)));
}

// A USB stick: FAT keeps no mode to give the new file.
TEST(InPlaceOnFat, ReplacesTheFileOnAFatStick)
{
    FatAbbild fat;
    if (!fat.Grund().empty()) {
        GTEST_SKIP() << fat.Grund();
    }
    const std::string klar = "Treffpunkt 7 Uhr\r\n";
    LegeAn(fat / "brief.txt", klar);
    const Ergebnis ergebnis = Starte({.argumente = Verschluessele({"-i", fat / "brief.txt"})});
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_EQ(Inhalt(fat / "brief.txt"), Erwartet(klar));
    std::vector<std::string> namen;
    for (const auto& eintrag : std::filesystem::directory_iterator(fat.Wurzel())) {
        namen.push_back(eintrag.path().filename().string());
    }
    EXPECT_EQ(namen, std::vector<std::string>{"brief.txt"});
}
