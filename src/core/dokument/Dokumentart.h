#pragma once

#include <string_view>

namespace velmora {

// How the bytes of a text stand for its characters: one byte a character, or UTF-8.
enum class Kodierung { Windows1252, Utf8 };
enum class Zeilenende { CrLf, Lf };

// How a document's bytes are to be read and written back, so that opening and saving a
// file changes none of them.
struct Dokumentart
{
    Kodierung Zeichen = Kodierung::Windows1252;
    bool MitBom = false; // UTF-8 only: the file starts with EF BB BF
    Zeilenende Umbruch = Zeilenende::CrLf;

    bool operator==(const Dokumentart&) const = default;
};

inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

std::string_view Zeilenumbruch(Zeilenende umbruch);

// UTF-8 where the bytes are valid UTF-8 with at least one character of several bytes or a
// byte order mark, else Windows-1252, which keeps every byte. LF where there is at least one
// LF and no CR LF pair, else CR LF (also for a text without any line break).
Dokumentart ErkenneDokumentart(std::string_view bytes);

// The encoding part of ErkenneDokumentart alone. With abgeschnitten, the bytes are the start
// of a longer text: a UTF-8 character cut off at their very end does not count against UTF-8.
Kodierung ErkenneKodierung(std::string_view bytes, bool abgeschnitten = false);

// Whether bytes read as UTF-8 with at least one character of several bytes; with
// abgeschnitten, a character cut off at the very end (a window into a longer text) does not
// count against it.
bool SiehtAusWieUtf8(std::string_view bytes, bool abgeschnitten = false);

} // namespace velmora
