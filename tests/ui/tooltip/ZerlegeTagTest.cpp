/*
 * Tests ZerlegeTag, which reads a tooltip tag string into an optional TipInfo holding text, back
 * colour, fore colour and font style. It first checks the tags the main window uses, then a table
 * of edge cases. Those cases cover a missing marker, a marker found inside the text, missing
 * terminators, exact code matching and numbers used as colours. A separate test reads many numeric
 * colour fields in both positions. A final test builds every short mix of tag pieces and checks
 * that each one gives a result consistent with the text marker.
 */
#include "ui/tooltip/ZerlegeTag.h"
#include "Zeilenname.h"

#include "QtAusgabe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace velmora {

// gtest finds this overload through the type's namespace and uses it to print a TipInfo when a
// comparison fails.
void PrintTo(const TipInfo& info, std::ostream* aus)
{
    // Indexed by the enum's integer value, so the names must keep TipFont's order.
    static const char* const stile[] = {"Plain", "Bold", "Italic", "BoldItalic", "TimesNewRoman10"};
    PrintTo(info.Text, aus);
    *aus << std::hex << " back 0x" << info.BackColor << " fore 0x" << info.ForeColor << std::dec
         << ' ' << stile[static_cast<int>(info.FontStyle)];
}

namespace {

using namespace Qt::StringLiterals;

// By the tests below, Weiss is the back colour for code V and Dunkelblau the fore colour for code
// B; Hellgelb and Schwarz are what an unrecognised back or fore field gives.
constexpr std::uint32_t Weiss = 0xFFFFFF;
constexpr std::uint32_t Dunkelblau = 0x800000;
constexpr std::uint32_t Hellgelb = 0x80FFFF;
constexpr std::uint32_t Schwarz = 0;

TipInfo Tip(const QString& text, std::uint32_t back, std::uint32_t fore, TipFont stil)
{
    return TipInfo{text, back, fore, stil};
}

TEST(ZerlegeTag, TagsInUse)
{
    // clang-format off
    const QString tags[][2] = {
        {u"TT:[Neu] (BC:V/FC:B/FS:V)"_s,                                       u"Neu"_s},
        {u"TT:[Datei öffnen] (BC:V/FC:B/FS:V)"_s,                              u"Datei öffnen"_s},
        {u"TT:[Datei speichern] (BC:V/FC:B/FS:V)"_s,                           u"Datei speichern"_s},
        {u"TT:[Datei löschen] (BC:V/FC:B/FS:V)"_s,                             u"Datei löschen"_s},
        {u"TT:[Datei drucken] (BC:V/FC:B/FS:V)"_s,                             u"Datei drucken"_s},
        {u"TT:[Verschlüsseln] (BC:V/FC:B/FS:V)"_s,                             u"Verschlüsseln"_s},
        {u"TT:[Entschlüsseln] (BC:V/FC:B/FS:V)"_s,                             u"Entschlüsseln"_s},
        {u"TT:[Hilfe] (BC:V/FC:B/FS:V)"_s,                                     u"Hilfe"_s},
        {u"TT:[Sichere Verschlüsselung] (BC:V/FC:B/FS:V)"_s,                   u"Sichere Verschlüsselung"_s},
        {u"TT:[Einfache Verschlüsselung] (BC:V/FC:B/FS:V)"_s,                  u"Einfache Verschlüsselung"_s},
        {u"TT:[Bitte geben sie ein Schlüsselwort ein!] (BC:V/FC:B/FS:V)"_s,    u"Bitte geben sie ein Schlüsselwort ein!"_s},
        {u"TT:[Schlüsselbuchstabe] (BC:V/FC:B/FS:V)"_s,                        u"Schlüsselbuchstabe"_s},
        {u"TT:[Wählen sie hier den Schlüsselbuchstaben!] (BC:V/FC:B/FS:V)"_s,  u"Wählen sie hier den Schlüsselbuchstaben!"_s},
    };
    // clang-format on
    for (const auto& [tag, text] : tags) {
        // Every tag in use gives the same look, differing only in its text.
        EXPECT_EQ(ZerlegeTag(tag), Tip(text, Weiss, Dunkelblau, TipFont::TimesNewRoman10));
    }
}

struct TagFall
{
    const char* name;
    QString tag;
    std::optional<TipInfo> erwartet;
};

// Prints only the row's name, so failure output stays short.
void PrintTo(const TagFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class ZerlegeTagFall : public testing::TestWithParam<TagFall>
{
};

TEST_P(ZerlegeTagFall, GivesTheExpectedTip)
{
    EXPECT_EQ(ZerlegeTag(GetParam().tag), GetParam().erwartet);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tags, ZerlegeTagFall, testing::Values(
    // Every code of the three tables.
    TagFall{"CodesARX", u"TT:[Hallo] (BC:A/FC:R/FS:X)"_s, Tip(u"Hallo"_s, 0xFFFF80, 0x0000FF, TipFont::BoldItalic)},
    TagFall{"CodesGGB", u"TT:[x] (BC:G/FC:G/FS:B)"_s, Tip(u"x"_s, 0x80FF80, 0x00FF00, TipFont::Bold)},
    TagFall{"CodesY0I", u"TT:[x] (BC:Y/FC:0/FS:I)"_s, Tip(u"x"_s, 0x80FFFF, Schwarz, TipFont::Italic)},
    TagFall{"CodeW", u"TT:[x] (BC:W/FC:B/FS:V)"_s, Tip(u"x"_s, 0xD7FFFF, Dunkelblau, TipFont::TimesNewRoman10)},

    // No tooltip tag at all.
    TagFall{"Empty", u""_s, std::nullopt},
    TagFall{"LowerCaseMarker", u"tt:[Neu] (BC:V/FC:B/FS:V)"_s, std::nullopt},
    TagFall{"MarkerWithoutColon", u"TT[Neu] (BC:V/FC:B/FS:V)"_s, std::nullopt},
    TagFall{"OnlyLookMarkers", u"(BC:V/FC:B/FS:V)"_s, std::nullopt},
    TagFall{"MarkerCut", u"TT:"_s, std::nullopt},

    // The text.
    TagFall{"TextOnlyNoTerminator", u"TT:[Nur Text"_s, Tip(u"Nur Text"_s, Hellgelb, Schwarz, TipFont::Plain)},
    TagFall{"TextOnlyClosed", u"TT:[Nur Text]"_s, Tip(u"Nur Text"_s, Hellgelb, Schwarz, TipFont::Plain)},
    TagFall{"MarkerAlone", u"TT:["_s, Tip(u""_s, Hellgelb, Schwarz, TipFont::Plain)},
    TagFall{"EmptyText", u"TT:[] (BC:V/FC:B/FS:V)"_s, Tip(u""_s, Weiss, Dunkelblau, TipFont::TimesNewRoman10)},
    TagFall{"TextWithBracketsSlashesBlanks", u"TT:[ (a/b) c ] (BC:V/FC:B/FS:V)"_s, Tip(u" (a/b) c "_s, Weiss, Dunkelblau, TipFont::TimesNewRoman10)},
    TagFall{"TextEndsAtFirstBracket", u"TT:[a]b] (BC:V/FC:B/FS:V)"_s, Tip(u"a"_s, Weiss, Dunkelblau, TipFont::TimesNewRoman10)},
    TagFall{"CharactersBeforeMarker", u"xyz TT:[Neu] (BC:V/FC:B/FS:V)"_s, Tip(u"Neu"_s, Weiss, Dunkelblau, TipFont::TimesNewRoman10)},
    TagFall{"SecondTextMarkerIsText", u"TT:[TT:[a] (BC:V/FC:B/FS:V)"_s, Tip(u"TT:[a"_s, Weiss, Dunkelblau, TipFont::TimesNewRoman10)},

    // A marker inside the text is found before the real one.
    TagFall{"ForeMarkerInText", u"TT:[a/FC:R/b] (BC:V/FC:B/FS:V)"_s, Tip(u"a/FC:R/b"_s, Weiss, 0x0000FF, TipFont::TimesNewRoman10)},
    TagFall{"FontMarkerInText", u"TT:[x/FS:B)] (BC:V/FC:B/FS:V)"_s, Tip(u"x/FS:B)"_s, Weiss, Dunkelblau, TipFont::Bold)},
    TagFall{"BackMarkerInText", u"TT:[(BC:A/] (BC:V/FC:B/FS:V)"_s, Tip(u"(BC:A/"_s, 0xFFFF80, Dunkelblau, TipFont::TimesNewRoman10)},

    // Markers in other orders.
    TagFall{"LookBeforeText", u"(BC:A/FC:R/FS:B) TT:[Text]"_s, Tip(u"Text"_s, 0xFFFF80, 0x0000FF, TipFont::Bold)},
    TagFall{"FontFirst", u"/FS:I) TT:[t] (BC:G/FC:G/"_s, Tip(u"t"_s, 0x80FF80, 0x00FF00, TipFont::Italic)},
    // FS before FC: the fore field keeps ")", the font field keeps "/FC:B".
    TagFall{"FontBeforeFore", u"TT:[x] (BC:V/FS:V/FC:B)"_s, Tip(u"x"_s, Weiss, Schwarz, TipFont::Plain)},

    // Missing markers: the field starts at the fourth character of the tag.
    TagFall{"BackAloneClosedByParen", u"TT:[x] (BC:V)"_s, Tip(u"x"_s, Hellgelb, Schwarz, TipFont::Plain)},
    TagFall{"NoBackMarker", u"TT:[x] (/FC:B/FS:V)"_s, Tip(u"x"_s, Hellgelb, Dunkelblau, TipFont::TimesNewRoman10)},
    TagFall{"NoFontMarker", u"TT:[x] (BC:A/FC:R)"_s, Tip(u"x"_s, 0xFFFF80, Schwarz, TipFont::Plain)},
    // Behind a missing marker the field begins at the fourth character: here "5" of "TT:5".
    TagFall{"MissingMarkerReadsFromFourthCharacter", u"xTT5TT:[a]"_s, Tip(u"a"_s, 5, 5, TipFont::Plain)},

    // Missing terminators: the field runs to the end of the tag.
    TagFall{"BackToEnd", u"TT:[x] (BC:A"_s, Tip(u"x"_s, 0xFFFF80, Schwarz, TipFont::Plain)},
    TagFall{"ForeToEnd", u"TT:[x] (BC:V/FC:R"_s, Tip(u"x"_s, Weiss, 0x0000FF, TipFont::Plain)},
    TagFall{"FontToEnd", u"TT:[x] (BC:V/FC:B/FS:I"_s, Tip(u"x"_s, Weiss, Dunkelblau, TipFont::Italic)},

    // Codes are compared exactly.
    TagFall{"LowerCaseCodes", u"TT:[x] (BC:v/FC:b/FS:v)"_s, Tip(u"x"_s, Hellgelb, Schwarz, TipFont::Plain)},
    TagFall{"CodesFollowedByBlank", u"TT:[x] (BC:V /FC:B /FS:V )"_s, Tip(u"x"_s, Hellgelb, Schwarz, TipFont::Plain)},
    TagFall{"CodesAfterBlank", u"TT:[x] (BC: V/FC: B/FS: V)"_s, Tip(u"x"_s, Hellgelb, Schwarz, TipFont::Plain)},
    TagFall{"DoubleCodes", u"TT:[x] (BC:VV/FC:BB/FS:VV)"_s, Tip(u"x"_s, Hellgelb, Schwarz, TipFont::Plain)},
    TagFall{"EmptyFields", u"TT:[x] (BC:/FC:/FS:)"_s, Tip(u"x"_s, Hellgelb, Schwarz, TipFont::Plain)},
    TagFall{"FontCodesAreNotColourCodes", u"TT:[x] (BC:X/FC:I/FS:R)"_s, Tip(u"x"_s, Hellgelb, Schwarz, TipFont::Plain)},

    // Numbers as colours.
    TagFall{"Back255", u"TT:[x] (BC:255/FC:B/FS:V)"_s, Tip(u"x"_s, 0x0000FF, Dunkelblau, TipFont::TimesNewRoman10)},
    TagFall{"BackZeroIsDefault", u"TT:[x] (BC:0/FC:B/FS:V)"_s, Tip(u"x"_s, Hellgelb, Dunkelblau, TipFont::TimesNewRoman10)},
    TagFall{"ForeZeroIsBlack", u"TT:[x] (BC:V/FC:0/FS:V)"_s, Tip(u"x"_s, Weiss, Schwarz, TipFont::TimesNewRoman10)},
    TagFall{"ForeNumber", u"TT:[x] (BC:16777215/FC:8388608/FS:V)"_s, Tip(u"x"_s, Weiss, Dunkelblau, TipFont::TimesNewRoman10)}
), test::Zeilenname());
// clang-format on

struct ZahlFall
{
    // Inserted both as the FC field and as the BC field of an otherwise fixed tag.
    const char* feld;
    std::uint32_t wert;
};

// A colour field read as a number, once as back and once as fore colour.
TEST(ZerlegeTag, NumericColours)
{
    // clang-format off
    const ZahlFall faelle[] = {
        {"255", 255},          {"+255", 255},         {"  255", 255},       {"255abc", 255},
        {"007", 7},            {"0", 0},              {"-0", 0},            {"abc", 0},
        {"2.5", 2},            {"3.5", 4},            {"0.5", 0},           {"1.5", 2},
        {"12.5", 12},          {"13.5", 14},          {"2.51", 3},          {"2.49", 2},
        {"2.500000", 2},       {"2.5000001", 3},      {"0.6", 1},           {"9.9x", 10},
        {"-1", 0xFFFFFFFF},    {"-2.5", 0xFFFFFFFE},  {"-3.5", 0xFFFFFFFC}, {"-0.5", 0},
        {"  -7", 0xFFFFFFF9},  {"5.", 5},             {"5.x", 5},           {".5", 0},
        {"- 5", 0},            {"+-5", 0},            {"\t5", 0},
        // Only plain decimal numbers: no exponent, no hexadecimal.
        {"1e3", 1},            {"0x1F", 0},           {"&HFF", 0},          {"1E+2", 1},
        // Held within the signed 32-bit range, then kept as its bit pattern.
        {"2147483647", 0x7FFFFFFF},            {"2147483648", 0x7FFFFFFF},
        {"4294967295", 0x7FFFFFFF},            {"2147483646.5", 0x7FFFFFFE},
        {"2147483647.5", 0x7FFFFFFF},          {"99999999999999999999999999999", 0x7FFFFFFF},
        {"-2147483648", 0x80000000},           {"-2147483649", 0x80000000},
        {"-2147483648.5", 0x80000000},         {"-99999999999999999999999999.9", 0x80000000},
    };
    // clang-format on
    for (const ZahlFall& f : faelle) {
        // Each failure message names the field text that caused it.
        SCOPED_TRACE(f.feld);
        const QString feld = QString::fromLatin1(f.feld);
        const auto fore = ZerlegeTag(u"TT:[x] (BC:V/FC:"_s + feld + u"/FS:V)"_s);
        ASSERT_TRUE(fore.has_value());
        // By the table, halves round to the even neighbour (2.5 gives 2, 3.5 gives 4), parsing
        // stops at the first character that is not a digit ("255abc" gives 255), and negatives
        // keep their 32-bit pattern (-1 gives 0xFFFFFFFF).
        EXPECT_EQ(fore->ForeColor, f.wert);
        const auto back = ZerlegeTag(u"TT:[x] (BC:"_s + feld + u"/FC:B/FS:V)"_s);
        ASSERT_TRUE(back.has_value());
        // A back colour of 0 gives way to Hellgelb, so "abc" or "-0" give Hellgelb as back colour
        // but 0 as fore colour.
        EXPECT_EQ(back->BackColor, f.wert == 0 ? Hellgelb : f.wert);
    }
}

// Every tag put together from the pieces that matter gives a result: a tip exactly when it
// holds "TT:[", with the text behind the first marker up to the next "]".
TEST(ZerlegeTag, AnyMixOfPiecesGivesAResult)
{
    // Twelve pieces: the four markers, the terminators, a sign, a fraction, a blank and single
    // letters that might form codes or markers.
    const QString teile[] = {u"TT:["_s, u"]"_s,  u"(BC:"_s, u"/FC:"_s, u"/FS:"_s, u"/"_s,
                             u")"_s,    u"-9"_s, u".5"_s,   u" "_s,    u"V"_s,    u"T"_s};
    constexpr int n = static_cast<int>(std::size(teile));
    // Starts from one empty tag, so the first round yields the 12 single pieces.
    std::vector<QString> tags{QString()};
    // Round k holds 12^k tags, so up to length 5 there are 12 + 144 + 1728 + 20736 + 248832 =
    // 271452 calls.
    for (int laenge = 1; laenge <= 5; ++laenge) {
        std::vector<QString> laenger;
        laenger.reserve(tags.size() * n);
        for (const QString& tag : tags) {
            for (const QString& teil : teile) {
                laenger.push_back(tag + teil);
            }
        }
        for (const QString& tag : laenger) {
            const auto tip = ZerlegeTag(tag);
            // The tip is expected exactly when this first marker exists; a marker spread across
            // two pieces, such as "T" followed by "T:[", still counts because the search runs on
            // the joined tag.
            const qsizetype marker = tag.indexOf(u"TT:["_s);
            ASSERT_EQ(tip.has_value(), marker >= 0) << tag.toStdString();
            if (tip) {
                // Skips the four characters of "TT:[".
                const QString rest = tag.sliced(marker + 4);
                // Without a "]", left(-1) returns the whole rest, so the text then runs to the end
                // of the tag.
                ASSERT_EQ(tip->Text, rest.left(rest.indexOf(u']')));
                // No mix can yield a zero back colour, since a zero back field is replaced by the
                // default.
                ASSERT_NE(tip->BackColor, 0u) << tag.toStdString();
            }
        }
        // Only the tags of the newest length are extended in the next round.
        tags = std::move(laenger);
    }
}

} // namespace
} // namespace velmora
