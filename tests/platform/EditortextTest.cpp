#include "Zeilenname.h"
#include "platform/Editortext.h"

#include "QtAusgabe.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmora {
namespace {

using namespace Qt::StringLiterals;

// The bool is true only in Utf8BomLf, and text written in that kind starts with the UTF-8 byte
// order mark.
constexpr Dokumentart Ansi{Kodierung::Windows1252, false, Zeilenende::CrLf};
constexpr Dokumentart AnsiLf{Kodierung::Windows1252, false, Zeilenende::Lf};
constexpr Dokumentart Utf8{Kodierung::Utf8, false, Zeilenende::CrLf};
constexpr Dokumentart Utf8Lf{Kodierung::Utf8, false, Zeilenende::Lf};
constexpr Dokumentart Utf8BomLf{Kodierung::Utf8, true, Zeilenende::Lf};

struct DateiFall
{
    const char* name;
    std::string bytes;
    Dokumentart art;
    QString editor; // what the editor shows
};

void PrintTo(const DateiFall& fall, std::ostream* aus)
{
    *aus << fall.name;
}

class DokumentartTest : public testing::TestWithParam<DateiFall>
{
};

TEST_P(DokumentartTest, KindEditorTextAndEveryByteBack)
{
    const DateiFall& fall = GetParam();
    const Dokumentart art = ErkenneDokumentart(fall.bytes);
    EXPECT_EQ(art, fall.art);
    const QString editor = DokumentZuEditor(fall.bytes, art);
    EXPECT_EQ(editor, fall.editor);
    EXPECT_EQ(EditorZuDokument(editor, art), fall.bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dateien, DokumentartTest, testing::Values(
    DateiFall{"Empty",             "",                              Ansi,      u""_s},
    DateiFall{"NoLineBreak",       "Hallo",                         Ansi,      u"Hallo"_s},
    DateiFall{"CrLf",              "a\r\nb\r\n",                    Ansi,      u"a\nb\n"_s},
    DateiFall{"Lf",                "a\nb\n",                        AnsiLf,    u"a\nb\n"_s},
    // One CR LF pair makes the file CR LF; its lone LF stays visible.
    DateiFall{"Mixed",             "a\r\nb\nc",                     Ansi,      u"a\nb\u240Ac"_s},
    DateiFall{"LoneCrInLf",        "a\rb\nc",                       AnsiLf,    u"a\u240Db\nc"_s},
    DateiFall{"LoneCrOnly",        "a\rb",                          Ansi,      u"a\u240Db"_s},
    DateiFall{"Windows1252",       "Gr\xFC\xDF" "e\r\n",            Ansi,      u"Grüße\n"_s},
    DateiFall{"Utf8Lf",            "Liebe Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\n",
                                                                     Utf8Lf,    u"Liebe Grüße aus Köln\n"_s},
    DateiFall{"Utf8CrLf",          "\xE2\x82\xAC 5\r\n\xF0\x9F\x98\x80", Utf8,  u"€ 5\n\U0001F600"_s},
    DateiFall{"Utf8BomAsciiOnly",  "\xEF\xBB\xBFplain\n",           Utf8BomLf, u"plain\n"_s},
    // Looks like UTF-8, so it is read as UTF-8; either way it is written back unchanged.
    DateiFall{"Ansi1252LikeUtf8",  "\xC3\xBC",                      Utf8,      u"ü"_s},
    DateiFall{"InvalidUtf8",       "\xC3\xBC\xFC\n",                AnsiLf,    u"Ã¼ü\n"_s},
    DateiFall{"BomThenInvalid",    "\xEF\xBB\xBF\xFF",              Ansi,      u"ï»¿ÿ"_s},
    // The stand-ins themselves in a file: Windows-1252, so that no byte changes.
    DateiFall{"Utf8WithStandIn",   "\xE2\x90\x8A\xC3\xBC",          Ansi,      u"â\u0090ŠÃ¼"_s}
), test::Zeilenname());
// clang-format on

TEST(Dokumentart, TypedTextGoesOutInTheDocumentsOwnKind)
{
    // Traced: "\n" and U+2029 are block breaks, so they give CR LF in Ansi and LF in the Lf kinds.
    // U+240D and U+240A give a lone CR and a lone LF in every kind. € gives 0x80 in Windows-1252
    // and E2 82 AC in UTF-8.
    const QString editor = u"a\nb\u240Dc\u240Ad\u2029e€"_s;
    EXPECT_EQ(EditorZuDokument(editor, Ansi), "a\r\nb\rc\nd\r\ne\x80");
    EXPECT_EQ(EditorZuDokument(editor, AnsiLf), "a\nb\rc\nd\ne\x80");
    EXPECT_EQ(EditorZuDokument(editor, Utf8BomLf), "\xEF\xBB\xBF"
                                                   "a\nb\rc\nd\ne\xE2\x82\xAC");
    // What Windows-1252 cannot hold becomes '?'; UTF-8 keeps it.
    EXPECT_EQ(EditorZuDokument(u"\U0001F600"_s, Ansi), "?");
    // UTF-8 keeps the emoji as its four bytes, where Windows-1252 has no form for it.
    EXPECT_EQ(EditorZuDokument(u"\U0001F600"_s, Utf8), "\xF0\x9F\x98\x80");
}

} // namespace
} // namespace velmora
