#include "core/dokument/Dokumentart.h"

#include "core/cipher/Utf8Lauf.h"

namespace velmora {

namespace {

// What the editor shows in place of other characters: a lone CR and LF (U+240D, U+240A),
// and the noncharacters U+FDD2 to U+FDD5 that stand in for separators Qt would break at.
constexpr std::string_view StellvertreterUtf8[] = {
    "\xE2\x90\x8D", "\xE2\x90\x8A", "\xEF\xB7\x92", "\xEF\xB7\x93", "\xEF\xB7\x94", "\xEF\xB7\x95",
};

} // namespace

std::string_view Zeilenumbruch(Zeilenende umbruch)
{
    return umbruch == Zeilenende::Lf ? std::string_view("\n") : std::string_view("\r\n");
}

bool SiehtAusWieUtf8(std::string_view bytes, bool abgeschnitten)
{
    bool mehrbytig = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8Laenge(bytes.substr(i));
        if (n == 0) {
            return abgeschnitten && bytes.size() - i < 4 && mehrbytig;
        }
        mehrbytig = mehrbytig || n > 1;
        i += n;
    }
    return mehrbytig;
}

Dokumentart ErkenneDokumentart(std::string_view bytes)
{
    Dokumentart art;
    bool crlf = false;
    bool lf = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            lf = true;
            if (i > 0 && bytes[i - 1] == '\r') {
                crlf = true;
                break;
            }
        }
    }
    if (lf && !crlf) {
        art.Umbruch = Zeilenende::Lf;
    }

    art.Zeichen = ErkenneKodierung(bytes);
    art.MitBom = art.Zeichen == Kodierung::Utf8 && bytes.starts_with(Utf8Bom);
    return art;
}

Kodierung ErkenneKodierung(std::string_view bytes, bool abgeschnitten)
{
    // A byte order mark is itself a character of several bytes.
    if (!SiehtAusWieUtf8(bytes, abgeschnitten)) {
        return Kodierung::Windows1252;
    }
    // A file that holds the stand-ins themselves could not tell them from what they stand
    // for; as Windows-1252 every byte of it survives.
    for (const std::string_view stellvertreter : StellvertreterUtf8) {
        if (bytes.find(stellvertreter) != std::string_view::npos) {
            return Kodierung::Windows1252;
        }
    }
    return Kodierung::Utf8;
}

} // namespace velmora
