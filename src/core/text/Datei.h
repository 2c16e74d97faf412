#pragma once

#include "core/dokument/Grenzen.h"
#include "core/text/Dokumentart.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::size_t GroessteLesbareDatei = GroessteDatei;

// The whole content of the file as raw bytes, the last CR LF included. Throws DateiFehler:
// 6 for a file of more than GroessteLesbareDatei bytes, or the number of the failure to
// open or read it; a pipe, device or directory is refused at once. The file is closed
// before the failure leaves.
std::string LeseDatei(const QString& pfad);

// Writes the bytes of text followed by one line break of the document's kind (CR LF, or LF
// in an LF document) as the file's whole content, by SchreibeBytes. Throws DateiFehler.
void SchreibeDatei(const QString& pfad, std::string_view text,
                   Zeilenende umbruch = Zeilenende::CrLf);

// Removes the file. Throws DateiFehler: the number of the failure, or 52 for a name the
// system cannot take.
void LoescheDatei(const QString& pfad);

} // namespace velmora
