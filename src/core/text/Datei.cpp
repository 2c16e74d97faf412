/*
 * Converts the window's QString paths to the byte names the system takes, and back, and forwards
 * reading, writing and deleting to the functions that take byte paths. Systempfad encodes with
 * QFile::encodeName, except where an unpaired U+DC80–U+DCFF stands for one raw byte. Dateipfad
 * decodes with QFile::decodeName and keeps that result when re-encoding it gives the same bytes.
 * Otherwise it rebuilds the name byte by byte, and escapes each byte it cannot read so that
 * Systempfad turns it back into that byte.
 */
#include "core/text/Datei.h"

#include <QFile>

namespace velmora {

namespace {

bool IstFluchtzeichen(QStringView pfad, qsizetype i)
{
    const char16_t c = pfad[i].unicode();
    // A low surrogate preceded by a high one is the second half of a real character, not an
    // escaped byte.
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !pfad[i - 1].isHighSurrogate());
}

} // namespace

std::string Systempfad(const QString& pfad)
{
    bool geflohen = false;
    for (qsizetype i = 0; i < pfad.size() && !geflohen; ++i) {
        geflohen = IstFluchtzeichen(pfad, i);
    }
    if (!geflohen) {
        return QFile::encodeName(pfad).toStdString();
    }
    std::string bytes;
    qsizetype anfang = 0;
    // The loop runs to i == size so that the stretch after the last escape is written too. "caf",
    // U+DCE9, ".txt" gives encodeName("caf"), the byte 0xE9, then encodeName(".txt").
    for (qsizetype i = 0; i <= pfad.size(); ++i) {
        if (i < pfad.size() && !IstFluchtzeichen(pfad, i)) {
            continue;
        }
        bytes += QFile::encodeName(pfad.sliced(anfang, i - anfang)).toStdString();
        if (i < pfad.size()) {
            bytes += static_cast<char>(pfad[i].unicode() - 0xDC00);
        }
        anfang = i + 1;
    }
    return bytes;
}

QString Dateipfad(const std::string& systempfad)
{
    const QByteArray roh = QByteArray::fromStdString(systempfad);
    const QString name = QFile::decodeName(roh);
    // Decoding is exact only if encoding the result reproduces the original bytes.
    if (QFile::encodeName(name) == roh) {
        return name;
    }
    // Byte by byte: what reads as UTF-8 as such, every other byte escaped.
    QString ergebnis;
    for (std::size_t i = 0; i < systempfad.size();) {
        const auto b = static_cast<unsigned char>(systempfad[i]);
        // 0x80–0xC1 cannot start a sequence and get 0, so they are escaped.
        std::size_t laenge = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (laenge > 1) {
            const QString zeichen =
                QString::fromUtf8(systempfad.data() + i,
                                  static_cast<qsizetype>(std::min(laenge, systempfad.size() - i)));
            // Rejected when Qt could not decode the bytes or when they re-encode to another
            // length; then only the lead byte is escaped, and the next byte is examined anew.
            if (zeichen.contains(QChar::ReplacementCharacter) ||
                zeichen.toUtf8().size() != static_cast<qsizetype>(laenge)) {
                laenge = 0;
            } else {
                ergebnis += zeichen;
            }
        } else if (laenge == 1) {
            ergebnis += QChar(static_cast<char16_t>(b));
        }
        if (laenge == 0) {
            // For example, 0xE9 without valid continuation bytes becomes U+DCE9 and consumes just
            // that one byte.
            ergebnis += QChar(static_cast<char16_t>(0xDC00 + b));
            laenge = 1;
        }
        i += laenge;
    }
    return ergebnis;
}

std::string LeseDatei(const QString& pfad, std::size_t grenze)
{
    // Each wrapper converts the name with Systempfad and calls the overload that takes byte paths.
    return LeseDatei(Systempfad(pfad), grenze);
}

void SchreibeDatei(const QString& pfad, std::string_view text, Zeilenende umbruch)
{
    SchreibeDatei(Systempfad(pfad), text, umbruch);
}

void LoescheDatei(const QString& pfad)
{
    LoescheDatei(Systempfad(pfad));
}

} // namespace velmora
