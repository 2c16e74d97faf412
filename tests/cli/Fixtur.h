#pragma once

#include "Prozess.h"

#include "core/cipher/SichereChiffre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace velmora::test {

// The key, folder and files that the file tests share.
inline const std::vector<std::string> SchluesselArgumente = {"--key", "GEHEIM", "--letter", "K"};
inline const std::string Alt = "alter Inhalt\r\n";

inline std::vector<std::string> Verschluessele(std::initializer_list<std::string> namen)
{
    std::vector<std::string> argumente = {"encrypt"};
    argumente.insert(argumente.end(), SchluesselArgumente.begin(), SchluesselArgumente.end());
    argumente.insert(argumente.end(), namen);
    return argumente;
}

inline std::string Erwartet(const std::string& klar)
{
    Schluessel schluessel;
    return VerschluesseleSicher(schluessel, klar, "GEHEIM", 'K');
}

inline mode_t Rechte(const std::string& pfad)
{
    struct stat info
    {
    };
    EXPECT_EQ(::lstat(pfad.c_str(), &info), 0) << pfad;
    return info.st_mode;
}

class CliFiles : public testing::Test
{
protected:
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
        std::sort(erwartet.begin(), erwartet.end());
        EXPECT_EQ(ordner.Eintraege(), erwartet);
        EXPECT_EQ(Inhalt(ordner / "aus.cry"), Alt);
    }

    const std::string Klar = "Treffpunkt 7 Uhr, Gleis 3.\r\n";
    TempOrdner ordner;
};

} // namespace velmora::test
