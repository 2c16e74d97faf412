#pragma once

#include "core/dokument/DateiFehler.h"
#include "core/dokument/Dokumentart.h"
#include "core/dokument/Grenzen.h"

#include <string>
#include <string_view>

namespace velmora {

// The whole content of the file as raw bytes. Throws DateiFehler: Ueberlauf for a file of more
// than grenze bytes, or the failure to open or read it; a pipe, device or directory is refused
// at once.
std::string LeseDatei(const std::string& pfad, std::size_t grenze = GroessteDatei);

// The bytes of a document as its file holds them: text followed by one line break of the
// document's kind, as every save appends.
std::string DateiInhalt(std::string_view text, Zeilenende umbruch);

// Writes DateiInhalt(text, umbruch) as the file's whole content, by SchreibeBytes.
void SchreibeDatei(const std::string& pfad, std::string_view text,
                   Zeilenende umbruch = Zeilenende::CrLf);

// Removes the file. Throws DateiFehler.
void LoescheDatei(const std::string& pfad);

} // namespace velmora
