/*
 * Ciphers a document's bytes piece by piece. The constructor picks the secure runner under a key,
 * or the simple walk, and for a UTF-8 text wraps that choice in a character runner. Wandle then
 * handles each piece, and Beende returns whatever the character runner still held back at the end.
 */
#include "core/dokument/Dokumentwandler.h"

#include "core/cipher/EinfacheChiffre.h"

namespace velmora {

Dokumentwandler::Dokumentwandler(Kodierung kodierung, const Chiffre& chiffre, Richtung richtung)
    : m_Richtung(richtung), m_Einfach(chiffre.Einfach)
{
    if (!m_Einfach) {
        // The key is built into m_Schluessel before the runner is made from it, so the member
        // order here matters.
        BildeSchluessel(m_Schluessel, chiffre.Schluesselwort, chiffre.Buchstabe);
        m_Lauf.emplace(m_Schluessel, richtung);
    }
    if (kodierung == Kodierung::Utf8) {
        m_Utf8.emplace(m_Lauf ? Utf8Lauf::Sicher(*m_Lauf) : Utf8Lauf::Einfach(richtung));
    }
}

std::string_view Dokumentwandler::Wandle(char* stueck, std::size_t anzahl)
{
    if (!m_Utf8) {
        if (m_Lauf) {
            m_Lauf->Wandle(stueck, anzahl);
        } else {
            WandleEinfach(stueck, anzahl, m_Richtung);
        }
        return {stueck, anzahl};
    }
    const std::size_t platz = Utf8Lauf::Platz(anzahl);
    // The output buffer only grows: a piece that needs no more room than an earlier one reuses it.
    if (platz > m_AusPlatz) {
        m_Aus = std::make_unique_for_overwrite<char[]>(platz);
        m_AusPlatz = platz;
    }
    return {m_Aus.get(), m_Utf8->Wandle({stueck, anzahl}, m_Aus.get())};
}

std::string Dokumentwandler::Beende()
{
    std::string rest;
    if (m_Utf8) {
        m_Utf8->Beende(rest);
    }
    return rest;
}

std::string WandleDokument(std::string_view bytes, Kodierung kodierung, const Chiffre& chiffre,
                           Richtung richtung)
{
    Dokumentwandler wandler(kodierung, chiffre, richtung);
    // Wandle ciphers in place and bytes is read-only, so a copy is ciphered instead.
    std::string text(bytes);
    std::string ergebnis(wandler.Wandle(text.data(), text.size()));
    ergebnis += wandler.Beende();
    return ergebnis;
}

} // namespace velmora
