#pragma once

#include "core/dokument/Dokumentart.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace velmora {

// Windows-1252 as the program stores text: every byte value has exactly one character, so
// bytes -> QString -> bytes is the identity. A character without a 1252 form becomes '?'.
QString DekodiereAnsi(std::string_view bytes);
std::string KodiereAnsi(QStringView text);
bool HatAnsiForm(QChar zeichen);

// Stand-ins that make a lone CR or LF of a file visible; a lone one is no line break.
inline constexpr char16_t SichtbaresCR = u'\u240D';
inline constexpr char16_t SichtbaresLF = u'\u240A';

// The editor keeps lines as blocks; in the program's text a line break is CR LF, or LF in a
// document of that kind.
QString AnsiZuEditor(std::string_view bytes, Zeilenende umbruch = Zeilenende::CrLf);
std::string EditorZuAnsi(QStringView editorText, Zeilenende umbruch = Zeilenende::CrLf);

// What the editor accepts from typing, pasting or dropping: CR LF and lone CR become line
// breaks, characters without a 1252 form become '?'.
// In a UTF-8 document every character stays.
QString BereinigeEingabe(QStringView text, Kodierung zeichen = Kodierung::Windows1252);

} // namespace velmora
