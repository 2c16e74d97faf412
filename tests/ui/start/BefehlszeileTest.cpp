/*
 * Checks LeseBefehlszeile against a table of argument lists, one test run per row. A row with an
 * error fragment expects a Befehlszeilenfehler whose German message contains that fragment. Every
 * other row expects a Startwunsch with exactly the given help flag, version flag and file.
 * test::Zeilenname turns each row's name into the test's name.
 */
#include "ui/start/Befehlszeile.h"

#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

struct Zeile
{
    const char* name;
    std::vector<const char*> argumente;
    bool hilfe;
    bool version;
    std::optional<std::string> datei;
    const char* fehler; // a part of the German message, or nullptr
};

class BefehlszeileTest : public testing::TestWithParam<Zeile>
{
};

// Error rows and success rows both run through this one body; the error fragment decides which
// branch applies.
TEST_P(BefehlszeileTest, ReadsWhatTheUserAsks)
{
    const Zeile& z = GetParam();
    if (z.fehler != nullptr) {
        try {
            LeseBefehlszeile(z.argumente);
            // Reached only if LeseBefehlszeile returned instead of throwing, so an error row
            // passes only by throwing.
            FAIL() << "accepted";
        } catch (const Befehlszeilenfehler& fehler) {
            // A substring search, so the message may carry more than the fragment, such as the
            // quoted option.
            EXPECT_NE(std::string(fehler.what()).find(z.fehler), std::string::npos)
                << fehler.what();
        }
        return;
    }
    const Startwunsch w = LeseBefehlszeile(z.argumente);
    EXPECT_EQ(w.Hilfe, z.hilfe);
    EXPECT_EQ(w.Version, z.version);
    // Datei is compared as an optional, so a row with nullopt also fails when any file name is
    // returned.
    EXPECT_EQ(w.Datei, z.datei);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Aufrufe, BefehlszeileTest, testing::Values(
    Zeile{"Nothing",          {},                           false, false, std::nullopt,   nullptr},
    Zeile{"OneFile",          {"brief.txt"},                false, false, "brief.txt",    nullptr},
    Zeile{"Help",             {"--help"},                   true,  false, std::nullopt,   nullptr},
    Zeile{"ShortHelp",        {"-h"},                       true,  false, std::nullopt,   nullptr},
    Zeile{"Version",          {"--version"},                false, true,  std::nullopt,   nullptr},
    Zeile{"FileNamedLikeAnOption", {"--", "-h"},            false, false, "-h",           nullptr},
    Zeile{"FileAlone",        {"-"},                        false, false, "-",            nullptr},
    Zeile{"UnknownOption",    {"--bunt"},                   false, false, std::nullopt,   "Unbekannte Option „--bunt“"},
    Zeile{"TwoFiles",         {"a.txt", "b.txt"},           false, false, std::nullopt,   "nur eine Datei"},
    Zeile{"EmptyName",        {""},                         false, false, std::nullopt,   "Dateiname ist leer"}
), test::Zeilenname());
// clang-format on

} // namespace
} // namespace velmora
