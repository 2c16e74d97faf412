/*
 * Helpers shared by the CLI tests: argument lists for encrypt runs with a fixed key, reference
 * results computed directly through the cipher engine, a file-mode lookup and a fixture that seeds
 * a temporary folder. A test runs the CLI with these arguments and compares its output with
 * Erwartet or with a Chiffre's Ver, Ent or Utf8. CliFiles writes an input and an old output file
 * before each test, and ErwarteUnberuehrt checks afterwards that only these and any named extras
 * remain and that the old output kept its content.
 */
#pragma once

#include "Prozess.h"

#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"
#include "core/cipher/Utf8Lauf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace velmora::test {

// The key, folder and files that the file tests share.
inline const std::vector<std::string> SchluesselArgumente = {"--key", "GEHEIM", "--letter", "K"};
// The content aus.cry is seeded with; ErwarteUnberuehrt checks it is still there byte for byte.
inline const std::string Alt = "alter Inhalt\r\n";

// Builds "encrypt --key GEHEIM --letter K" followed by the given names, e.g. {"encrypt", "--key",
// "GEHEIM", "--letter", "K", "ein.txt", "aus.cry"}.
inline std::vector<std::string> Verschluessele(std::initializer_list<std::string> namen)
{
    std::vector<std::string> argumente = {"encrypt"};
    argumente.insert(argumente.end(), SchluesselArgumente.begin(), SchluesselArgumente.end());
    argumente.insert(argumente.end(), namen);
    return argumente;
}

// Uses the same word and letter as SchluesselArgumente, so this is what an encrypt run with
// Verschluessele's arguments should write.
inline std::string Erwartet(const std::string& klar)
{
    Schluessel schluessel;
    return VerschluesseleSicher(schluessel, klar, "GEHEIM", 'K');
}

// lstat reports a symlink's own mode, not its target's; on failure the test is marked failed and
// the zero-initialised mode 0 is returned.
inline mode_t Rechte(const std::string& pfad)
{
    struct stat info
    {
    };
    EXPECT_EQ(::lstat(pfad.c_str(), &info), 0) << pfad;
    return info.st_mode;
}

// A cipher as velmora-cli is asked for it, with the engine's result as the reference.
struct Chiffre
{
    const char* name;
    std::string wort; // empty: the simple cipher
    char buchstabe;

    // For example, wort "X", buchstabe 'Q' and befehl "decrypt" give {"decrypt", "--key", "X",
    // "--letter", "Q"}.
    std::vector<std::string> Argumente(const char* befehl) const
    {
        if (wort.empty()) {
            return {befehl, "--simple"};
        }
        return {befehl, "--key", wort, "--letter", std::string(1, buchstabe)};
    }

    std::string Ver(const std::string& text) const
    {
        Schluessel schluessel;
        return wort.empty() ? VerschluesseleEinfach(text)
                            : VerschluesseleSicher(schluessel, text, wort, buchstabe);
    }

    std::string Ent(const std::string& text) const
    {
        Schluessel schluessel;
        return wort.empty() ? EntschluesseleEinfach(text)
                            : EntschluesseleSicher(schluessel, text, wort, buchstabe);
    }

    // The whole text through the engine's UTF-8 runner in one piece.
    std::string Utf8(const std::string& text, Richtung richtung) const
    {
        if (wort.empty()) {
            return WandleStellvertreter(
                text, [richtung](char* p, std::size_t n) { WandleEinfach(p, n, richtung); });
        }
        Schluessel schluessel;
        BildeSchluessel(schluessel, wort, buchstabe);
        SichererLauf lauf(schluessel, richtung);
        return WandleStellvertreter(text, [&lauf](char* p, std::size_t n) { lauf.Wandle(p, n); });
    }
};

// The arguments with more at their end.
inline std::vector<std::string> Mit(std::vector<std::string> argumente,
                                    std::initializer_list<std::string> mehr)
{
    argumente.insert(argumente.end(), mehr);
    return argumente;
}

// Lets gtest show a parameterised case by its name.
inline void PrintTo(const Chiffre& c, std::ostream* os)
{
    *os << c.name;
}

class CliFiles : public testing::Test
{
protected:
    // Runs before each test, in the fresh folder that ordner made.
    void SetUp() override
    {
        LegeAn(ordner / "ein.txt", Klar);
        LegeAn(ordner / "aus.cry", Alt);
    }

    // No temporary file stays behind and the old output is untouched.
    void ErwarteUnberuehrt(const std::vector<std::string>& weitere = {})
    {
        std::vector<std::string> erwartet = {"aus.cry", "ein.txt"};
        erwartet.insert(erwartet.end(), weitere.begin(), weitere.end());
        // Eintraege returns its names sorted, so the expected list must be sorted too for the
        // comparison to hold.
        std::sort(erwartet.begin(), erwartet.end());
        EXPECT_EQ(ordner.Eintraege(), erwartet);
        EXPECT_EQ(Inhalt(ordner / "aus.cry"), Alt);
    }

    const std::string Klar = "Treffpunkt 7 Uhr, Gleis 3.\r\n";
    TempOrdner ordner;
};

} // namespace velmora::test
