// The complete new version an interrupted save leaves beside its file: when it is offered,
// and what taking it does.
#include "core/dokument/NeueFassung.h"

#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

std::string Inhalt(const std::string& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    std::stringstream s;
    s << datei.rdbuf();
    return s.str();
}

void LegeAn(const std::string& pfad, const std::string& inhalt, time_t zeit)
{
    std::ofstream(pfad, std::ios::binary | std::ios::trunc) << inhalt;
    const timespec zeiten[2] = {{0, UTIME_OMIT}, {zeit, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, pfad.c_str(), zeiten, AT_SYMLINK_NOFOLLOW), 0);
}

class Ordner : public testing::Test
{
protected:
    void SetUp() override
    {
        char muster[] = "/tmp/velmora-fassung-XXXXXX";
        ASSERT_NE(::mkdtemp(muster), nullptr);
        m_Ordner = muster;
    }
    void TearDown() override
    {
        [[maybe_unused]] const int r = std::system(("rm -rf '" + m_Ordner + "'").c_str());
    }
    std::string operator/(const std::string& name) const { return m_Ordner + "/" + name; }
    std::string m_Ordner;
};

struct Fassungsfall
{
    const char* name;
    // Lays out brief.txt (and whatever beside it) in the folder.
    std::function<void(const std::string& ordner)> lege;
    bool angeboten;
};

class FindNewVersion : public Ordner, public testing::WithParamInterface<Fassungsfall>
{
};

TEST_P(FindNewVersion, OffersOnlyACompleteNewerVersionOfItsOwn)
{
    GetParam().lege(m_Ordner);
    const auto gefunden = FindeNeueFassung(*this / "brief.txt");
    if (GetParam().angeboten) {
        EXPECT_EQ(gefunden, std::optional(*this / "brief.txt.velmora-neu"));
    } else {
        EXPECT_EQ(gefunden, std::nullopt);
    }
}

constexpr time_t Frueher = 1600000000;
constexpr time_t Spaeter = 1600000100;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dokument, FindNewVersion, testing::Values(
    Fassungsfall{"none", [](const std::string& o) {
        LegeAn(o + "/brief.txt", "alt", Frueher);
    }, false},
    Fassungsfall{"newer", [](const std::string& o) {
        LegeAn(o + "/brief.txt", "alt", Frueher);
        LegeAn(o + "/brief.txt.velmora-neu", "neu", Spaeter);
    }, true},
    // A kill while the file was rewritten in place: the version keeps ahead of it.
    Fassungsfall{"asNewAsAHalfRewrittenFile", [](const std::string& o) {
        LegeAn(o + "/brief.txt", "neuXXXX", Spaeter);
        LegeAn(o + "/brief.txt.velmora-neu", "neu", Spaeter);
    }, true},
    Fassungsfall{"olderThanTheFile", [](const std::string& o) {
        LegeAn(o + "/brief.txt", "später geändert", Spaeter);
        LegeAn(o + "/brief.txt.velmora-neu", "neu", Frueher);
    }, false},
    // Killed after the copy was complete.
    Fassungsfall{"theSameBytes", [](const std::string& o) {
        LegeAn(o + "/brief.txt", "neu", Frueher);
        LegeAn(o + "/brief.txt.velmora-neu", "neu", Spaeter);
    }, false},
    Fassungsfall{"aLinkInItsPlace", [](const std::string& o) {
        LegeAn(o + "/brief.txt", "alt", Frueher);
        LegeAn(o + "/anderes.txt", "fremd", Spaeter);
        ASSERT_EQ(::symlink("anderes.txt", (o + "/brief.txt.velmora-neu").c_str()), 0);
    }, false},
    Fassungsfall{"aFolderInItsPlace", [](const std::string& o) {
        LegeAn(o + "/brief.txt", "alt", Frueher);
        ASSERT_EQ(::mkdir((o + "/brief.txt.velmora-neu").c_str(), 0755), 0);
    }, false}
), test::Zeilenname());
// clang-format on

class NewVersionBeside : public Ordner
{
};

// The file is opened through a link; the version lies beside the file the link names.
TEST_F(NewVersionBeside, ThroughALinkTheTargetsVersionIsOffered)
{
    ASSERT_EQ(::mkdir((*this / "echt").c_str(), 0755), 0);
    LegeAn(*this / "echt/ziel.txt", "alt", Frueher);
    ASSERT_EQ(::symlink("echt/ziel.txt", (*this / "brief.txt").c_str()), 0);
    LegeAn(*this / "echt/ziel.txt.velmora-neu", "neu", Spaeter);
    LegeAn(*this / "brief.txt.velmora-neu", "falsch", Spaeter);
    EXPECT_EQ(FindeNeueFassung(*this / "brief.txt"), *this / "echt/ziel.txt.velmora-neu");
}

// Another user's file in a shared folder is not offered as the user's own new version.
TEST_F(NewVersionBeside, AnotherUsersFileIsNotOffered)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    LegeAn(*this / "brief.txt", "alt", Frueher);
    LegeAn(*this / "brief.txt.velmora-neu", "untergeschoben", Spaeter);
    ASSERT_EQ(::chown((*this / "brief.txt.velmora-neu").c_str(), 65534, 65534), 0);
    EXPECT_EQ(FindeNeueFassung(*this / "brief.txt"), std::nullopt);
}

class TakeNewVersion : public Ordner
{
};

// The file gets the version's bytes through the writer, keeps its mode and its other names,
// and the version is gone.
TEST_F(TakeNewVersion, ReplacesTheFileAndRemovesTheVersion)
{
    for (const bool zweiterName : {false, true}) {
        SCOPED_TRACE(zweiterName ? "hard-linked" : "single");
        LegeAn(*this / "brief.txt", "alter, längerer Inhalt", Frueher);
        ASSERT_EQ(::chmod((*this / "brief.txt").c_str(), 0640), 0);
        if (zweiterName) {
            ASSERT_EQ(::link((*this / "brief.txt").c_str(), (*this / "zweiter.txt").c_str()), 0);
        }
        LegeAn(*this / "brief.txt.velmora-neu", "neu", Spaeter);
        const auto fassung = FindeNeueFassung(*this / "brief.txt");
        ASSERT_TRUE(fassung);
        UebernimmNeueFassung(*this / "brief.txt", *fassung);
        EXPECT_EQ(Inhalt(*this / "brief.txt"), "neu");
        struct stat info
        {
        };
        ASSERT_EQ(::stat((*this / "brief.txt").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_NE(::access((*this / "brief.txt.velmora-neu").c_str(), F_OK), 0);
        if (zweiterName) {
            EXPECT_EQ(Inhalt(*this / "zweiter.txt"), "neu");
            ::unlink((*this / "zweiter.txt").c_str());
        }
        EXPECT_EQ(FindeNeueFassung(*this / "brief.txt"), std::nullopt);
    }
}

} // namespace
} // namespace velmora
