#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace velmora {

enum class Kodierung { Windows1252, Utf8 };
enum class Zeilenende { CrLf, Lf };

// How a document's bytes are to be read and written back, so that opening and saving a
// file changes none of them.
struct Dokumentart
{
    Kodierung Zeichen = Kodierung::Windows1252;
    bool MitBom = false; // UTF-8 only: the file starts with EF BB BF
    Zeilenende Umbruch = Zeilenende::CrLf;

    bool operator==(const Dokumentart&) const = default;
};

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

std::string_view Zeilenumbruch(Zeilenende umbruch);

// UTF-8 where the bytes are valid UTF-8 with at least one character of several bytes or a
// byte order mark, else Windows-1252, which keeps every byte. LF where there is at least one
// LF and no CR LF pair, else CR LF (also for a text without any line break).
Dokumentart ErkenneDokumentart(std::string_view bytes);

// The document's bytes, byte order mark included, as the editor shows them: line breaks of
// the document's kind as lines, a lone CR or LF of the other kind as a visible stand-in.
QString DokumentZuEditor(std::string_view bytes, const Dokumentart& art);
// The way back; a character that the encoding cannot hold becomes '?'.
std::string EditorZuDokument(QStringView editorText, const Dokumentart& art);

// The document's characters with its line breaks as they are (for printing); without the
// byte order mark.
QString DokumentAlsText(std::string_view bytes, const Dokumentart& art);

} // namespace velmora
