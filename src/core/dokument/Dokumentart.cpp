#include "core/dokument/Dokumentart.h"

#include "core/cipher/Utf8Lauf.h"

namespace velmora {

namespace {

// The editor's stand-ins for a lone CR and LF, in UTF-8.
constexpr std::string_view SichtbaresCRUtf8 = "\xE2\x90\x8D";
constexpr std::string_view SichtbaresLFUtf8 = "\xE2\x90\x8A";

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

    // A byte order mark is itself a character of several bytes.
    if (!SiehtAusWieUtf8(bytes)) {
        return art;
    }
    // A file that holds the stand-ins themselves could not tell them from lone line-break
    // bytes; as Windows-1252 every byte of it survives.
    if (bytes.find(SichtbaresCRUtf8) != std::string_view::npos ||
        bytes.find(SichtbaresLFUtf8) != std::string_view::npos) {
        return art;
    }
    art.Zeichen = Kodierung::Utf8;
    art.MitBom = bytes.starts_with(Utf8Bom);
    return art;
}

} // namespace velmora
