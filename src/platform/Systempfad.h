#pragma once

#include <QString>

#include <string>

namespace velmora {

// A path as the windows hold it, and the name the system takes. A name whose bytes the locale
// cannot decode (a Latin-1 "caf\xe9.txt" on a UTF-8 system) keeps each such byte as a lone
// surrogate U+DC80 to U+DCFF, as Python's surrogateescape does, so that it still names its
// file.
std::string Systempfad(const QString& pfad);
QString Dateipfad(const std::string& systempfad);

} // namespace velmora
