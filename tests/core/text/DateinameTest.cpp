/*
 * Checks that FilterDenDateinamen keeps only the text after the last '/' and treats '\\' as an
 * ordinary character, and that BildeTitel puts "Velmora  - " in front of that filtered name. Each
 * NamensFall row gives a path and its expected name. The same row feeds both checks.
 */
#include "core/text/Dateiname.h"
#include "Zeilenname.h"
#include "core/text/Titel.h"

#include "QtAusgabe.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmora {
namespace {

using namespace Qt::StringLiterals;

// One table row: name labels the case in output, pfad is the input and dateiname the expected
// result.
struct NamensFall
{
    const char* name;
    QString pfad;
    QString dateiname;
};

// gtest calls PrintTo for a failing parameter, so the report shows only the case label instead of
// both strings.
void PrintTo(const NamensFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class FilterDenDateinamenTest : public testing::TestWithParam<NamensFall>
{
};

TEST_P(FilterDenDateinamenTest, GivesThePartAfterTheLastSeparator)
{
    EXPECT_EQ(FilterDenDateinamen(GetParam().pfad), GetParam().dateiname);
    // The caption uses only the filtered part. For example, "/home/anna/texte/brief.txt" gives
    // "Velmora  - brief.txt", with two blanks before the hyphen.
    EXPECT_EQ(BildeTitel(GetParam().pfad), u"Velmora  - "_s + GetParam().dateiname);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pfade, FilterDenDateinamenTest, testing::Values(
    NamensFall{"NewText",            u"Neu.txt"_s,                       u"Neu.txt"_s},
    NamensFall{"SeveralFolders",     u"/home/anna/texte/brief.txt"_s,    u"brief.txt"_s},
    // "\\" is an ordinary character of a file name on this system.
    NamensFall{"BackslashInName",    u"/home/anna/back\\slash.txt"_s,   u"back\\slash.txt"_s},
    NamensFall{"BackslashFolder",    u"/home/a\\b/brief.txt"_s,         u"brief.txt"_s},
    NamensFall{"WindowsPathIsOneName", u"C:\\Texte\\Brief.cry"_s,      u"C:\\Texte\\Brief.cry"_s},
    NamensFall{"EndsInBackslash",    u"/home/anna/x\\"_s,               u"x\\"_s},
    NamensFall{"EndsInSlash",        u"/home/anna/"_s,                   u""_s},
    NamensFall{"SeparatorAlone",     u"/"_s,                             u""_s},
    NamensFall{"Empty",              u""_s,                              u""_s},
    NamensFall{"OneCharacter",       u"x"_s,                             u"x"_s},
    NamensFall{"Relative",           u"texte/brief.txt"_s,               u"brief.txt"_s},
    NamensFall{"Umlauts",            u"/home/anna/Büro/Schlüssel ä.cry"_s, u"Schlüssel ä.cry"_s}
), test::Zeilenname());
// clang-format on

TEST(Titel, BareTitleAndTheCaptionAfterNew)
{
    // The bare program name is also the first word of every caption built by BildeTitel.
    EXPECT_EQ(ProgrammTitel, u"Velmora"_s);
    EXPECT_EQ(BildeTitel(u"Neu.txt"_s), u"Velmora  - Neu.txt"_s);
    // An empty file name part leaves the hyphen and one blank at the end.
    EXPECT_EQ(BildeTitel(QString()), u"Velmora  - "_s);
}

} // namespace
} // namespace velmora
