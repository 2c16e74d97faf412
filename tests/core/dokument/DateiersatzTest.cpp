// The one file writer of both tools: what every save must keep, whatever the target is.
#include "core/dokument/Dateiersatz.h"
#include "core/dokument/Datei.h"

#include "FatAbbild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

constexpr uid_t Nobody = 65534;

std::string Inhalt(const std::string& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    std::stringstream s;
    s << datei.rdbuf();
    return s.str();
}

void LegeAn(const std::string& pfad, const std::string& inhalt)
{
    std::ofstream(pfad, std::ios::binary) << inhalt;
}

struct stat Status(const std::string& pfad)
{
    struct stat info
    {
    };
    EXPECT_EQ(::lstat(pfad.c_str(), &info), 0) << pfad;
    return info;
}

class Dateiersatz_ : public testing::Test
{
protected:
    void SetUp() override
    {
        char muster[] = "/tmp/velmora-ersatz-XXXXXX";
        ASSERT_NE(::mkdtemp(muster), nullptr);
        m_Ordner = muster;
    }
    void TearDown() override
    {
        [[maybe_unused]] const int r = std::system(("rm -rf '" + m_Ordner + "'").c_str());
    }

    std::string operator/(const std::string& name) const { return m_Ordner + "/" + name; }

    std::vector<std::string> Eintraege(const std::string& ordner) const
    {
        std::vector<std::string> namen;
        if (DIR* d = ::opendir(ordner.c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                if (name != "." && name != "..") {
                    namen.push_back(name);
                }
            }
            ::closedir(d);
        }
        std::sort(namen.begin(), namen.end());
        return namen;
    }
    std::vector<std::string> Eintraege() const { return Eintraege(m_Ordner); }

    std::string m_Ordner;
};

// Until it is complete the new file has no name, so that a kill at any moment leaves nothing
// behind; afterwards it has the target's name and the old mode.
TEST_F(Dateiersatz_, TheNewFileIsUnnamedUntilItIsComplete)
{
    LegeAn(*this / "brief.txt", "alt");
    ::chmod((*this / "brief.txt").c_str(), 0640);
    {
        Dateiersatz datei(*this / "brief.txt");
        datei.Schreibe("neu");
        datei.Schreibe(" und mehr");
        EXPECT_EQ(Eintraege(), std::vector<std::string>{"brief.txt"});
        EXPECT_EQ(Inhalt(*this / "brief.txt"), "alt");
        datei.Schliesse();
    }
    EXPECT_EQ(Inhalt(*this / "brief.txt"), "neu und mehr");
    EXPECT_EQ(Status(*this / "brief.txt").st_mode & 07777, 0640u);
    EXPECT_EQ(Eintraege(), std::vector<std::string>{"brief.txt"});

    // Not finished: the old file stays, and nothing else.
    {
        Dateiersatz datei(*this / "brief.txt");
        datei.Schreibe("verworfen");
    }
    EXPECT_EQ(Inhalt(*this / "brief.txt"), "neu und mehr");
    EXPECT_EQ(Eintraege(), std::vector<std::string>{"brief.txt"});
}

// The link rules, the same for the window and velmora-cli.
TEST_F(Dateiersatz_, LinksAreFollowedAsTheKernelWouldFollowThem)
{
    ::mkdir((*this / "echt").c_str(), 0755);
    LegeAn(*this / "echt/ziel.txt", "alt");
    ASSERT_EQ(::symlink("echt/ziel.txt", (*this / "link.txt").c_str()), 0);
    SchreibeBytes(*this / "link.txt", "neu");
    EXPECT_TRUE(S_ISLNK(Status(*this / "link.txt").st_mode));
    EXPECT_EQ(Inhalt(*this / "echt/ziel.txt"), "neu");

    // A dangling link makes the file it names.
    ASSERT_EQ(::symlink("echt/neu.txt", (*this / "offen.txt").c_str()), 0);
    SchreibeBytes(*this / "offen.txt", "angelegt");
    EXPECT_EQ(Inhalt(*this / "echt/neu.txt"), "angelegt");

    // A loop is refused.
    ASSERT_EQ(::symlink("schleife", (*this / "schleife").c_str()), 0);
    try {
        SchreibeBytes(*this / "schleife", "x");
        ADD_FAILURE() << "a loop was written";
    } catch (const DateiFehler& fehler) {
        EXPECT_EQ(fehler.Errno(), ELOOP);
    }
}

// Another user's link in a world-writable sticky folder (/tmp) is refused, as the kernel's
// protected_symlinks refuses it; the user's own link there is followed.
TEST_F(Dateiersatz_, AnotherUsersLinkInASharedFolderIsRefused)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    const std::string geteilt = *this / "geteilt";
    ::mkdir(geteilt.c_str(), 0777);
    ::chmod(geteilt.c_str(), 01777);
    LegeAn(*this / "geheim.txt", "nur root");
    ASSERT_EQ(::symlink((*this / "geheim.txt").c_str(), (geteilt + "/fremd.txt").c_str()), 0);
    ASSERT_EQ(::lchown((geteilt + "/fremd.txt").c_str(), Nobody, Nobody), 0);
    for (const bool strom : {false, true}) {
        try {
            if (strom) {
                Dateiersatz datei(geteilt + "/fremd.txt", {.Geraete = true, .Deskriptoren = true});
                datei.Schreibe("Geheimtext");
                datei.Schliesse();
            } else {
                SchreibeBytes(geteilt + "/fremd.txt", "Geheimtext");
            }
            ADD_FAILURE() << "the link was followed";
        } catch (const DateiFehler& fehler) {
            EXPECT_EQ(fehler.Nummer(), Fehlernummer::ZugriffVerweigert);
            EXPECT_EQ(fehler.Errno(), EACCES);
        }
    }
    EXPECT_EQ(Inhalt(*this / "geheim.txt"), "nur root");

    ASSERT_EQ(::symlink((*this / "geheim.txt").c_str(), (geteilt + "/eigen.txt").c_str()), 0);
    SchreibeBytes(geteilt + "/eigen.txt", "eigen");
    EXPECT_EQ(Inhalt(*this / "geheim.txt"), "eigen");
}

// The same for an unprivileged user: another user's link in a sticky folder is not followed
// to the user's own file. Only root can lay that out (tests/als-nobody.sh --geteilt).
TEST_F(Dateiersatz_, AnotherUsersLinkIsRefusedToAnUnprivilegedUser)
{
    const char* geteilt = std::getenv("VELMORA_GETEILT");
    if (::geteuid() == 0 || geteilt == nullptr || *geteilt == '\0') {
        GTEST_SKIP() << "runs unprivileged, in the folder tests/als-nobody.sh --geteilt lays out";
    }
    const std::string ordner = geteilt;
    try {
        SchreibeBytes(ordner + "/klebrig/fremd.txt", "Geheimtext");
        ADD_FAILURE() << "the link was followed";
    } catch (const DateiFehler& fehler) {
        EXPECT_EQ(fehler.Nummer(), Fehlernummer::ZugriffVerweigert);
        EXPECT_EQ(fehler.Errno(), EACCES);
    }
    EXPECT_EQ(Inhalt(ordner + "/opfer.txt"), "eigen");
    EXPECT_TRUE(S_ISLNK(Status(ordner + "/klebrig/fremd.txt").st_mode));

    // The user's own link there is followed.
    const std::string eigen = ordner + "/klebrig/eigen-" + std::to_string(::getpid());
    ASSERT_EQ(::symlink((ordner + "/opfer.txt").c_str(), eigen.c_str()), 0);
    SchreibeBytes(eigen, "neu");
    ::unlink(eigen.c_str());
    EXPECT_EQ(Inhalt(ordner + "/opfer.txt"), "neu");
}

TEST_F(Dateiersatz_, DevicesOnlyWhereTheCallerWritesThem)
{
    try {
        SchreibeBytes("/dev/null", "x");
        ADD_FAILURE() << "a device was written";
    } catch (const DateiFehler& fehler) {
        EXPECT_EQ(fehler.Nummer(), Fehlernummer::PfadDateiZugriffsfehler);
    }
    Dateiersatz geraet("/dev/null", {.Geraete = true});
    geraet.Schreibe("x");
    geraet.Schliesse();
}

// A file with further names is written in place, so all of them see the new bytes.
TEST_F(Dateiersatz_, AHardLinkedFileIsWrittenInPlace)
{
    LegeAn(*this / "a.txt", "ein langer alter Text");
    ASSERT_EQ(::link((*this / "a.txt").c_str(), (*this / "b.txt").c_str()), 0);
    const ino_t inode = Status(*this / "a.txt").st_ino;
    SchreibeBytes(*this / "a.txt", "neu");
    EXPECT_EQ(Status(*this / "a.txt").st_ino, inode);
    EXPECT_EQ(Inhalt(*this / "b.txt"), "neu");
    EXPECT_EQ(Eintraege(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

std::string Ausgabe(const std::string& befehl)
{
    std::string text;
    if (FILE* p = ::popen(befehl.c_str(), "r")) {
        char puffer[512];
        while (const std::size_t n = std::fread(puffer, 1, sizeof puffer, p)) {
            text.append(puffer, n);
        }
        ::pclose(p);
    }
    return text;
}

// ACL entries and extended attributes stay, and the group bits (the ACL's mask) are not
// widened; a default ACL of the folder is not given to the file.
TEST_F(Dateiersatz_, AclAndExtendedAttributesStay)
{
    const std::string pfad = *this / "acl.txt";
    LegeAn(pfad, "alt");
    ::chmod(pfad.c_str(), 0640);
    if (std::system(("setfacl -m u:nobody:rw- '" + pfad + "' 2>/dev/null").c_str()) != 0 ||
        ::setxattr(pfad.c_str(), "user.velmora", "wert", 4, 0) != 0) {
        GTEST_SKIP() << "no ACLs or user attributes on this file system";
    }
    ::chmod(pfad.c_str(), 0640); // mask r--: nobody's rw- is cut to r--
    [[maybe_unused]] const int r =
        std::system(("setfacl -d -m u:daemon:rwx '" + m_Ordner + "'").c_str());
    const std::string vorher = Ausgabe("getfacl -cp '" + pfad + "' 2>/dev/null");
    ASSERT_NE(vorher.find("user:nobody:rw-"), std::string::npos) << vorher;

    SchreibeBytes(pfad, "neu");

    EXPECT_EQ(Inhalt(pfad), "neu");
    EXPECT_EQ(Ausgabe("getfacl -cp '" + pfad + "' 2>/dev/null"), vorher);
    EXPECT_EQ(Status(pfad).st_mode & 07777, 0640u);
    char wert[16] = {};
    EXPECT_EQ(::getxattr(pfad.c_str(), "user.velmora", wert, sizeof wert), 4);
    EXPECT_STREQ(wert, "wert");
}

// Past a file size limit the write fails like a full disk: the old file stays whole and no
// temporary file is left, and the process lives on.
TEST_F(Dateiersatz_, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile)
{
    const std::string pfad = *this / "gross.txt";
    LegeAn(pfad, "alt");
    const pid_t kind = ::fork();
    if (kind == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit grenze{8000, 8000};
        ::setrlimit(RLIMIT_FSIZE, &grenze);
        try {
            SchreibeBytes(pfad, std::string(20000, 'x'));
        } catch (const DateiFehler& fehler) {
            ::_exit(static_cast<int>(fehler.Nummer()));
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(Fehlernummer::KeinSpeicherplatz));
    EXPECT_EQ(Inhalt(pfad), "alt");
    EXPECT_EQ(Eintraege(), std::vector<std::string>{"gross.txt"});
}

TEST_F(Dateiersatz_, ANewFileGetsTheUsualMode)
{
    const mode_t maske = ::umask(022);
    SchreibeBytes(*this / "neu.txt", "hallo");
    ::umask(maske);
    EXPECT_EQ(Inhalt(*this / "neu.txt"), "hallo");
    EXPECT_EQ(Status(*this / "neu.txt").st_mode & 07777, 0644u);
}

// A USB stick: FAT keeps no owner, mode or attribute, and its driver refuses to set them; the
// save still replaces the file as a whole and leaves nothing beside it.
TEST(DateiersatzFat, NewAndReplacedFilesOnAFatStick)
{
    test::FatAbbild fat;
    if (!fat.Grund().empty()) {
        GTEST_SKIP() << fat.Grund();
    }
    const std::string pfad = fat / "brief.txt";
    SchreibeBytes(pfad, "neu angelegt\r\n");
    EXPECT_EQ(Inhalt(pfad), "neu angelegt\r\n");
    {
        Dateiersatz datei(pfad, {.Geraete = true, .Deskriptoren = true});
        datei.Schreibe(std::string(100000, 'x'));
        datei.Schliesse();
    }
    EXPECT_EQ(Inhalt(pfad), std::string(100000, 'x'));
    SchreibeBytes(pfad, "kurz");
    EXPECT_EQ(Inhalt(pfad), "kurz");
    ::mkdir((fat / "ordner").c_str(), 0755);
    SchreibeBytes(fat / "ordner/b.txt", "b");
    EXPECT_EQ(Inhalt(fat / "ordner/b.txt"), "b");

    std::vector<std::string> namen;
    for (const auto& eintrag : std::filesystem::directory_iterator(fat.Wurzel())) {
        namen.push_back(eintrag.path().filename().string());
    }
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, (std::vector<std::string>{"brief.txt", "ordner"}));
}

} // namespace
} // namespace velmora
