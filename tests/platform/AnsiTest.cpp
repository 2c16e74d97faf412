#include "platform/Ansi.h"

#include "AlleBytes.h"
#include "QtAusgabe.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmora {
namespace {

using namespace Qt::StringLiterals;
using test::AlleBytes;

TEST(Ansi, EveryByteHasItsOwnCharacterAndComesBack)
{
    const std::string bytes = AlleBytes();
    const QString text = DekodiereAnsi(bytes);
    ASSERT_EQ(text.size(), 256);
    const std::set<char16_t> verschiedene(text.utf16(), text.utf16() + text.size());
    EXPECT_EQ(verschiedene.size(), 256u);
    EXPECT_EQ(KodiereAnsi(text), bytes);
    for (const QChar c : text) {
        EXPECT_TRUE(HatAnsiForm(c)) << std::hex << int(c.unicode());
    }
}

TEST(Ansi, EveryByteSurvivesTheEditor)
{
    const std::string alle = AlleBytes();
    EXPECT_EQ(EditorZuAnsi(AnsiZuEditor(alle)), alle);
    for (int b = 0; b < 256; ++b) {
        const std::string einzeln(1, static_cast<char>(b));
        EXPECT_EQ(EditorZuAnsi(AnsiZuEditor(einzeln)), einzeln) << "byte " << b;
    }
}

// Exactly the 256 characters that bytes decode to have a form; no other UTF-16 unit has.
TEST(Ansi, OnlyTheDecodedCharactersHaveAForm)
{
    const QString dekodiert = DekodiereAnsi(AlleBytes());
    const std::set<char16_t> erwartet(dekodiert.utf16(), dekodiert.utf16() + dekodiert.size());
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const auto einheit = static_cast<char16_t>(c);
        ASSERT_EQ(HatAnsiForm(QChar(einheit)), erwartet.count(einheit) == 1) << std::hex << int(c);
    }
}

struct Paar
{
    unsigned char byte;
    char16_t zeichen;
};

TEST(Ansi, KnownPairs)
{
    // clang-format off
    const Paar paare[] = {
        {0x00, u'\0'},   {0x41, u'A'},    {0x7F, 0x007F},
        {0x80, u'€'},    {0x82, u'‚'},    {0x85, u'…'},    {0x8A, u'Š'},   {0x8C, u'Œ'},
        {0x96, u'–'},    {0x99, u'™'},    {0x9F, u'Ÿ'},
        {0xA0, 0x00A0},  {0xA4, u'¤'},    {0xE4, u'ä'},    {0xF6, u'ö'},   {0xFC, u'ü'},
        {0xDF, u'ß'},    {0xC4, u'Ä'},    {0xFF, u'ÿ'},
        // The five codes 1252 leaves open keep their numbers.
        {0x81, 0x0081},  {0x8D, 0x008D},  {0x8F, 0x008F},  {0x90, 0x0090}, {0x9D, 0x009D},
    };
    // clang-format on
    for (const Paar& p : paare) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(p.byte));
        const std::string byte(1, static_cast<char>(p.byte));
        const QString zeichen{QChar(p.zeichen)};
        EXPECT_EQ(DekodiereAnsi(byte), zeichen);
        EXPECT_EQ(KodiereAnsi(zeichen), byte);
    }
}

TEST(Ansi, CharactersWithoutAFormBecomeQuestionMarks)
{
    // clang-format off
    const char16_t ohneForm[] = {
        0x0080,  // its byte belongs to the euro sign
        0x009F,  // likewise for Ÿ
        0x0100, 0x0153 + 1, 0x20AD, 0x4E2D, 0xFFFD,
        0x2028, 0x2029,        // line and paragraph separators are the editor's business
        0x240D, 0x240A,        // so are the stand-ins for a lone CR and LF
        0xD83D, 0xDE00,        // halves of a surrogate pair
    };
    // clang-format on
    for (const char16_t c : ohneForm) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(c));
        EXPECT_FALSE(HatAnsiForm(QChar(c)));
        EXPECT_EQ(KodiereAnsi(QString(QChar(c))), "?");
    }
    EXPECT_EQ(KodiereAnsi(u"a€中b"), "a\x80?b");
}

// Cross-check of the written-out table where Qt can decode 1252 itself (with ICU).
TEST(Ansi, AgreesWithTheSystemDecoder)
{
    QStringDecoder system("windows-1252");
    if (!system.isValid()) {
        GTEST_SKIP() << "this Qt has no windows-1252 decoder to compare with";
    }
    const std::string bytes = AlleBytes();
    const QString vonSystem = system(QByteArray(bytes.data(), 256));
    const QString eigen = DekodiereAnsi(bytes);
    ASSERT_EQ(vonSystem.size(), 256);
    for (int b = 0; b < 256; ++b) {
        if (vonSystem[b] != QChar::ReplacementCharacter) {
            EXPECT_EQ(eigen[b], vonSystem[b]) << "byte " << b;
        }
    }
}

struct EditorFall
{
    const char* name;
    std::string bytes;
    QString editor;
};

TEST(Ansi, LineBreaksInTheEditor)
{
    const QString cr{QChar(SichtbaresCR)};
    const QString lf{QChar(SichtbaresLF)};
    const EditorFall faelle[] = {
        {"leer", "", u""_s},
        {"CR LF is a block break", "a\r\nb", u"a\nb"_s},
        {"two breaks", "\r\n\r\n", u"\n\n"_s},
        {"lone CR", "a\rb", u"a"_s + cr + u"b"_s},
        {"lone LF", "a\nb", u"a"_s + lf + u"b"_s},
        {"LF CR is no break", "\n\r", lf + cr},
        {"CR before CR LF", "\r\r\n", cr + u"\n"_s},
        {"LF after CR LF", "\r\n\n", u"\n"_s + lf},
        {"CR at the end", "x\r", u"x"_s + cr},
        {"bytes above 127", "\x80\xE4\xDF", u"€äß"_s},
    };
    for (const EditorFall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(AnsiZuEditor(f.bytes), f.editor);
        EXPECT_EQ(EditorZuAnsi(f.editor), f.bytes);
    }
}

TEST(Ansi, EditorSeparatorsAndForeignCharactersOnTheWayOut)
{
    EXPECT_EQ(EditorZuAnsi(u"a\u2029b"), "a\r\nb");
    EXPECT_EQ(EditorZuAnsi(u"a\u2028b"), "a\r\nb");
    EXPECT_EQ(EditorZuAnsi(u"€中"), "\x80?");
    // A lone CR shown right before a lone LF is written as the pair and so reads back as
    // one line break: no byte sequence can keep them apart.
    const QString crLf = QString(QChar(SichtbaresCR)) + QChar(SichtbaresLF);
    EXPECT_EQ(EditorZuAnsi(crLf), "\r\n");
    EXPECT_EQ(AnsiZuEditor("\r\n"), u"\n"_s);
}

struct EingabeFall
{
    const char* name;
    QString eingabe;
    QString erwartet;
};

TEST(Ansi, BereinigeEingabe)
{
    const QString cr{QChar(SichtbaresCR)};
    const EingabeFall faelle[] = {
        {"CR LF", u"a\r\nb"_s, u"a\nb"_s},
        {"lone CR", u"a\rb"_s, u"a\nb"_s},
        {"CR at the end", u"a\r"_s, u"a\n"_s},
        {"CR CR LF", u"\r\r\n"_s, u"\n\n"_s},
        {"LF", u"a\nb"_s, u"a\nb"_s},
        {"paragraph separator", u"a\u2029b"_s, u"a\nb"_s},
        {"line separator", u"a\u2028b"_s, u"a\nb"_s},
        {"surrogate pair is one character", u"a😀b"_s, u"a?b"_s},
        {"lone high surrogate", u"a"_s + QChar(0xD83D) + u"b"_s, u"a?b"_s},
        {"lone low surrogate", u"a"_s + QChar(0xDE00), u"a?"_s},
        {"no 1252 form", u"中Ā"_s, u"??"_s},
        {"1252 kept", u"€äöüß…\t"_s, u"€äöüß…\t"_s},
        {"stand-in kept", cr, cr},
    };
    for (const EingabeFall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(BereinigeEingabe(f.eingabe), f.erwartet);
    }
}

// What the editor accepts is what a save and a reload give back.
TEST(Ansi, CleanedInputSurvivesSaveAndReload)
{
    QString alle;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        alle.append(QChar(static_cast<char16_t>(c)));
    }
    alle.append(u"😀\r\n\r\n\r");
    const QString sauber = BereinigeEingabe(alle);
    EXPECT_EQ(AnsiZuEditor(EditorZuAnsi(sauber)), sauber);
}

} // namespace
} // namespace velmora
