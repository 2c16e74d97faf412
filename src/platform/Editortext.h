#pragma once

#include "core/dokument/Dokumentart.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace velmora {

// The document's bytes, byte order mark included, as the editor shows them: line breaks of
// the document's kind as lines, a lone CR or LF of the other kind as a visible stand-in.
QString DokumentZuEditor(std::string_view bytes, const Dokumentart& art);
// The way back; a character that the encoding cannot hold becomes '?'. The editor's own
// line and paragraph separators are line breaks of the document's kind.
std::string EditorZuDokument(QStringView editorText, const Dokumentart& art);

// A character of a UTF-8 file that the editor would take as a break or a frame mark (U+2028,
// U+2029, U+FDD0, U+FDD1) as the editor holds it: a noncharacter of its own (U+FDD2 to
// U+FDD5); any other character as it is.
char16_t EditorStandIn(char16_t zeichen);

// The document's characters with its line breaks as they are (for printing); without the
// byte order mark.
QString DokumentAlsText(std::string_view bytes, const Dokumentart& art);

} // namespace velmora
