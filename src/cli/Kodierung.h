#pragma once

#include <string_view>

namespace velmora::cli {

// How the bytes of a text stand for its characters: one byte a character, or UTF-8.
enum class Kodierung { Windows1252, Utf8 };

// The value of --encoding: "windows-1252" (also "cp1252", "1252") or "utf-8" (also "utf8"), in
// any case. Throws Abbruch with status Aufruffehler for anything else.
Kodierung LeseKodierung(std::string_view wert);

} // namespace velmora::cli
