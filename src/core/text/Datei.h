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

// The name as the system takes it.
std::string Systempfad(const QString& pfad);

} // namespace velmora
