#pragma once

#include "core/dokument/Datei.h"

#include <QString>

#include <string>
#include <string_view>

namespace velmora {

// The file operations of the document level by a path as the window holds it; the name
// reaches the system in the local 8-bit encoding, as QFile would pass it.
std::string LeseDatei(const QString& pfad, std::size_t grenze = GroessteDatei);
void SchreibeDatei(const QString& pfad, std::string_view text,
                   Zeilenende umbruch = Zeilenende::CrLf);
void LoescheDatei(const QString& pfad);

// The name as the system takes it, and the way back. A name whose bytes the locale cannot
// decode (a Latin-1 "caf\xe9.txt" on a UTF-8 system) keeps each such byte as a lone surrogate
// U+DC80 to U+DCFF, as Python's surrogateescape does, so that it still names its file.
std::string Systempfad(const QString& pfad);
QString Dateipfad(const std::string& systempfad);

} // namespace velmora
