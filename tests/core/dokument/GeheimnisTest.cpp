#include "core/dokument/Geheimnis.h"

#include "GnuPGHeim.h"
#include "OhneSperre.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace velmora {
namespace {

int Abbildbar()
{
    return prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
}

rlim_t Kernabbild()
{
    rlimit r{};
    getrlimit(RLIMIT_CORE, &r);
    return r.rlim_cur;
}

// Whether the bytes at p are all zero. The page a secret lived in stays with the program, so
// that what it held there can be looked at after it went.
bool AllesNull(const char* p, std::size_t n)
{
    const volatile char* v = p;
    for (std::size_t i = 0; i < n; ++i) {
        if (v[i] != 0) {
            return false;
        }
    }
    return true;
}

class GeheimnisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A core size the test can tell from the 0 a held secret sets.
        rlimit r{};
        ASSERT_EQ(getrlimit(RLIMIT_CORE, &r), 0);
        m_Vorher = r;
        r.rlim_cur = r.rlim_max == RLIM_INFINITY ? 1 << 20 : r.rlim_max;
        ASSERT_EQ(setrlimit(RLIMIT_CORE, &r), 0);
        ASSERT_EQ(Abbildbar(), 1);
        m_Kern = Kernabbild();
    }
    void TearDown() override { setrlimit(RLIMIT_CORE, &m_Vorher); }

    void ErwarteAbbildbar(bool ja)
    {
        EXPECT_EQ(Abbildbar(), ja ? 1 : 0);
        EXPECT_EQ(Kernabbild(), ja ? m_Kern : 0);
    }

    rlimit m_Vorher{};
    rlim_t m_Kern = 0;
};

TEST_F(GeheimnisTest, NoCoreDumpWhileAnyIsHeld)
{
    {
        Geheimnis leer;
        Geheimnis nichts("");
        ErwarteAbbildbar(true);
        Geheimnis a("erstes");
        ErwarteAbbildbar(false);
        {
            Geheimnis b("zweites");
            ErwarteAbbildbar(false);
        }
        // One is still held.
        ErwarteAbbildbar(false);
        Geheimnis c = std::move(a);
        ErwarteAbbildbar(false);
        c.Leere();
        ErwarteAbbildbar(true);
        a = Geheimnis("drittes");
        ErwarteAbbildbar(false);
    }
    ErwarteAbbildbar(true);
}

TEST_F(GeheimnisTest, ItsBytesAreWipedWhenItGoes)
{
    const std::string text = "Korrekt-Pferd-42";
    const char* stelle = nullptr;
    {
        Geheimnis g(text);
        EXPECT_EQ(g.Text(), text);
        stelle = g.Text().data();
        Geheimnis weiter = std::move(g);
        // Moved, not copied: the one place it lives is handed on.
        EXPECT_TRUE(g.Leer());
        EXPECT_EQ(weiter.Text().data(), stelle);
        EXPECT_FALSE(AllesNull(stelle, text.size()));
    }
    EXPECT_TRUE(AllesNull(stelle, text.size()));

    Geheimnis h(text);
    stelle = h.Text().data();
    // The new one is made while the old is held, so it lives elsewhere.
    h = Geheimnis("anderes");
    EXPECT_NE(h.Text().data(), stelle);
    EXPECT_TRUE(AllesNull(stelle, text.size()));
    h.Leere();
    EXPECT_TRUE(h.Leer());
    EXPECT_EQ(h.Text(), "");
}

// Kilobytes of memory locked against swapping, as the kernel counts them.
long GesperrtKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string zeile; std::getline(status, zeile);) {
        if (zeile.starts_with("VmLck:")) {
            return std::stol(zeile.substr(6));
        }
    }
    return -1;
}

TEST_F(GeheimnisTest, ALongSecretIsKeptWholeInLockedMemoryWhereTheSystemAllows)
{
    const long vorher = GesperrtKb();
    const std::string lang(10000, 'x');
    Geheimnis g(lang + "y");
    EXPECT_EQ(g.Text(), lang + "y");
    ErwarteAbbildbar(false);
    // Whether it could be locked depends on the machine; what it says of itself must be true.
    if (g.Gesperrt()) {
        EXPECT_GE(GesperrtKb() - vorher, 10);
    } else {
        EXPECT_EQ(GesperrtKb(), vorher);
        EXPECT_FALSE(test::KannSperren(3 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE))));
    }
}

TEST_F(GeheimnisTest, WithoutTheRightToLockItIsKeptOutOfDumpsAndSaysSo)
{
    const pid_t kind = fork();
    if (kind == 0) {
        if (!test::NimmDieSperreWeg()) {
            _exit(2);
        }
        // Longer than a page: pages kept from secrets before the fork are not in question.
        const std::string text(5000, 'k');
        Geheimnis g(text);
        if (g.Gesperrt() || g.Text() != text) {
            _exit(3);
        }
        if (Abbildbar() != 0 || Kernabbild() != 0) {
            _exit(4);
        }
        Geheimnis weiter = std::move(g);
        if (weiter.Gesperrt() || g.Gesperrt()) {
            _exit(5);
        }
        weiter.Leere();
        _exit(Abbildbar() == 1 && GesperrtKb() == 0 ? 0 : 6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

enum class Zustand { Ohne, Gehalten, Freigegeben };

// Whether a child that crashes leaves a core dump, in ordner (the kernel's "core" pattern
// writes it into the working folder), with a secret held, held and freed again, or none.
bool HinterlaesstKern(Zustand zustand, const std::filesystem::path& ordner)
{
    const pid_t kind = fork();
    if (kind == 0) {
        if (chdir(ordner.c_str()) != 0) {
            _exit(2);
        }
        rlimit r{};
        getrlimit(RLIMIT_CORE, &r);
        r.rlim_cur = r.rlim_max == RLIM_INFINITY ? rlim_t{256} << 20 : r.rlim_max;
        setrlimit(RLIMIT_CORE, &r);
        auto* g = new Geheimnis(zustand == Zustand::Ohne ? "" : "Korrekt-Pferd-42");
        if (zustand == Zustand::Freigegeben) {
            g->Leere();
        }
        std::abort();
    }
    int status = 0;
    waitpid(kind, &status, 0);
    bool datei = false;
    for (const auto& eintrag : std::filesystem::directory_iterator(ordner)) {
        datei = datei || eintrag.path().filename().string().starts_with("core");
        std::filesystem::remove(eintrag.path());
    }
    return WIFSIGNALED(status) && WCOREDUMP(status) && datei;
}

TEST(Geheimnis, ACrashWhileOneIsHeldLeavesNoCoreDump)
{
    if (test::LiesDatei("/proc/sys/kernel/core_pattern").rfind("core", 0) != 0) {
        GTEST_SKIP() << "core dumps are not written to the working folder here";
    }
    char muster[] = "/tmp/velmora-kern-XXXXXX";
    ASSERT_NE(mkdtemp(muster), nullptr);
    const std::filesystem::path ordner = muster;
    if (!HinterlaesstKern(Zustand::Ohne, ordner)) {
        std::filesystem::remove_all(ordner);
        GTEST_SKIP() << "no core dump even without a secret";
    }
    EXPECT_FALSE(HinterlaesstKern(Zustand::Gehalten, ordner));
    EXPECT_TRUE(HinterlaesstKern(Zustand::Freigegeben, ordner));
    std::filesystem::remove_all(ordner);
}

TEST(Geheimnis, ComparesWholeTexts)
{
    struct Fall
    {
        const char* name;
        std::string a;
        std::string b;
        bool gleich;
    };
    // clang-format off
    const Fall faelle[] = {
        {"same",                    "Pferd", "Pferd",  true},
        {"both empty",              "",      "",       true},
        {"last letter differs",     "Pferd", "Pferx",  false},
        {"first letter differs",    "Pferd", "xferd",  false},
        {"one is a prefix",         "Pferd", "Pfer",   false},
        {"one longer",              "Pferd", "Pferd ", false},
        {"one empty",               "Pferd", "",       false},
        {"a zero byte at the end",  "Pferd", std::string("Pferd\0", 6), false},
    };
    // clang-format on
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(Geheimnis(fall.a).GleichWie(Geheimnis(fall.b)), fall.gleich);
        EXPECT_EQ(Geheimnis(fall.b).GleichWie(Geheimnis(fall.a)), fall.gleich);
    }
}

TEST(WischeAus, WipesTheWholeBufferAndFreesIt)
{
    for (const std::size_t laenge : {std::size_t{5}, std::size_t{5000}}) {
        SCOPED_TRACE(laenge);
        std::string puffer(laenge, 'k');
        puffer.reserve(laenge * 2);
        // Bytes past the end, left by an earlier, longer content.
        puffer.resize(laenge / 2);
        const std::size_t platz = puffer.capacity();
        char* stelle = puffer.data();
        WischeAus(puffer);
        EXPECT_TRUE(puffer.empty());
        if (laenge < 10) {
            // Held inside the string itself: still there to look at.
            EXPECT_TRUE(AllesNull(stelle, platz));
        }
    }
}

} // namespace
} // namespace velmora
