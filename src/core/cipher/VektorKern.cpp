#include "core/cipher/VektorKern.h"

#include "core/cipher/Ziffern.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

// Highway compiles this file once per instruction set it can dispatch to.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/cipher/VektorKern.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#ifndef VELMORA_VEKTORKERN_TABELLEN
#define VELMORA_VEKTORKERN_TABELLEN

namespace velmora::vektor {

namespace {

using Tabelle16 = std::array<std::uint8_t, 16>;

// A digit-table character is found with 16-entry byte shuffles: its low nibble and its high
// nibble each look up a small number, and their XOR is a slot of its own. A byte is one of
// the ten characters exactly when the slot holds that byte.
struct ZeichenErkennung
{
    Tabelle16 NachTief{};  // low nibble -> part of the slot
    Tabelle16 NachHoch{};  // high nibble -> part of the slot
    Tabelle16 Zeichen{};   // slot -> the character that owns it
    Tabelle16 Ziffer{};    // slot -> its digit, "0" to "9"
    Tabelle16 VonZiffer{}; // digit 0 to 9 -> its character
    bool Gefunden = true;

    constexpr ZeichenErkennung()
    {
        std::array<bool, 16> tiefBekannt{};
        std::uint8_t naechstes = 0;
        for (const auto z : ZiffernTabelle) {
            if (!tiefBekannt[z & 15]) {
                tiefBekannt[z & 15] = true;
                NachTief[z & 15] = naechstes++;
            }
        }
        // Per high nibble the first part that puts all its characters into free slots.
        std::array<bool, 16> belegt{};
        std::array<bool, 16> hochBekannt{};
        for (const auto z : ZiffernTabelle) {
            const int hoch = z >> 4;
            if (hochBekannt[hoch]) {
                continue;
            }
            hochBekannt[hoch] = true;
            bool passt = false;
            for (int teil = 0; teil < 16 && !passt; ++teil) {
                passt = true;
                std::array<bool, 16> probe = belegt;
                for (const auto w : ZiffernTabelle) {
                    if ((w >> 4) != hoch) {
                        continue;
                    }
                    const int slot = NachTief[w & 15] ^ teil;
                    if (probe[slot]) {
                        passt = false;
                        break;
                    }
                    probe[slot] = true;
                }
                if (passt) {
                    belegt = probe;
                    NachHoch[hoch] = static_cast<std::uint8_t>(teil);
                }
            }
            Gefunden = Gefunden && passt;
        }
        for (int d = 0; d < 10; ++d) {
            const auto z = ZiffernTabelle[d];
            const int slot = NachTief[z & 15] ^ NachHoch[z >> 4];
            Zeichen[slot] = z;
            Ziffer[slot] = static_cast<std::uint8_t>('0' + d);
            VonZiffer[d] = z;
        }
        // A free slot names a character whose own slot is another one, so no byte matches it.
        for (int slot = 0; slot < 16; ++slot) {
            if (!belegt[slot]) {
                Zeichen[slot] = ZiffernTabelle[0];
            }
        }
    }
};

constexpr ZeichenErkennung Erkennung{};
static_assert(Erkennung.Gefunden,
              "the digit table needs another way of recognising its characters");

} // namespace

} // namespace velmora::vektor

#endif // VELMORA_VEKTORKERN_TABELLEN

HWY_BEFORE_NAMESPACE();
namespace velmora::vektor::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// Up to MusterUeberhang lanes, so that one vector's shifts always lie inside the pattern.
// Vectors are passed as arguments only: on SVE they cannot live in a struct or a capture.
using D = hn::CappedTag<std::uint8_t, MusterUeberhang>;
using DI = hn::RebindToSigned<D>;
using V = hn::Vec<D>;

#if HWY_TARGET == HWY_SCALAR
// One lane: a byte shuffle would see a table one byte long, so the lane looks it up in memory.
using Tabelle = const std::uint8_t*;
HWY_INLINE Tabelle LadeTabelle(D, const std::uint8_t* t)
{
    return t;
}
HWY_INLINE V SchlageNach(D d, Tabelle t, V index)
{
    return hn::Set(d, t[hn::GetLane(index) & 15]);
}
#else
// A 16-byte table in every 128-bit block, for byte shuffles with indexes 0 to 15.
using Tabelle = V;
HWY_INLINE Tabelle LadeTabelle(D d, const std::uint8_t* t)
{
    return hn::LoadDup128(d, t);
}
HWY_INLINE V SchlageNach(D, Tabelle t, V index)
{
    return hn::TableLookupBytes(t, index);
}
#endif

// Adds the shift s to every ASCII letter, wrapping within its own alphabet. In signed bytes
// "a" becomes -128, so one signed compare finds the letters of either case.
HWY_INLINE V VerschiebeBuchstaben(D d, V v, V s)
{
    const DI di;
    const auto b = hn::BitCast(di, hn::Add(hn::Or(v, hn::Set(d, 0x20)), hn::Set(d, 0x80 - 'a')));
    const auto istBuchstabe = hn::RebindMask(d, hn::Lt(b, hn::Set(di, -128 + 26)));
    const auto t = hn::Add(b, hn::BitCast(di, s));
    const auto ueber = hn::RebindMask(d, hn::Gt(t, hn::Set(di, -128 + 25)));
    const auto schritt = hn::IfThenElse(ueber, hn::Sub(s, hn::Set(d, 26)), s);
    return hn::Add(v, hn::IfThenElseZero(istBuchstabe, schritt));
}

HWY_INLINE hn::Mask<D> IstZiffer(D d, V v)
{
    const DI di;
    const auto e = hn::BitCast(di, hn::Add(v, hn::Set(d, 0x80 - '0')));
    return hn::RebindMask(d, hn::Lt(e, hn::Set(di, -128 + 10)));
}

// The last bytes, fewer than a vector, are ciphered in a vector on the stack.
class Rest
{
public:
    Rest(std::uint8_t* p, std::size_t anzahl) : m_P(p), m_Anzahl(anzahl)
    {
        std::memcpy(m_Puffer, p, anzahl);
    }
    ~Rest() { std::memcpy(m_P, m_Puffer, m_Anzahl); }
    Rest(const Rest&) = delete;
    Rest& operator=(const Rest&) = delete;

    std::uint8_t* Daten() { return m_Puffer; }

private:
    HWY_ALIGN std::uint8_t m_Puffer[HWY_MIN(HWY_MAX_BYTES, MusterUeberhang)] = {};
    std::uint8_t* m_P;
    std::size_t m_Anzahl;
};

// Letters by the shift pattern s; digits and digit-table characters trade places.
HWY_INLINE void SicherBlock(D d, std::uint8_t* p, V s, Tabelle nachTief, Tabelle nachHoch,
                            Tabelle zeichen, Tabelle ziffer, Tabelle vonZiffer)
{
    const V v = hn::LoadU(d, p);
    const auto tief = hn::And(v, hn::Set(d, 15));
    const auto slot =
        hn::Xor(SchlageNach(d, nachTief, tief), SchlageNach(d, nachHoch, hn::ShiftRight<4>(v)));
    const auto istZeichen = hn::Eq(SchlageNach(d, zeichen, slot), v);
    const auto sonst =
        hn::IfThenElse(istZeichen, SchlageNach(d, ziffer, slot), VerschiebeBuchstaben(d, v, s));
    hn::StoreU(hn::IfThenElse(IstZiffer(d, v), SchlageNach(d, vonZiffer, tief), sonst), d, p);
}

void WandleSicherKern(unsigned char* daten, std::size_t anzahl, const unsigned char* muster,
                      std::size_t periode, std::size_t index)
{
    const D d;
    const std::size_t n = hn::Lanes(d);
    const std::size_t weiter = n % periode;
    const Tabelle nachTief = LadeTabelle(d, Erkennung.NachTief.data());
    const Tabelle nachHoch = LadeTabelle(d, Erkennung.NachHoch.data());
    const Tabelle zeichen = LadeTabelle(d, Erkennung.Zeichen.data());
    const Tabelle ziffer = LadeTabelle(d, Erkennung.Ziffer.data());
    const Tabelle vonZiffer = LadeTabelle(d, Erkennung.VonZiffer.data());
    std::size_t i = 0;
    for (; i + n <= anzahl; i += n) {
        SicherBlock(d, daten + i, hn::LoadU(d, muster + index), nachTief, nachHoch, zeichen, ziffer,
                    vonZiffer);
        index += weiter;
        if (index >= periode) {
            index -= periode;
        }
    }
    if (i < anzahl) {
        Rest rest(daten + i, anzahl - i);
        SicherBlock(d, rest.Daten(), hn::LoadU(d, muster + index), nachTief, nachHoch, zeichen,
                    ziffer, vonZiffer);
    }
}

#if HWY_TARGET == HWY_AVX3_DL

// Lanes as the bits of a word, lane 0 the lowest: the checks on a vector of UTF-8 run on
// these in general-purpose registers, where shifting by a lane is one instruction.
using Bits = std::uint64_t;

HWY_INLINE Bits AlsBits(hn::Mask<D> m)
{
    return static_cast<Bits>(m.raw);
}

HWY_INLINE hn::Mask<D> AlsMaske(Bits b)
{
    return hn::Mask<D>{static_cast<__mmask64>(b)};
}

HWY_INLINE Bits Unter(D d, V v, std::uint8_t grenze)
{
    return AlsBits(hn::Lt(v, hn::Set(d, grenze)));
}

HWY_INLINE Bits Ist(D d, V v, std::uint8_t wert)
{
    return AlsBits(hn::Eq(v, hn::Set(d, wert)));
}

// The lanes of erster and zweiter in turns, from lane `von` on: erster[von], zweiter[von],
// erster[von + 1], ...
HWY_INLINE V Abwechselnd(V erster, V zweiter, __m512i reihe)
{
    return V{_mm512_permutex2var_epi8(erster.raw, reihe, zweiter.raw)};
}

// Stores the lanes of v under `behalte` one after the other; returns how many.
HWY_INLINE std::size_t Verdichte(V v, Bits behalte, std::uint8_t* p)
{
    _mm512_storeu_si512(p, _mm512_maskz_compress_epi8(behalte, v.raw));
    return static_cast<std::size_t>(std::popcount(behalte));
}

Utf8Fortschritt WandleSicherUtf8Kern(const unsigned char* text, std::size_t anzahl,
                                     unsigned char* aus, const unsigned char* muster,
                                     std::size_t periode, std::size_t index)
{
    const D d;
    const DI di;
    constexpr std::size_t N = 64;
    static_assert(hn::MaxLanes(D()) == N, "one lane a bit of a 64-bit word");
    const Tabelle nachTief = LadeTabelle(d, Erkennung.NachTief.data());
    const Tabelle nachHoch = LadeTabelle(d, Erkennung.NachHoch.data());
    const Tabelle zeichen = LadeTabelle(d, Erkennung.Zeichen.data());
    const Tabelle ziffer = LadeTabelle(d, Erkennung.Ziffer.data());
    const Tabelle vonZiffer = LadeTabelle(d, Erkennung.VonZiffer.data());
    HWY_ALIGN std::uint8_t unten[N];
    HWY_ALIGN std::uint8_t oben[N];
    for (std::size_t j = 0; j < N / 2; ++j) {
        unten[2 * j] = static_cast<std::uint8_t>(j);
        unten[2 * j + 1] = static_cast<std::uint8_t>(N + j);
        oben[2 * j] = static_cast<std::uint8_t>(N / 2 + j);
        oben[2 * j + 1] = static_cast<std::uint8_t>(N + N / 2 + j);
    }
    const __m512i reiheUnten = _mm512_load_si512(unten);
    const __m512i reiheOben = _mm512_load_si512(oben);
    // The key index after up to a vector of characters, without a division in the loop.
    constexpr std::size_t MaxTabelle = 256;
    std::array<std::uint16_t, MaxTabelle + N + 1> weiter{};
    const bool mitTabelle = periode <= MaxTabelle;
    if (mitTabelle) {
        for (std::size_t j = 0; j < periode + N + 1; ++j) {
            weiter[j] = static_cast<std::uint16_t>(j % periode);
        }
    }

    std::size_t i = 0;
    std::size_t o = 0;
    std::size_t gezaehlt = 0;
    while (i + N <= anzahl) {
        const V v = hn::LoadU(d, text + i);
        const Bits hoch = AlsBits(hn::RebindMask(d, hn::Lt(hn::BitCast(di, v), hn::Zero(di))));
        // A character cut off by the end of the vector is left to the next one.
        std::size_t m = N;
        Bits folgt = 0;
        Bits tausch = 0; // second bytes of digit-table characters
        V slot = hn::Zero(d);
        if (hoch != 0) {
            folgt = AlsBits(hn::RebindMask(d, hn::Lt(hn::BitCast(di, v), hn::Set(di, -64))));
            const Bits zwei = Unter(d, hn::Sub(v, hn::Set(d, 0xC2)), 0xE0 - 0xC2);
            Bits erwartet = zwei << 1;
            Bits abgeschnitten = zwei & (Bits{1} << 63);
            if (const Bits sonst = hoch & ~(folgt | zwei); sonst != 0) {
                const Bits drei = Unter(d, hn::Sub(v, hn::Set(d, 0xE0)), 0x10);
                const Bits vier = Unter(d, hn::Sub(v, hn::Set(d, 0xF0)), 0xF5 - 0xF0);
                if ((sonst & ~(drei | vier)) != 0) {
                    break;
                }
                erwartet |= drei << 1 | drei << 2 | vier << 1 | vier << 2 | vier << 3;
                abgeschnitten |= (drei & (Bits{3} << 62)) | (vier & (Bits{7} << 61));
                // Second bytes that these lead bytes narrow: no overlong forms, no
                // surrogates, nothing beyond U+10FFFF.
                const Bits abA0 = ~Unter(d, v, 0xA0);
                const Bits ab90 = ~Unter(d, v, 0x90);
                const Bits falsch =
                    ((Ist(d, v, 0xE0) << 1) & ~abA0) | ((Ist(d, v, 0xED) << 1) & abA0) |
                    ((Ist(d, v, 0xF0) << 1) & ~ab90) | ((Ist(d, v, 0xF4) << 1) & ab90);
                if (falsch != 0) {
                    break;
                }
            }
            if (folgt != erwartet) {
                break;
            }
            if (abgeschnitten != 0) {
                m = static_cast<std::size_t>(std::countr_zero(abgeschnitten));
            }
            // U+0080 to U+00FF: their Latin-1 byte is the second byte with bit 6 from C3.
            const Bits zweites =
                (AlsBits(hn::Eq(hn::And(v, hn::Set(d, 0xFE)), hn::Set(d, 0xC2))) << 1) & folgt;
            if (zweites != 0) {
                const V x =
                    hn::IfThenElse(AlsMaske(Ist(d, v, 0xC3) << 1), hn::Or(v, hn::Set(d, 0x40)), v);
                slot = hn::Xor(SchlageNach(d, nachTief, hn::And(x, hn::Set(d, 15))),
                               SchlageNach(d, nachHoch, hn::ShiftRight<4>(x)));
                tausch = AlsBits(hn::Eq(SchlageNach(d, zeichen, slot), x)) & zweites;
            }
        }
        const Bits gueltig = m == N ? ~Bits{0} : (Bits{1} << m) - 1;
        const Bits anfang = ~folgt & gueltig;
        // Each character's shift in the lane of its first byte.
        const V s{_mm512_maskz_expand_epi8(anfang, hn::LoadU(d, muster + index).raw)};
        const V w = VerschiebeBuchstaben(d, v, s);
        const Bits ziffern = AlsBits(IstZiffer(d, v)) & gueltig;
        if ((ziffern | tausch) == 0) {
            // Every character keeps its length.
            hn::StoreU(w, d, aus + o);
            o += m;
        } else {
            // A digit becomes two bytes, a digit-table character one: each lane gives its
            // first byte and, for a digit, a second; the lead byte of a table character
            // gives none.
            const V t = SchlageNach(d, vonZiffer, hn::And(v, hn::Set(d, 15)));
            const V erster =
                hn::IfThenElse(AlsMaske(ziffern), hn::Or(hn::ShiftRight<6>(t), hn::Set(d, 0xC0)),
                               hn::IfThenElse(AlsMaske(tausch), SchlageNach(d, ziffer, slot), w));
            const V zweiter = hn::And(t, hn::Set(d, 0xBF));
            const V ersterBleibt = hn::VecFromMask(d, AlsMaske(gueltig & ~(tausch >> 1)));
            const V zweiterBleibt = hn::VecFromMask(d, AlsMaske(ziffern));
            const auto Behalte = [&](__m512i reihe) {
                return static_cast<Bits>(
                    _mm512_movepi8_mask(Abwechselnd(ersterBleibt, zweiterBleibt, reihe).raw));
            };
            o += Verdichte(Abwechselnd(erster, zweiter, reiheUnten), Behalte(reiheUnten), aus + o);
            o += Verdichte(Abwechselnd(erster, zweiter, reiheOben), Behalte(reiheOben), aus + o);
        }
        i += m;
        const auto k = static_cast<std::size_t>(std::popcount(anfang));
        gezaehlt += k;
        index = mitTabelle ? weiter[index + k] : (index + k) % periode;
    }
    return {i, o, gezaehlt};
}

#else

Utf8Fortschritt WandleSicherUtf8Kern(const unsigned char*, std::size_t, unsigned char*,
                                     const unsigned char*, std::size_t, std::size_t)
{
    return {};
}

#endif

HWY_INLINE void EinfachBlock(D d, std::uint8_t* p, V s, Tabelle dreheZiffer)
{
    const V v = hn::LoadU(d, p);
    const auto ziffer = SchlageNach(d, dreheZiffer, hn::And(v, hn::Set(d, 15)));
    hn::StoreU(hn::IfThenElse(IstZiffer(d, v), ziffer, VerschiebeBuchstaben(d, v, s)), d, p);
}

void WandleEinfachKern(unsigned char* daten, std::size_t anzahl, int buchstaben, int ziffern)
{
    const D d;
    const std::size_t n = hn::Lanes(d);
    HWY_ALIGN std::uint8_t drehung[16] = {};
    for (int z = 0; z < 10; ++z) {
        drehung[z] = static_cast<std::uint8_t>('0' + (z + ziffern) % 10);
    }
    const Tabelle dreheZiffer = LadeTabelle(d, drehung);
    const V s = hn::Set(d, static_cast<std::uint8_t>(buchstaben));
    std::size_t i = 0;
    for (; i + n <= anzahl; i += n) {
        EinfachBlock(d, daten + i, s, dreheZiffer);
    }
    if (i < anzahl) {
        Rest rest(daten + i, anzahl - i);
        EinfachBlock(d, rest.Daten(), s, dreheZiffer);
    }
}

const char* BefehlssatzKern()
{
    return hwy::TargetName(HWY_TARGET);
}

} // namespace velmora::vektor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace velmora::vektor {

HWY_EXPORT(WandleSicherKern);
HWY_EXPORT(WandleSicherUtf8Kern);
HWY_EXPORT(WandleEinfachKern);
HWY_EXPORT(BefehlssatzKern);

void WandleSicher(unsigned char* daten, std::size_t anzahl, const unsigned char* muster,
                  std::size_t periode, std::size_t index)
{
    HWY_DYNAMIC_DISPATCH(WandleSicherKern)(daten, anzahl, muster, periode, index);
}

Utf8Fortschritt WandleSicherUtf8(const unsigned char* text, std::size_t anzahl, unsigned char* aus,
                                 const unsigned char* muster, std::size_t periode,
                                 std::size_t index)
{
    return HWY_DYNAMIC_DISPATCH(WandleSicherUtf8Kern)(text, anzahl, aus, muster, periode, index);
}

void WandleEinfach(unsigned char* daten, std::size_t anzahl, int buchstaben, int ziffern)
{
    HWY_DYNAMIC_DISPATCH(WandleEinfachKern)(daten, anzahl, buchstaben, ziffern);
}

const char* Befehlssatz()
{
    return HWY_DYNAMIC_DISPATCH(BefehlssatzKern)();
}

} // namespace velmora::vektor
#endif
