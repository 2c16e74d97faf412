/*
 * Turns paths between QString and system bytes through Qt's locale encoding, carrying each byte
 * the locale cannot decode as a lone surrogate U+DC80 to U+DCFF.
 */
#include "platform/Systempfad.h"

#include "core/cipher/Utf8Lauf.h"

#include <QFile>

namespace velmora {

namespace {

bool IstFluchtzeichen(QStringView pfad, qsizetype i)
{
    const char16_t c = pfad[i].unicode();
    // A low surrogate right after a high one is half of a real character, not an escaped byte.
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
    // The loop runs one step past the end so that the text after the last escape is encoded too:
    // "caf", U+DCE9, "x" gives the bytes of "caf", then 0xE9, then those of "x".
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
    // A name that encodes back to exactly these bytes is returned as it is; otherwise decoding
    // lost bytes.
    if (QFile::encodeName(name) == roh) {
        return name;
    }
    // Byte by byte: what reads as UTF-8 as such, every other byte escaped.
    QString ergebnis;
    const std::string_view bytes = systempfad;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t laenge = Utf8Laenge(bytes.substr(i));
        if (laenge == 0) {
            ergebnis += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        ergebnis += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(laenge));
        i += laenge;
    }
    return ergebnis;
}

} // namespace velmora
