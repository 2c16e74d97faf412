#include "core/cipher/Utf8Lauf.h"

#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/Utf8Kern.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace velmora {

namespace {

// Passes every cipher unchanged: neither letter nor digit nor a digit table character.
constexpr unsigned char Neutral = 0x00;

// Stand-ins of so many characters at a time stay in the first-level cache with their text.
constexpr std::size_t Abschnitt = 8192;
// Where the way straight through stopped, the stand-ins take over for so many characters
// first, and for twice as many each time the straight way then gets no further; so a text
// full of bytes that are not UTF-8 costs little more than without a straight way.
constexpr std::size_t ErsterUmweg = 64;

bool IstAscii(unsigned char b)
{
    return b < 0x80;
}

// ASCII or U+0080 to U+00FF: the characters whose stand-in is their Latin-1 byte.
bool IstLatin1Zeichen(std::string_view text, std::size_t i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    return IstAscii(b) || ((b & 0xFE) == 0xC2 && i + 1 < text.size() &&
                           (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80);
}

void HaengeLatin1An(std::string& aus, unsigned char zeichen)
{
    if (IstAscii(zeichen)) {
        aus.push_back(static_cast<char>(zeichen));
    } else {
        aus.push_back(static_cast<char>(0xC0 | (zeichen >> 6)));
        aus.push_back(static_cast<char>(0x80 | (zeichen & 0x3F)));
    }
}

// Whether the text from its start could still become a well-formed character once more bytes
// arrive.
bool KoennteWerden(std::string_view text)
{
    if (text.empty() || text.size() >= 4) {
        return false;
    }
    std::string aufgefuellt(text);
    // The smallest continuation keeps every form that the lead bytes allow.
    const auto b0 = static_cast<unsigned char>(text[0]);
    const std::size_t soll = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 1;
    if (soll <= text.size()) {
        return false;
    }
    for (std::size_t n = text.size(); n < soll; ++n) {
        // Try the lowest and the highest continuation: one of them fits every lead byte's range.
        aufgefuellt.push_back('\x80');
    }
    if (Utf8Laenge(aufgefuellt) == soll) {
        return true;
    }
    for (std::size_t n = text.size(); n < soll; ++n) {
        aufgefuellt[n] = '\xBF';
    }
    return Utf8Laenge(aufgefuellt) == soll;
}

} // namespace

std::size_t Utf8Laenge(std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const auto folge = [&](std::size_t i) {
        return i < n && (b[i] & 0xC0) == 0x80;
    };
    if (b[0] < 0x80) {
        return 1;
    }
    if (b[0] >= 0xC2 && b[0] <= 0xDF) {
        return folge(1) ? 2 : 0;
    }
    if (b[0] >= 0xE0 && b[0] <= 0xEF) {
        if (n < 2) {
            return 0;
        }
        // No overlong forms, no surrogates.
        if ((b[0] == 0xE0 && b[1] < 0xA0) || (b[0] == 0xED && b[1] >= 0xA0)) {
            return 0;
        }
        return folge(1) && folge(2) ? 3 : 0;
    }
    if (b[0] >= 0xF0 && b[0] <= 0xF4) {
        if (n < 2) {
            return 0;
        }
        if ((b[0] == 0xF0 && b[1] < 0x90) || (b[0] == 0xF4 && b[1] >= 0x90)) {
            return 0;
        }
        return folge(1) && folge(2) && folge(3) ? 4 : 0;
    }
    return 0;
}

Utf8Lauf::Utf8Lauf(Bytewandler wandler, Direktweg direkt)
    : m_Wandler(std::move(wandler)), m_Direkt(std::move(direkt))
{
}

Utf8Lauf Utf8Lauf::Sicher(SichererLauf& lauf)
{
    return Utf8Lauf([&lauf](char* p, std::size_t n) { lauf.Wandle(p, n); },
                    [&lauf](const unsigned char* text, std::size_t n, unsigned char* aus) {
                        return lauf.WandleUtf8Direkt(text, n, aus);
                    });
}

Utf8Lauf Utf8Lauf::Einfach(Richtung richtung)
{
    // No key index, and no byte of a multi-byte character nor a stray byte is a letter or a
    // digit: the byte cipher on the UTF-8 bytes themselves is the whole work.
    return Utf8Lauf([richtung](char* p, std::size_t n) { WandleEinfach(p, n, richtung); },
                    [richtung](const unsigned char* text, std::size_t n, unsigned char* aus) {
                        std::memcpy(aus, text, n);
                        WandleEinfach(reinterpret_cast<char*>(aus), n, richtung);
                        // Characters are not counted: there is no key index to carry.
                        return vektor::Utf8Fortschritt{n, n, 0};
                    });
}

std::size_t Utf8Lauf::Platz(std::size_t anzahl)
{
    // A digit's stand-in can come back as two bytes, and up to three bytes wait from the
    // piece before.
    return 2 * (anzahl + 3) + vektor::Utf8Ueberhang;
}

std::size_t Utf8Lauf::Wandle(std::string_view stueck, char* aus)
{
    return WandleStueck(stueck, aus, &Utf8Lauf::WandleGanze);
}

void Utf8Lauf::Wandle(std::string_view stueck, std::string& aus)
{
    const std::size_t alt = aus.size();
    aus.resize(alt + Platz(stueck.size()));
    aus.resize(alt + Wandle(stueck, aus.data() + alt));
}

void Utf8Lauf::WandleZeichenweise(std::string_view stueck, std::string& aus)
{
    const std::size_t alt = aus.size();
    aus.resize(alt + Platz(stueck.size()));
    aus.resize(alt + WandleStueck(stueck, aus.data() + alt, &Utf8Lauf::WandleGanzeZeichenweise));
}

std::size_t Utf8Lauf::WandleStueck(std::string_view stueck, char* aus, Ganze ganze)
{
    auto* o = reinterpret_cast<unsigned char*>(aus);
    std::string ganz;
    if (!m_Rest.empty() && stueck.size() < 3) {
        // Too short to decide the cut-off character: it goes on together with this piece.
        ganz = std::exchange(m_Rest, {});
        ganz.append(stueck);
        stueck = ganz;
    } else if (!m_Rest.empty()) {
        // The characters that begin in the cut-off bytes end at most three bytes into this
        // piece, and those bytes decide them; the piece itself is not copied.
        std::string kopf = std::exchange(m_Rest, {});
        const std::size_t alt = kopf.size();
        kopf.append(stueck.substr(0, 3));
        std::size_t ende = 0;
        while (ende < alt) {
            const std::size_t laenge = Utf8Laenge(std::string_view(kopf).substr(ende));
            ende += laenge == 0 ? 1 : laenge;
        }
        (this->*ganze)(std::string_view(kopf).substr(0, ende), o);
        stueck.remove_prefix(ende - alt);
    }
    // Keep back a character that the next piece may complete.
    std::size_t ende = stueck.size();
    for (std::size_t zurueck = 1; zurueck <= 3 && zurueck <= stueck.size(); ++zurueck) {
        if (KoennteWerden(stueck.substr(stueck.size() - zurueck))) {
            ende = stueck.size() - zurueck;
            break;
        }
    }
    (this->*ganze)(stueck.substr(0, ende), o);
    m_Rest.assign(stueck.substr(ende));
    return static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(aus));
}

void Utf8Lauf::Beende(std::string& aus)
{
    // What is left cannot become a character any more: each byte passes on its own.
    std::string rest = std::exchange(m_Rest, {});
    m_Stellvertreter.assign(rest.size(), static_cast<char>(Neutral));
    m_Wandler(m_Stellvertreter.data(), m_Stellvertreter.size());
    aus += rest;
}

void Utf8Lauf::WandleGanze(std::string_view text, unsigned char*& aus)
{
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t umweg = ErsterUmweg;
    for (std::size_t i = 0; i < text.size();) {
        if (!m_Direkt) {
            WandleAbschnitt(text, i, aus, Abschnitt);
            continue;
        }
        const auto weit = m_Direkt(t + i, text.size() - i, aus);
        i += weit.Gelesen;
        aus += weit.Geschrieben;
        if (i == text.size()) {
            break;
        }
        umweg = weit.Gelesen > 0 ? ErsterUmweg : std::min(2 * umweg, Abschnitt);
        WandleAbschnitt(text, i, aus, umweg);
    }
}

void Utf8Lauf::WandleAbschnitt(std::string_view text, std::size_t& i, unsigned char*& aus,
                               std::size_t zeichen)
{
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    m_Stellvertreter.resize(Abschnitt);
    auto* s = reinterpret_cast<unsigned char*>(m_Stellvertreter.data());
    m_Sonder.clear();
    std::size_t k = 0;
    while (i < n && k < zeichen) {
        const auto strecke = vektor::LeseLatin1(t + i, n - i, s + k, zeichen - k);
        i += strecke.Gelesen;
        k += strecke.Geschrieben;
        const std::size_t von = i;
        const std::size_t stelle = k;
        while (i < n && k < zeichen && !IstLatin1Zeichen(text, i)) {
            const std::size_t laenge = Utf8Laenge(text.substr(i));
            s[k++] = Neutral;
            i += laenge == 0 ? 1 : laenge;
        }
        if (k > stelle) {
            m_Sonder.push_back({stelle, k - stelle, von, i - von});
        }
    }
    m_Wandler(m_Stellvertreter.data(), k);

    // Every stand-in of ASCII or U+0080 to U+00FF becomes the character of its new byte; the
    // other characters keep their own bytes.
    std::size_t fertig = 0;
    for (const auto& sonder : m_Sonder) {
        aus += vektor::SchreibeLatin1(s + fertig, sonder.Stelle - fertig, aus);
        std::memcpy(aus, t + sonder.Von, sonder.Laenge);
        aus += sonder.Laenge;
        fertig = sonder.Stelle + sonder.Anzahl;
    }
    aus += vektor::SchreibeLatin1(s + fertig, k - fertig, aus);
}

void Utf8Lauf::WandleGanzeZeichenweise(std::string_view text, unsigned char*& ziel)
{
    std::string aus;
    // One stand-in byte a character, ciphered in one call.
    m_Stellvertreter.clear();
    m_Stellvertreter.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (IstAscii(b)) {
            m_Stellvertreter.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const std::size_t laenge = Utf8Laenge(text.substr(i));
        unsigned char stellvertreter = Neutral;
        if (laenge == 2 && (b == 0xC2 || b == 0xC3)) {
            stellvertreter = static_cast<unsigned char>(
                ((b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
        }
        m_Stellvertreter.push_back(static_cast<char>(stellvertreter));
        i += laenge == 0 ? 1 : laenge;
    }
    m_Wandler(m_Stellvertreter.data(), m_Stellvertreter.size());

    aus.reserve(aus.size() + text.size() + text.size() / 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < text.size(); ++k) {
        const auto b = static_cast<unsigned char>(text[i]);
        const auto neu = static_cast<unsigned char>(m_Stellvertreter[k]);
        if (IstAscii(b)) {
            HaengeLatin1An(aus, neu);
            ++i;
            continue;
        }
        std::size_t laenge = Utf8Laenge(text.substr(i));
        if (laenge == 0) {
            laenge = 1;
        }
        if (laenge == 2 && (b == 0xC2 || b == 0xC3)) {
            HaengeLatin1An(aus, neu);
        } else {
            aus.append(text.substr(i, laenge));
        }
        i += laenge;
    }
    std::memcpy(ziel, aus.data(), aus.size());
    ziel += aus.size();
}

std::string WandleStellvertreter(std::string_view text, const Utf8Lauf::Bytewandler& wandler)
{
    return WandleUtf8Text(text, Utf8Lauf(wandler));
}

std::string WandleUtf8Text(std::string_view text, Utf8Lauf lauf)
{
    std::string aus;
    lauf.Wandle(text, aus);
    lauf.Beende(aus);
    return aus;
}

} // namespace velmora
