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
// The way back; a character that the encoding cannot hold becomes '?'.
std::string EditorZuDokument(QStringView editorText, const Dokumentart& art);

// The document's characters with its line breaks as they are (for printing); without the
// byte order mark.
QString DokumentAlsText(std::string_view bytes, const Dokumentart& art);

} // namespace velmora
