#pragma once

#include "core/cipher/SicherUtf8Kern.h"
#include "core/cipher/SichereChiffre.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Runs a byte cipher over UTF-8 text one character at a time, so that every character takes
// exactly one key slot, as one byte does in a Windows-1252 text. The byte cipher sees each
// character as its Windows-1252 stand-in: ASCII as itself, the digit table's characters
// (U+00A4 …) as their Latin-1 byte, and every other character as a byte that no cipher
// changes. So a text that Windows-1252 can hold gives the same ciphertext characters in
// either encoding. Bytes that are not UTF-8 pass unchanged, one slot each.
class Utf8Lauf
{
public:
    // Ciphers the stand-in bytes in place; called with the pieces in order.
    using Bytewandler = std::function<void(char*, std::size_t)>;
    // Optional: the same cipher straight from UTF-8 to UTF-8, as far as it can (see
    // vektor::WandleSicherUtf8); the stand-ins then go only through the rest.
    using Direktweg =
        std::function<vektor::Utf8Fortschritt(const unsigned char*, std::size_t, unsigned char*)>;

    explicit Utf8Lauf(Bytewandler wandler, Direktweg direkt = {});

    // The runners of the two ciphers, each with its way straight through the text; the
    // secure one walks `lauf`, which must outlive it, and leaves its key index moved on.
    static Utf8Lauf Sicher(SichererLauf& lauf);
    static Utf8Lauf Einfach(Richtung richtung);

    // The room Wandle needs behind aus for a piece of so many bytes.
    static std::size_t Platz(std::size_t anzahl);

    // Writes the next piece's result to aus, which holds Platz(stueck.size()) bytes, and
    // returns how many bytes that took. A character cut at the piece's end waits for the
    // next piece, so the pieces may be cut anywhere.
    std::size_t Wandle(std::string_view stueck, char* aus);
    // The same, appended to aus.
    void Wandle(std::string_view stueck, std::string& aus);
    // The same, one character at a time: the reference the vector path is held against. Both
    // share the character cut at a piece's end, so they may take turns on one text.
    void WandleZeichenweise(std::string_view stueck, std::string& aus);
    // Ends the text: an incomplete character at its end passes as it is.
    void Beende(std::string& aus);

private:
    using Ganze = void (Utf8Lauf::*)(std::string_view, unsigned char*&);

    std::size_t WandleStueck(std::string_view stueck, char* aus, Ganze ganze);
    void WandleGanze(std::string_view text, unsigned char*& aus);
    void WandleGanzeZeichenweise(std::string_view text, unsigned char*& aus);
    // At most `zeichen` characters from text[i] on.
    void WandleAbschnitt(std::string_view text, std::size_t& i, unsigned char*& aus,
                         std::size_t zeichen);

    // Characters other than ASCII and U+0080 to U+00FF, in a row: each passes unchanged and
    // takes one stand-in.
    struct Sonderstrecke
    {
        std::size_t Stelle; // first stand-in
        std::size_t Anzahl; // stand-ins, one a character
        std::size_t Von;    // first byte in the text
        std::size_t Laenge; // bytes in the text
    };

    Bytewandler m_Wandler;
    Direktweg m_Direkt;
    std::string m_Rest;
    std::string m_Stellvertreter;
    std::vector<Sonderstrecke> m_Sonder;
};

// A whole text at once, through the stand-ins only.
std::string WandleStellvertreter(std::string_view text, const Utf8Lauf::Bytewandler& wandler);
// A whole text at once through the runner, which has seen nothing yet.
std::string WandleUtf8Text(std::string_view text, Utf8Lauf lauf);

// The length of the well-formed UTF-8 character at the start of text: 1 to 4, or 0 where
// it is not one (a stray byte, a surrogate, an overlong form, or cut off at the end).
std::size_t Utf8Laenge(std::string_view text);

} // namespace velmora
