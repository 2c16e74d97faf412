#include "Fixtur.h"
#include "Prozess.h"
#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora::test;

namespace {

struct stat Info(const std::string& pfad)
{
    struct stat info
    {
    };
    EXPECT_EQ(::stat(pfad.c_str(), &info), 0) << pfad;
    return info;
}

} // namespace

// A folder that the caller shares through a group with other users, holding a file of another
// user in that group (fremd.cry) and one of the caller's in a group the caller is not in
// (fremde-gruppe.cry). tests/als-nobody.sh --geteilt prepares it for the run as an
// unprivileged user and names it in VELMORA_GETEILT; root builds its own.
class SharedFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* vorbereitet = std::getenv("VELMORA_GETEILT"); vorbereitet && *vorbereitet) {
            m_Pfad = vorbereitet;
        } else if (::geteuid() != 0) {
            GTEST_SKIP() << "needs the folder that tests/als-nobody.sh --geteilt prepares";
        } else {
            m_Pfad = m_Eigener.Pfad();
            ASSERT_EQ(::chown(m_Pfad.c_str(), 0, 4242), 0);
            LegeAn(*this / "fremd.cry", "");
            ASSERT_EQ(::chown((*this / "fremd.cry").c_str(), 4243, 4242), 0);
            ASSERT_EQ(::chmod((*this / "fremd.cry").c_str(), 0660), 0);
            LegeAn(*this / "fremde-gruppe.cry", "");
            ASSERT_EQ(::chown((*this / "fremde-gruppe.cry").c_str(), 65534, 4244), 0);
            ASSERT_EQ(::chmod((*this / "fremde-gruppe.cry").c_str(), 0640), 0);
        }
        LegeAn(m_Eingabe / "ein.txt", Klar);
    }

    void TearDown() override
    {
        for (const char* name : {"eigen.cry", "verknuepft.cry", "zweiter-name.cry"}) {
            ::unlink((*this / name).c_str());
        }
    }

    std::string operator/(const std::string& name) const { return m_Pfad + "/" + name; }

    const std::string Klar = "Treffpunkt 7 Uhr, Gleis 3.\r\n";
    TempOrdner m_Eingabe;
    TempOrdner m_Eigener;
    std::string m_Pfad;
};

struct EigentumsFall
{
    const char* name;
    const char* datei;
    // Made by the test: own file in the folder's group, or one with a second name.
    enum { Vorbereitet, EigeneInDerGruppe, ZweiterName } art;
};

void PrintTo(const EigentumsFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class SavedFile : public SharedFolder, public testing::WithParamInterface<EigentumsFall>
{
};

TEST_P(SavedFile, KeepsOwnerGroupModeAndOtherNames)
{
    const auto& fall = GetParam();
    const std::string datei = *this / fall.datei;
    if (fall.art != EigentumsFall::Vorbereitet) {
        LegeAn(datei, "");
        ASSERT_EQ(::chown(datei.c_str(), static_cast<uid_t>(-1), Info(m_Pfad).st_gid), 0);
        ASSERT_EQ(::chmod(datei.c_str(), 0660), 0);
    }
    if (fall.art == EigentumsFall::ZweiterName) {
        ASSERT_EQ(::link(datei.c_str(), (*this / "zweiter-name.cry").c_str()), 0);
    }
    LegeAn(datei, Alt);
    const struct stat vorher = Info(datei);

    const Ergebnis ergebnis = Starte({.argumente = Verschluessele({m_Eingabe / "ein.txt", datei})});
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_EQ(ergebnis.fehler, "");
    EXPECT_EQ(Inhalt(datei), Erwartet(Klar));
    const struct stat nachher = Info(datei);
    EXPECT_EQ(nachher.st_uid, vorher.st_uid);
    EXPECT_EQ(nachher.st_gid, vorher.st_gid);
    EXPECT_EQ(nachher.st_mode, vorher.st_mode);
    EXPECT_EQ(nachher.st_nlink, vorher.st_nlink);
    if (fall.art == EigentumsFall::ZweiterName) {
        EXPECT_EQ(Inhalt(*this / "zweiter-name.cry"), Erwartet(Klar));
    }
    for (const auto& e : std::filesystem::directory_iterator(m_Pfad)) {
        EXPECT_EQ(e.path().filename().string().find(".velmora-"), std::string::npos) << e.path();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, SavedFile, testing::Values(
    EigentumsFall{"another_users_file_in_the_shared_group", "fremd.cry",
        EigentumsFall::Vorbereitet},
    EigentumsFall{"own_file_in_a_group_the_caller_is_not_in", "fremde-gruppe.cry",
        EigentumsFall::Vorbereitet},
    EigentumsFall{"own_file_in_the_shared_group", "eigen.cry",
        EigentumsFall::EigeneInDerGruppe},
    EigentumsFall{"file_with_a_second_hard_link", "verknuepft.cry",
        EigentumsFall::ZweiterName}
), velmora::test::Zeilenname());
// clang-format on

// Rewriting in place overwrites the old bytes, so it starts only when the file system has the
// room for the new ones. A 1 MiB tmpfs in a mount namespace of its own holds the output; the
// new text needs 500 KiB more than the old one took, and the temporary file takes 600 KiB.
TEST(InPlace, WithoutRoomTheFileStaysAsItWas)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    const TempOrdner ordner;
    LegeAn(ordner / "ein.txt", std::string(600 * 1024, 'a'));
    const std::string alt(100 * 1024, 'x');
    LegeAn(ordner / "alt.cry", alt);
    ASSERT_EQ(::mkdir((ordner / "platte").c_str(), 0755), 0);
    const Ergebnis ergebnis = Starte(
        {.skript = "unshare --mount true 2>/dev/null || exit 77\n"
                   "exec unshare --mount --propagation private sh -c '\n"
                   "mount -t tmpfs -o size=1m tmpfs platte 2>/dev/null || exit 77\n"
                   "cp alt.cry platte/aus.cry && ln platte/aus.cry platte/zweit.cry || exit 99\n"
                   "\"$CLI\" encrypt --key GEHEIM --letter K ein.txt platte/aus.cry\n"
                   "status=$?\n"
                   "cp platte/aus.cry aus-danach; cp platte/zweit.cry zweit-danach\n"
                   "ls -A platte > liste\n"
                   "exit $status'",
         .ordner = ordner.Pfad()});
    if (ergebnis.status == 77) {
        GTEST_SKIP() << "no mount namespace here: " << ergebnis.fehler;
    }
    EXPECT_EQ(ergebnis.status, 1);
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: Ausgabe „platte/aus.cry“ kann nicht geschrieben "
                               "werden: Auf dem Gerät ist kein Speicherplatz mehr verfügbar\n");
    EXPECT_TRUE(Inhalt(ordner / "aus-danach") == alt);
    EXPECT_TRUE(Inhalt(ordner / "zweit-danach") == alt);
    EXPECT_EQ(Inhalt(ordner / "liste"), "aus.cry\nzweit.cry\n");
}
