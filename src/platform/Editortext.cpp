#include "platform/Editortext.h"

#include "platform/Ansi.h"

namespace velmora {

namespace {

// Characters of a file that Qt's text document would take as its own breaks or frame marks;
// in the editor each stands in as a noncharacter of its own, and the way back restores it.
constexpr char16_t EigeneZeichen[][2] = {
    {u'\u2028', u'\uFDD2'}, // line separator
    {u'\u2029', u'\uFDD3'}, // paragraph separator
    {u'\uFDD0', u'\uFDD4'}, // Qt's start of a frame
    {u'\uFDD1', u'\uFDD5'}, // Qt's end of a frame
};

} // namespace

// Linear search over the four pairs; only this direction lives in the table, the way back is the
// switch in EditorZuDokument, so a new pair must be added there too.
char16_t EditorStandIn(char16_t zeichen)
{
    for (const auto& paar : EigeneZeichen) {
        if (paar[0] == zeichen) {
            return paar[1];
        }
    }
    return zeichen;
}

QString DokumentZuEditor(std::string_view bytes, const Dokumentart& art)
{
    if (art.Zeichen == Kodierung::Windows1252) {
        return AnsiZuEditor(bytes, art.Umbruch);
    }
    // The mark is dropped only when the kind expects one and the bytes really begin with it.
    if (art.MitBom && bytes.substr(0, Utf8Bom.size()) == Utf8Bom) {
        bytes.remove_prefix(Utf8Bom.size());
    }
    const QString roh = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString text;
    text.reserve(roh.size());
    for (qsizetype i = 0; i < roh.size(); ++i) {
        const QChar c = roh[i];
        if (c == u'\r') {
            // Example for a CrLf document "a\r\nb\nc": "\r\n" becomes '\n', the lone '\n' becomes
            // SichtbaresLF, giving "a", '\n', "b", SichtbaresLF, "c".
            if (art.Umbruch == Zeilenende::CrLf && i + 1 < roh.size() && roh[i + 1] == u'\n') {
                text.append(u'\n');
                ++i;
            } else {
                text.append(QChar(SichtbaresCR));
            }
        } else if (c == u'\n' && art.Umbruch == Zeilenende::CrLf) {
            text.append(QChar(SichtbaresLF));
        } else {
            text.append(QChar(EditorStandIn(c.unicode())));
        }
    }
    return text;
}

QString DokumentAlsText(std::string_view bytes, const Dokumentart& art)
{
    if (art.Zeichen == Kodierung::Windows1252) {
        return DekodiereAnsi(bytes);
    }
    if (art.MitBom && bytes.substr(0, Utf8Bom.size()) == Utf8Bom) {
        bytes.remove_prefix(Utf8Bom.size());
    }
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string EditorZuDokument(QStringView editorText, const Dokumentart& art)
{
    if (art.Zeichen == Kodierung::Windows1252) {
        return EditorZuAnsi(editorText, art.Umbruch);
    }
    const std::string_view umbruch = Zeilenumbruch(art.Umbruch);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(editorText.size()) + 8);
    if (art.MitBom) {
        bytes.append(Utf8Bom);
    }
    qsizetype anfang = 0;
    // Converts the run of ordinary characters since the last substitution in one call; the check
    // skips the empty run between two adjacent substitutions.
    const auto fasseAb = [&](qsizetype bis) {
        if (bis > anfang) {
            bytes.append(editorText.sliced(anfang, bis - anfang).toUtf8().toStdString());
        }
    };
    for (qsizetype i = 0; i < editorText.size(); ++i) {
        const char16_t c = editorText[i].unicode();
        std::string_view ersatz;
        switch (c) {
        case u'\n':
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            ersatz = umbruch;
            break;
        case SichtbaresCR:
            ersatz = "\r";
            break;
        case SichtbaresLF:
            ersatz = "\n";
            break;
        case u'\uFDD2':
            ersatz = "\u2028";
            break;
        case u'\uFDD3':
            ersatz = "\u2029";
            break;
        case u'\uFDD4':
            ersatz = "\uFDD0";
            break;
        case u'\uFDD5':
            ersatz = "\uFDD1";
            break;
        default:
            continue;
        }
        fasseAb(i);
        bytes.append(ersatz);
        anfang = i + 1;
    }
    fasseAb(editorText.size());
    return bytes;
}

} // namespace velmora
