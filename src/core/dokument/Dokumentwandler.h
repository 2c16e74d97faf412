#pragma once

#include "core/cipher/SichereChiffre.h"
#include "core/cipher/Utf8Lauf.h"
#include "core/dokument/Dokumentart.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Which cipher: the simple one, or the secure one under a key word and a key letter.
struct Chiffre
{
    bool Einfach = false;
    std::string Schluesselwort;
    char Buchstabe = 'A';
};

// Ciphers a document's bytes in its encoding, piece by piece: the one place that chooses
// between the byte walk of a Windows-1252 text and the character walk of a UTF-8 one, where
// every character takes one key slot. Pieces may be cut anywhere.
class Dokumentwandler
{
public:
    Dokumentwandler(Kodierung kodierung, const Chiffre& chiffre, Richtung richtung);
    Dokumentwandler(const Dokumentwandler&) = delete;
    Dokumentwandler& operator=(const Dokumentwandler&) = delete;

    // The next piece's result. A Windows-1252 piece is ciphered where it lies and comes back
    // as it is; a UTF-8 one goes to a buffer of the runner's own, valid until the next call.
    std::string_view Wandle(char* stueck, std::size_t anzahl);
    // What is still held back at the end of the text (an incomplete UTF-8 character).
    std::string Beende();

private:
    Richtung m_Richtung;
    bool m_Einfach;
    Schluessel m_Schluessel;
    std::optional<SichererLauf> m_Lauf;
    std::optional<Utf8Lauf> m_Utf8;
    std::unique_ptr<char[]> m_Aus;
    std::size_t m_AusPlatz = 0;
};

// A whole document at once.
std::string WandleDokument(std::string_view bytes, Kodierung kodierung, const Chiffre& chiffre,
                           Richtung richtung);

} // namespace velmora
