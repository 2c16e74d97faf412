#pragma once

#include "core/dokument/Dokumentart.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora::cli {

class Eingabe;

// The value of --encoding: "auto", "windows-1252" (also "cp1252", "1252") or "utf-8" (also
// "utf8"), in any case; none for "auto". Throws Abbruch with status Aufruffehler for anything
// else.
std::optional<velmora::Kodierung> LeseKodierung(std::string_view wert);

// How far --encoding auto reads ahead before it decides. An input that ends within it, every
// file the window can open among them, is judged whole by the window's own rule; a longer one
// by its first MiB. The look-ahead is ciphered and written first, so no more is ever held.
inline constexpr std::size_t Vorschau = 1024 * 1024;

// The encoding of a text as the window opens it, from anfang, the input's first bytes; ganz
// where anfang is all of it.
velmora::Kodierung KodierungDerEingabe(std::string_view anfang, bool ganz);

// The encoding asked for, or for auto the one of the input: then its first bytes, up to
// Vorschau, are read into anfang, to be ciphered before the rest.
velmora::Kodierung WaehleKodierung(std::optional<velmora::Kodierung> wahl, Eingabe& eingabe,
                                   std::string& anfang);

} // namespace velmora::cli
