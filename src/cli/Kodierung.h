#pragma once

#include "core/dokument/Dokumentart.h"

#include <string_view>

namespace velmora::cli {

// The value of --encoding: "windows-1252" (also "cp1252", "1252") or "utf-8" (also "utf8"), in
// any case. Throws Abbruch with status Aufruffehler for anything else.
velmora::Kodierung LeseKodierung(std::string_view wert);

} // namespace velmora::cli
