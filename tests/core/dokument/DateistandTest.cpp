// Whether a file is still the one a program last read or wrote: what counts as a change by
// someone else, and what does not.
#include "core/dokument/Dateistand.h"
#include "core/dokument/Dateiersatz.h"

#include "FatAbbild.h"
#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace velmora {
namespace {

void LegeAn(const std::string& pfad, const std::string& inhalt)
{
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << inhalt;
}

timespec Mtime(const std::string& pfad)
{
    struct stat info
    {
    };
    EXPECT_EQ(::stat(pfad.c_str(), &info), 0);
    return info.st_mtim;
}

void SetzeMtime(const std::string& pfad, timespec zeit)
{
    const timespec zeiten[2] = {{0, UTIME_OMIT}, zeit};
    ASSERT_EQ(::utimensat(AT_FDCWD, pfad.c_str(), zeiten, 0), 0);
}

struct Aenderung
{
    const char* name;
    std::function<void(const std::string& pfad)> tu;
    bool gleich; // still the file that was read
};

class FileState : public testing::TestWithParam<Aenderung>
{
protected:
    void SetUp() override
    {
        char muster[] = "/tmp/velmora-stand-XXXXXX";
        ASSERT_NE(::mkdtemp(muster), nullptr);
        m_Ordner = muster;
    }
    void TearDown() override
    {
        [[maybe_unused]] const int r = std::system(("rm -rf '" + m_Ordner + "'").c_str());
    }
    std::string m_Ordner;
};

TEST_P(FileState, ComparesAsItShould)
{
    const std::string pfad = m_Ordner + "/brief.txt";
    LegeAn(pfad, "Treffpunkt 7 Uhr\r\n");
    // An old time, as a file has that was not written just now.
    SetzeMtime(pfad, {1600000000, 123456789});
    const auto vorher = LiesDateistand(pfad);
    ASSERT_TRUE(vorher);
    GetParam().tu(pfad);
    const auto jetzt = LiesDateistand(pfad);
    ASSERT_TRUE(jetzt);
    EXPECT_EQ(*jetzt == *vorher, GetParam().gleich);
    EXPECT_EQ(*vorher == *jetzt, GetParam().gleich);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dokument, FileState, testing::Values(
    Aenderung{"unchanged", [](const std::string&) {}, true},
    Aenderung{"onlyTheModeChanged",
              [](const std::string& p) { ASSERT_EQ(::chmod(p.c_str(), 0600), 0); }, true},
    Aenderung{"aHardLinkAdded",
              [](const std::string& p) { ASSERT_EQ(::link(p.c_str(), (p + ".b").c_str()), 0); },
              true},
    Aenderung{"onlyTouched",
              [](const std::string& p) { SetzeMtime(p, {1600000001, 123456789}); }, false},
    Aenderung{"rewrittenAndTheOldTimePutBack", [](const std::string& p) {
                  const timespec alt = Mtime(p);
                  LegeAn(p, "Treffpunkt 9 Uhr\r\n");
                  SetzeMtime(p, alt); // touch -d
              }, false},
    Aenderung{"rewrittenAsItWas", [](const std::string& p) {
                  const timespec alt = Mtime(p);
                  LegeAn(p, "Treffpunkt 7 Uhr\r\n");
                  SetzeMtime(p, alt);
              }, true},
    Aenderung{"replacedByAFileOfTheSameSizeAndTime", [](const std::string& p) {
                  LegeAn(p + ".neu", "Treffpunkt 8 Uhr\r\n");
                  SetzeMtime(p + ".neu", Mtime(p));
                  ASSERT_EQ(::rename((p + ".neu").c_str(), p.c_str()), 0);
              }, false},
    Aenderung{"appended", [](const std::string& p) {
                  const timespec alt = Mtime(p);
                  std::ofstream(p, std::ios::binary | std::ios::app) << "mehr";
                  SetzeMtime(p, alt);
              }, false}
), test::Zeilenname());
// clang-format on

// FAT keeps times to 2 s and a FUSE driver may number a file anew once the kernel forgot it:
// neither is a change.
TEST(FileStateCoarse, NumbersAndFractionsOfTwoSecondsDoNotCount)
{
    Dateistand gelesen{1, 9, 6, {1600000000, 0}, {1600000000, 0}, true, 42};
    Dateistand spaeter = gelesen;
    spaeter.Inode = 13;
    spaeter.Geaendert = {1600000001, 500000000};
    EXPECT_TRUE(gelesen == spaeter);
    spaeter.Geaendert = {1600000002, 0};
    EXPECT_FALSE(gelesen == spaeter);
    spaeter = gelesen;
    spaeter.Groesse = 7;
    EXPECT_FALSE(gelesen == spaeter);

    // A file system with fine times and fixed numbers is held to them.
    gelesen.Grob = false;
    spaeter = gelesen;
    spaeter.Inode = 13;
    EXPECT_FALSE(gelesen == spaeter);
}

TEST(FileStateCoarse, AFileSavedOnFatStaysItself)
{
    test::FatAbbild fat;
    if (!fat.Grund().empty()) {
        GTEST_SKIP() << fat.Grund();
    }
    const std::string pfad = fat / "brief.txt";
    SchreibeBytes(pfad, "Treffpunkt 7 Uhr\r\n");
    const auto gespeichert = LiesDateistand(pfad);
    ASSERT_TRUE(gespeichert);
    EXPECT_TRUE(gespeichert->Grob);
    SchreibeBytes(fat / "andere.txt", "noch eine Datei");
    // Once the kernel forgets the file, the driver numbers it anew.
    ::sync();
    if (std::FILE* caches = std::fopen("/proc/sys/vm/drop_caches", "w")) {
        std::fputs("2", caches);
        std::fclose(caches);
    }
    const auto spaeter = LiesDateistand(pfad);
    ASSERT_TRUE(spaeter);
    EXPECT_TRUE(*spaeter == *gespeichert);

    SchreibeBytes(pfad, "Treffpunkt 8 Uhr, Gleis 2\r\n");
    EXPECT_FALSE(*LiesDateistand(pfad) == *gespeichert);
}

} // namespace
} // namespace velmora
