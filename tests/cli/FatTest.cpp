// velmora-cli writing onto a FAT file system, as on a USB stick or an SD card: FAT keeps no
// owner or mode, and its driver refuses to set them.
#include "Fixtur.h"
#include "Prozess.h"
#include "Zeilenname.h"

#include "FatAbbild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace velmora::test;

struct FatFall
{
    const char* name;
    std::optional<std::string> vorher; // the output before; none: a new file
};

void PrintTo(const FatFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class OutputOnFat : public testing::TestWithParam<FatFall>
{
};

TEST_P(OutputOnFat, WritesTheBytesAndLeavesNothingElse)
{
    FatAbbild fat;
    if (!fat.Grund().empty()) {
        GTEST_SKIP() << fat.Grund();
    }
    const std::string klar(70000, 'x');
    LegeAn(fat / "ein.txt", klar + "Treffpunkt 7 Uhr\r\n");
    if (GetParam().vorher) {
        LegeAn(fat / "aus.cry", *GetParam().vorher);
    }
    const Ergebnis ergebnis =
        Starte({.argumente = Verschluessele({fat / "ein.txt", fat / "aus.cry"})});
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_EQ(ergebnis.fehler, "");
    EXPECT_EQ(Inhalt(fat / "aus.cry"), Erwartet(klar + "Treffpunkt 7 Uhr\r\n"));
    std::vector<std::string> namen;
    for (const auto& eintrag : std::filesystem::directory_iterator(fat.Wurzel())) {
        namen.push_back(eintrag.path().filename().string());
    }
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, (std::vector<std::string>{"aus.cry", "ein.txt"}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, OutputOnFat, testing::Values(
    FatFall{"new_file", std::nullopt},
    FatFall{"overwrite_shorter", std::string("alt\r\n")},
    FatFall{"overwrite_longer", std::string(200000, 'a')}
), Zeilenname());
// clang-format on
