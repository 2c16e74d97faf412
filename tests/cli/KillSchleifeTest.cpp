// kill -9 at any moment of a save, over and over: the file is old or new as a whole, or, where
// a kill caught the file half rewritten or the new one between its two names, the complete
// new version lies beside it under its visible name and is offered back. Nothing else stays.
#include "Fixtur.h"
#include "Prozess.h"
#include "Zeilenname.h"

#include "FatAbbild.h"
#include "core/dokument/NeueFassung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace velmora::test;

namespace {

struct Weg
{
    const char* name;
    bool anOrt;  // a second hard link makes the writer copy into the file itself
    bool aufFat; // on a FAT stick through FUSE
};

void PrintTo(const Weg& weg, std::ostream* os)
{
    *os << weg.name;
}

// VELMORA_TOETUNGEN=1000 for a closer figure; FUSE is slow, so FAT gets fewer by default.
int Toetungen(bool aufFat)
{
    const char* wert = std::getenv("VELMORA_TOETUNGEN");
    return wert != nullptr && std::atoi(wert) > 0 ? std::atoi(wert) : aufFat ? 40 : 100;
}

// The whole file in one read: the loop reads a few megabytes each round.
std::string Lies(const std::string& pfad)
{
    std::string bytes;
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info
    {
    };
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        return "(unreadable)";
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t gelesen = 0;
    while (gelesen < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + gelesen, bytes.size() - gelesen);
        if (n <= 0) {
            break;
        }
        gelesen += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(gelesen);
    return bytes;
}

std::string Text(std::size_t laenge, char erstes)
{
    std::string text(laenge, ' ');
    for (std::size_t i = 0; i < laenge; ++i) {
        text[i] = i % 61 == 60 ? '\n' : static_cast<char>(erstes + i % 23);
    }
    return text;
}

} // namespace

class KillLoop : public testing::TestWithParam<Weg>
{
};

TEST_P(KillLoop, LeavesTheOldOrTheNewFileOrANamedCompleteVersion)
{
    const Weg& weg = GetParam();
    std::unique_ptr<FatAbbild> fat;
    std::unique_ptr<TempOrdner> tmp;
    std::string ordner;
    if (weg.aufFat) {
        fat = std::make_unique<FatAbbild>();
        if (!fat->Grund().empty()) {
            GTEST_SKIP() << fat->Grund();
        }
        ordner = fat->Wurzel();
    } else {
        tmp = std::make_unique<TempOrdner>();
        ordner = tmp->Pfad();
    }
    const std::string ein = ordner + "/ein.txt";
    const std::string aus = ordner + "/aus.cry";
    const std::string fassung = velmora::NameDerNeuenFassung(aus);
    // The old file is the longer one, so that a file rewritten half-way shows it.
    const std::string klar = Text(2 << 20, 'a');
    const std::string alt = Text(3 << 20, 'A');
    const std::string neu = Erwartet(klar);
    LegeAn(ein, klar);
    const std::vector<std::string> argumente = Verschluessele({ein, aus});

    const auto richteEin = [&] {
        std::error_code fehler;
        for (const auto& e : std::filesystem::directory_iterator(ordner)) {
            const std::string name = e.path().filename().string();
            if (name != "ein.txt") {
                std::filesystem::remove(e.path(), fehler);
            }
        }
        LegeAn(aus, alt);
        // Written an hour ago, as a file usually was.
        const timespec zeiten[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        ::utimensat(AT_FDCWD, aus.c_str(), zeiten, 0);
        if (weg.anOrt) {
            ASSERT_EQ(::link(aus.c_str(), (ordner + "/zweiter.cry").c_str()), 0);
        }
    };

    // The kill moments spread evenly over one whole run and a little past it: the shortest of
    // three, as the first one also fills the caches.
    auto dauer = std::chrono::steady_clock::duration::max();
    for (int i = 0; i < 3; ++i) {
        richteEin();
        const auto anfang = std::chrono::steady_clock::now();
        ASSERT_EQ(Starte({.argumente = argumente}).status, 0);
        dauer = std::min(dauer, std::chrono::steady_clock::now() - anfang);
        ASSERT_TRUE(Lies(aus) == neu);
    }

    std::mt19937 zufall(4711);
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(dauer).count() * 6 / 5);
    int altGanz = 0, neuGanz = 0, gemischt = 0, mitFassung = 0, versteckt = 0;
    const int toetungen = Toetungen(weg.aufFat);
    for (int i = 0; i < toetungen; ++i) {
        richteEin();
        {
            Laufend cli(argumente);
            // Not a wait for anything: the moment of the kill is what the loop varies.
            std::this_thread::sleep_for(std::chrono::microseconds(moment(zufall)));
            cli.Sende(SIGKILL);
            cli.Warte();
        }
        const std::string inhalt = Lies(aus);
        const bool ganzNeu = inhalt == neu;
        const bool ganzAlt = inhalt == alt;
        altGanz += ganzAlt ? 1 : 0;
        neuGanz += ganzNeu ? 1 : 0;
        gemischt += !ganzAlt && !ganzNeu ? 1 : 0;
        bool fassungDa = false;
        for (const auto& e : std::filesystem::directory_iterator(ordner)) {
            const std::string pfad = e.path().string();
            if (pfad == ein || pfad == aus || pfad == ordner + "/zweiter.cry") {
                continue;
            }
            if (pfad == fassung) {
                fassungDa = true;
                EXPECT_TRUE(Lies(fassung) == neu) << "kill " << i << ": an incomplete version";
                continue;
            }
            ++versteckt;
            // Only a file system without unnamed files (FAT) shows an unfinished new file.
            EXPECT_TRUE(weg.aufFat) << "kill " << i << " left " << pfad;
        }
        mitFassung += fassungDa ? 1 : 0;
        if (!ganzNeu) {
            EXPECT_TRUE(ganzAlt || fassungDa) << "kill " << i << ": a mixed file and no version";
        }
        if (fassungDa && !ganzNeu) {
            EXPECT_EQ(velmora::FindeNeueFassung(aus), fassung) << "kill " << i;
        }
    }
    const std::string figur = std::to_string(toetungen) + " kills: " + std::to_string(altGanz) +
                              " old, " + std::to_string(neuGanz) + " new, " +
                              std::to_string(gemischt) + " mixed; " + std::to_string(mitFassung) +
                              " left a named complete version, " + std::to_string(versteckt) +
                              " an unfinished hidden file";
    // What a kill left unfinished goes with the next save of the file.
    ASSERT_EQ(Starte({.argumente = argumente}).status, 0);
    for (const auto& e : std::filesystem::directory_iterator(ordner)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "ein.txt" || name == "aus.cry" || name == "zweiter.cry" ||
                    e.path().string() == fassung)
            << name;
    }
    std::cout << "[ figure   ] " << weg.name << ": " << figur << " (" << ordner << ")\n";
    RecordProperty("figure", figur);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, KillLoop, testing::Values(
    Weg{"atomic_replace",      false, false},
    Weg{"in_place_hard_link",  true,  false},
    Weg{"atomic_replace_fat",  false, true}
), Zeilenname());
// clang-format on
