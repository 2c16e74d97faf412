/*
 * Maps between Windows-1252 bytes and Qt's UTF-16 text through one pair of tables built on first
 * use: an array from byte to character and a hash from each character at or above U+0100 back to
 * its byte. DekodiereAnsi and KodiereAnsi convert one unit per byte. AnsiZuEditor and EditorZuAnsi
 * also turn CRLF into the editor's '\n' and a lone CR or LF into the markers SichtbaresCR and
 * SichtbaresLF, and back again. BereinigeEingabe reduces input to line breaks, the markers and
 * characters that have a byte.
 */
#include "core/text/Ansi.h"

#include <QHash>

#include <array>

namespace velmora {

namespace {

// zeichen is indexed by byte; bytes holds only characters at or above 0x100, since below that a
// character's number is its byte candidate.
struct AnsiTabellen
{
    std::array<char16_t, 256> zeichen{};
    QHash<char16_t, unsigned char> bytes;

    AnsiTabellen()
    {
        // Written out rather than asked of QStringDecoder: a Qt built without ICU knows no
        // "windows-1252" and would silently turn the whole block into Latin-1.
        // The five codes that 1252 leaves open keep their own numbers, so they survive.
        static constexpr std::array<char16_t, 32> Block80{
            0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
        for (int i = 0; i < 256; ++i) {
            const char16_t c = (i >= 0x80 && i < 0xA0) ? Block80[i - 0x80] : char16_t(i);
            zeichen[i] = c;
            // Characters below 0x100 need no hash entry, because Byte answers them from the
            // zeichen array.
            if (c >= 0x100) {
                bytes.insert(c, static_cast<unsigned char>(i));
            }
        }
    }

    // -1 where the character has no 1252 form.
    int Byte(char16_t c) const
    {
        if (c < 0x100) {
            // 0x80..0x9F are 1252's printable block unless the code is one of the open five.
            if (c >= 0x80 && c < 0xA0 && zeichen[c] != c) {
                return -1;
            }
            return c;
        }
        // Above U+00FF only characters put into the hash have a byte; any other, such as a CJK
        // ideograph, gives -1.
        const auto it = bytes.constFind(c);
        return it == bytes.constEnd() ? -1 : *it;
    }
};

const AnsiTabellen& Tabellen()
{
    // A function-local static is initialised once, on the first call, even when several threads
    // make that first call.
    static const AnsiTabellen tabellen;
    return tabellen;
}

} // namespace

QString DekodiereAnsi(std::string_view bytes)
{
    const auto& t = Tabellen();
    // Every table entry fits one char16_t, so the result has exactly one unit per byte and can be
    // filled by index.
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
    // Length stays equal: a character without a byte becomes '?', so a surrogate pair yields two
    // '?'.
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

QString AnsiZuEditor(std::string_view bytes)
{
    const auto& t = Tabellen();
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Only CR directly before LF is a line break; "a\r\nb\rc\n" becomes a, '\n', b,
        // SichtbaresCR, c, SichtbaresLF.
        if (b == '\r') {
            if (i + 1 < n && bytes[i + 1] == '\n') {
                text.append(QLatin1Char('\n'));
                ++i;
            } else {
                text.append(QChar(SichtbaresCR));
            }
        } else if (b == '\n') {
            // A bare LF is shown as its marker, so that EditorZuAnsi writes it back as one LF and
            // not as CRLF.
            text.append(QChar(SichtbaresLF));
        } else {
            text.append(QChar(t.zeichen[b]));
        }
    }
    return text;
}

std::string EditorZuAnsi(QStringView editorText)
{
    const auto& t = Tabellen();
    std::string bytes;
    // The extra 64 leaves room for the CR that each line break adds; with more breaks the string
    // just grows.
    bytes.reserve(static_cast<std::size_t>(editorText.size()) + 64);
    for (const QChar c : editorText) {
        switch (c.unicode()) {
        // Every editor line break, including the Unicode separators, becomes CRLF, the form
        // AnsiZuEditor turned into '\n'.
        case u'\n':
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            bytes.append("\r\n", 2);
            break;
        case SichtbaresCR:
            bytes.push_back('\r');
            break;
        case SichtbaresLF:
            bytes.push_back('\n');
            break;
        default: {
            const int b = t.Byte(c.unicode());
            bytes.push_back(static_cast<char>(b < 0 ? '?' : b));
        }
        }
    }
    return bytes;
}

// Unlike AnsiZuEditor, a lone CR here becomes a plain line break: "x\r\ny\rz" becomes "x\ny\nz".
QString BereinigeEingabe(QStringView text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            ergebnis.append(QLatin1Char('\n'));
        } else if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            ergebnis.append(QLatin1Char('\n'));
        } else if (c == QChar(SichtbaresCR) || c == QChar(SichtbaresLF) || HatAnsiForm(c)) {
            ergebnis.append(c);
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // One character outside the basic plane is one '?', not two.
            ergebnis.append(QLatin1Char('?'));
            ++i;
        } else {
            // Reached by a lone surrogate or any character without a 1252 byte.
            ergebnis.append(QLatin1Char('?'));
        }
    }
    return ergebnis;
}

} // namespace velmora
