#include "core/cipher/SichereChiffre.h"

#include "core/cipher/VektorKern.h"
#include "core/cipher/Ziffern.h"

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// The forward shift of a slot in the given direction, 0 to 25.
int Vorschub(int verschiebung, Richtung richtung)
{
    // Shifts outside 0..25 can only come from key words that were not typed; reducing them
    // keeps every letter a letter of its own case instead of leaving the alphabet.
    const int t = ((verschiebung % 26) + 26) % 26;
    return richtung == Richtung::Entschluesseln ? (26 - t) % 26 : t;
}

// One lookup table per slot: the letter shift, the digit swap and the identity for the rest.
std::array<unsigned char, 256> BildeTabelle(int verschiebung, Richtung richtung)
{
    const int t = Vorschub(verschiebung, richtung);
    std::array<unsigned char, 256> tabelle = ZiffernTauschTabelle.Ziel;
    for (int i = 0; i < 26; ++i) {
        tabelle['A' + i] = static_cast<unsigned char>('A' + (i + t) % 26);
        tabelle['a' + i] = static_cast<unsigned char>('a' + (i + t) % 26);
    }
    return tabelle;
}

using Tabelle = std::array<unsigned char, 256>;

// Blocks of B bytes, B a multiple of the period P, so that the slot of every byte is known at
// compile time: per byte one load, one table load and one store, and no key index to carry.
template <std::size_t P, std::size_t... J>
void WandleBloecke(unsigned char* p, std::size_t bloecke, const Tabelle* tabellen,
                   std::index_sequence<J...>)
{
    for (std::size_t b = 0; b < bloecke; ++b, p += sizeof...(J)) {
        ((p[J] = tabellen[J % P][p[J]]), ...);
    }
}

// Returns how many bytes it took; the rest (less than one block) is left to the caller.
template <std::size_t P>
std::size_t WandlePerioden(unsigned char* p, std::size_t anzahl, const Tabelle* tabellen)
{
    constexpr std::size_t B = P * ((16 + P - 1) / P);
    const std::size_t bloecke = anzahl / B;
    WandleBloecke<P>(p, bloecke, tabellen, std::make_index_sequence<B>{});
    return bloecke * B;
}

template <std::size_t... P> constexpr auto BildeVerteiler(std::index_sequence<P...>)
{
    return std::array{&WandlePerioden<P + 1>...};
}

// One entry for each period a key schedule can give, 1 to MaxSchluesselwort + 1.
constexpr auto Verteiler = BildeVerteiler(std::make_index_sequence<MaxSchluesselwort + 1>{});

std::string Wandle(Schluessel& schluessel, std::string_view text, std::string_view schluesselwort,
                   char buchstabe, Richtung richtung)
{
    BildeSchluessel(schluessel, schluesselwort, buchstabe);
    std::string ergebnis(text);
    SichererLauf lauf(schluessel, richtung);
    lauf.Wandle(ergebnis);
    return ergebnis;
}

} // namespace

void BildeSchluessel(Schluessel& schluessel, std::string_view schluesselwort, char buchstabe)
{
    const auto laenge = std::min(schluesselwort.size(), MaxSchluesselwort);
    schluessel.SchluesselLaenge = static_cast<std::int16_t>(laenge);
    schluessel.Verschiebung.assign(laenge + 1, 0);
    const int cl = static_cast<unsigned char>(buchstabe);
    for (std::size_t i = 0; i < laenge; ++i) {
        const int ck = static_cast<unsigned char>(schluesselwort[i]);
        int s = (ck - 65) - (cl - 65);
        if (s < 0) {
            s += 26;
        }
        if (s > 26) {
            s -= 26;
        }
        schluessel.Verschiebung[i] = static_cast<std::int16_t>(s);
    }
}

SichererLauf::SichererLauf(const Schluessel& schluessel, Richtung richtung)
{
    m_Tabellen.reserve(schluessel.Verschiebung.size());
    for (const auto s : schluessel.Verschiebung) {
        m_Tabellen.push_back(BildeTabelle(s, richtung));
    }
    if (m_Tabellen.empty()) {
        m_Tabellen.push_back(BildeTabelle(0, richtung));
    }
    const std::size_t periode = m_Tabellen.size();
    m_Muster.resize(periode + vektor::MusterUeberhang);
    for (std::size_t i = 0; i < m_Muster.size(); ++i) {
        const std::size_t k = i % periode;
        m_Muster[i] = static_cast<unsigned char>(
            k < schluessel.Verschiebung.size() ? Vorschub(schluessel.Verschiebung[k], richtung)
                                               : 0);
    }
}

void SichererLauf::Wandle(char* daten, std::size_t anzahl)
{
    const std::size_t periode = m_Tabellen.size();
    vektor::WandleSicher(reinterpret_cast<unsigned char*>(daten), anzahl, m_Muster.data(), periode,
                         m_Index);
    m_Index = (m_Index + anzahl % periode) % periode;
}

vektor::Utf8Fortschritt SichererLauf::WandleUtf8Direkt(const unsigned char* text,
                                                       std::size_t anzahl, unsigned char* aus)
{
    const std::size_t periode = m_Tabellen.size();
    const auto weit =
        vektor::WandleSicherUtf8(text, anzahl, aus, m_Muster.data(), periode, m_Index);
    m_Index = (m_Index + weit.Zeichen % periode) % periode;
    return weit;
}

void SichererLauf::WandleSkalar(char* daten, std::size_t anzahl)
{
    auto* p = reinterpret_cast<unsigned char*>(daten);
    const auto* tabellen = m_Tabellen.data();
    const std::size_t perioden = m_Tabellen.size();
    std::size_t k = m_Index;
    std::size_t i = 0;
    const auto Schritt = [&] {
        p[i] = tabellen[k][p[i]];
        ++i;
        if (++k == perioden) {
            k = 0;
        }
    };
    // Single steps up to the start of a period, whole blocks, then single steps for the rest.
    while (k != 0 && i < anzahl) {
        Schritt();
    }
    if (perioden <= Verteiler.size()) {
        i += Verteiler[perioden - 1](p + i, anzahl - i, tabellen);
    }
    while (i < anzahl) {
        Schritt();
    }
    m_Index = k;
}

std::string VerschluesseleSicher(Schluessel& schluessel, std::string_view text,
                                 std::string_view schluesselwort, char buchstabe)
{
    return Wandle(schluessel, text, schluesselwort, buchstabe, Richtung::Verschluesseln);
}

std::string EntschluesseleSicher(Schluessel& schluessel, std::string_view text,
                                 std::string_view schluesselwort, char buchstabe)
{
    return Wandle(schluessel, text, schluesselwort, buchstabe, Richtung::Entschluesseln);
}

} // namespace velmora
