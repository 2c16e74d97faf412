/*
 * Converts between Windows-1252 bytes and editor text. A 256-entry table, built once from the
 * document-level codec, serves decoding. Encoding asks NachWindows1252 for each character and
 * writes '?' where it returns no byte. AnsiZuEditor and EditorZuAnsi add the line-break rules: the
 * document's break becomes an editor line, and a lone CR or LF of the other kind becomes a visible
 * mark that turns back into its byte. BereinigeEingabe limits incoming text to what these
 * conversions can write.
 */
#include "platform/Ansi.h"

#include "platform/Editortext.h"

#include "core/dokument/Zeichensatz.h"

#include <array>

namespace velmora {

namespace {

// The document level's Windows-1252 codec, with the byte-to-character side as a table for the
// editor's per-character loops.
struct AnsiTabellen
{
    std::array<char16_t, 256> zeichen{};

    AnsiTabellen()
    {
        for (int i = 0; i < 256; ++i) {
            zeichen[i] = static_cast<char16_t>(AusWindows1252(static_cast<unsigned char>(i)));
        }
    }

    // -1 where the character has no 1252 form.
    static int Byte(char16_t c) { return NachWindows1252(c); }
};

const AnsiTabellen& Tabellen()
{
    // A function-local static is built on the first call, and C++11 makes its initialization
    // thread-safe.
    static const AnsiTabellen tabellen;
    return tabellen;
}

} // namespace

QString DekodiereAnsi(std::string_view bytes)
{
    const auto& t = Tabellen();
    // One character per byte, so the size is known up front and every slot gets written.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    auto* ziel = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ziel[i] = QChar(t.zeichen[static_cast<unsigned char>(bytes[i])]);
    }
    return text;
}

std::string KodiereAnsi(QStringView text)
{
    const auto& t = Tabellen();
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = t.Byte(text[i].unicode());
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(b < 0 ? '?' : b);
    }
    return bytes;
}

bool HatAnsiForm(QChar zeichen)
{
    return Tabellen().Byte(zeichen.unicode()) >= 0;
}

QString AnsiZuEditor(std::string_view bytes, Zeilenende umbruch)
{
    const bool nurLf = umbruch == Zeilenende::Lf;
    const auto& t = Tabellen();
    const std::size_t n = bytes.size();
    // A CR LF pair shrinks to one character, so the text is never longer than the bytes.
    QString text(static_cast<qsizetype>(n), Qt::Uninitialized);
    auto* ziel = reinterpret_cast<char16_t*>(text.data());
    auto* anfang = ziel;
    const auto* quelle = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = quelle[i];
        if (b == '\r') {
            // In an LF document a CR never belongs to a break. The bytes a, CR, LF, b therefore
            // give a, the CR mark, a line break, b.
            if (!nurLf && i + 1 < n && quelle[i + 1] == '\n') {
                *ziel++ = u'\n';
                ++i;
            } else {
                *ziel++ = SichtbaresCR;
            }
        } else if (b == '\n') {
            *ziel++ = nurLf ? u'\n' : SichtbaresLF;
        } else {
            *ziel++ = t.zeichen[b];
        }
    }
    // Shrinks the text to what was written; for example, a, CR, LF, b is 4 bytes in a CR LF
    // document but 3 characters.
    text.truncate(ziel - anfang);
    return text;
}

std::string EditorZuAnsi(QStringView editorText, Zeilenende umbruch)
{
    const bool nurLf = umbruch == Zeilenende::Lf;
    const auto& t = Tabellen();
    // Each line break grows to two bytes; twice the length is always enough.
    std::string bytes(static_cast<std::size_t>(editorText.size()) * 2, '\0');
    char* ziel = bytes.data();
    for (qsizetype i = 0; i < editorText.size(); ++i) {
        const char16_t c = editorText[i].unicode();
        // ASCII other than LF maps to itself in 1252, so it skips the table lookup.
        if (c < 0x80 && c != u'\n') {
            *ziel++ = static_cast<char>(c);
            continue;
        }
        switch (c) {
        case u'\n':
        // Paragraph and line separators count as line breaks and are written as CR LF or LF, just
        // like '\n'.
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            if (!nurLf) {
                *ziel++ = '\r';
            }
            *ziel++ = '\n';
            break;
        case SichtbaresCR:
            *ziel++ = '\r';
            break;
        case SichtbaresLF:
            *ziel++ = '\n';
            break;
        default: {
            const int b = t.Byte(c);
            *ziel++ = static_cast<char>(b < 0 ? '?' : b);
            // One character outside the basic plane is one '?', not two.
            if (QChar::isHighSurrogate(c) && i + 1 < editorText.size() &&
                editorText[i + 1].isLowSurrogate()) {
                ++i;
            }
        }
        }
    }
    bytes.resize(static_cast<std::size_t>(ziel - bytes.data()));
    return bytes;
}

QString BereinigeEingabe(QStringView text, Kodierung zeichen)
{
    // In a UTF-8 document, characters without a 1252 form are kept: surrogate pairs whole, others
    // through EditorStandIn. In a 1252 document they become '?', and a lone surrogate becomes '?'
    // in both kinds.
    const bool alles = zeichen == Kodierung::Utf8;
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            // CR LF collapses to one break and a lone CR is one break too; for example, a, CR, CR,
            // LF, b gives a, break, break, b.
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            ergebnis.append(QLatin1Char('\n'));
        } else if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            ergebnis.append(QLatin1Char('\n'));
        } else if (c == QChar(SichtbaresCR) || c == QChar(SichtbaresLF) || HatAnsiForm(c)) {
            ergebnis.append(c);
        } else if (alles && c.isHighSurrogate() && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            ergebnis.append(c);
            ergebnis.append(text[++i]);
        } else if (alles && !c.isSurrogate()) {
            ergebnis.append(QChar(EditorStandIn(c.unicode())));
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // One character outside the basic plane is one '?', not two.
            ergebnis.append(QLatin1Char('?'));
            ++i;
        } else {
            ergebnis.append(QLatin1Char('?'));
        }
    }
    return ergebnis;
}

} // namespace velmora
