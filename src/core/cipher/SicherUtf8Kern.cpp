#include "core/cipher/SicherUtf8Kern.h"

#include "core/cipher/Ziffern.h"

#include <array>
#include <bit>
#include <cstdint>

// Highway compiles this file once per instruction set it can dispatch to.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/cipher/SicherUtf8Kern.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/cipher/VektorBausteine-inl.h"

HWY_BEFORE_NAMESPACE();
namespace velmora::vektor::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_AVX3_DL || HWY_TARGET == HWY_AVX2

// The UTF-8 kernel, for AVX-512 with VBMI2 (64 lanes, byte expand and compress) and AVX2 (32
// lanes, where a prefix sum stands in for the expand and the rare vectors whose length changes
// are written one byte at a time); AVX-512 without VBMI2 runs the AVX2 one.
constexpr std::size_t N = hn::MaxLanes(D());
static_assert(N == 64 || N == 32, "one lane a bit of a 64-bit word");

// Lanes as the bits of a word, lane 0 the lowest: the checks on a vector of UTF-8 run on
// these in general-purpose registers, where shifting by a lane is one instruction.
using Bits = std::uint64_t;
constexpr Bits Voll = N == 64 ? ~Bits{0} : (Bits{1} << N) - 1;

HWY_INLINE Bits AlsBits(hn::Mask<D> m)
{
#if HWY_TARGET == HWY_AVX3_DL
    return static_cast<Bits>(m.raw);
#else
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(m.raw));
#endif
}

HWY_INLINE Bits Unter(D d, V v, std::uint8_t grenze)
{
    return AlsBits(hn::Lt(v, hn::Set(d, grenze)));
}

HWY_INLINE Bits Ist(D d, V v, std::uint8_t wert)
{
    return AlsBits(hn::Eq(v, hn::Set(d, wert)));
}

// A constant that the compiler cannot see through. Left visible, it rebuilds each one from a
// general-purpose register in every round of a loop with many values live, two instructions
// each, and those, not the work, then limit the loop.
HWY_INLINE V Fest(D d, std::uint8_t wert)
{
    auto roh = hn::Set(d, wert).raw;
    __asm__("" : "+v"(roh));
    return V{roh};
}

// Bytes shifted right, with bits of the next byte coming in at the top for the caller to mask:
// x86 shifts no single bytes.
template <int Bits> HWY_INLINE V Schiebe(V v)
{
    const hn::Repartition<std::uint16_t, D> d16;
    return hn::BitCast(D(), hn::ShiftRight<Bits>(hn::BitCast(d16, v)));
}

// Lane j takes lane j - 1 of v, lane 0 the last lane of the vector before.
HWY_INLINE V Davor(V vorher, V v)
{
#if HWY_TARGET == HWY_AVX3_DL
    HWY_ALIGN static constexpr auto Reihe = [] {
        std::array<std::uint8_t, N> reihe{};
        for (std::size_t j = 0; j < N; ++j) {
            reihe[j] = static_cast<std::uint8_t>(N - 1 + j);
        }
        return reihe;
    }();
    return V{_mm512_permutex2var_epi8(vorher.raw, _mm512_load_si512(Reihe.data()), v.raw)};
#else
    return V{_mm256_alignr_epi8(v.raw, _mm256_permute2x128_si256(vorher.raw, v.raw, 0x21), 15)};
#endif
}

// Each character's shift in the lane of its first byte: the lanes where a character starts
// (not under `folgt`) take muster[0], muster[1], ... in turn.
HWY_INLINE V Verteile(D d, hn::Mask<D> folgt, const std::uint8_t* muster)
{
#if HWY_TARGET == HWY_AVX3_DL
    (void)d;
    // The expand must take a register: its form that reads memory is many times slower on
    // AMD Zen 4.
    __m512i reihe = _mm512_loadu_si512(muster);
    __asm__("" : "+v"(reihe));
    return V{_mm512_maskz_expand_epi8(_knot_mask64(folgt.raw), reihe)};
#else
    // A lane's rank among the characters is its lane number less the continuation bytes up
    // to it: -1 in each of those, summed over the lanes below in five steps.
    const __m256i eins = hn::VecFromMask(d, folgt).raw;
    __m256i summe = _mm256_add_epi8(eins, _mm256_slli_si256(eins, 1));
    summe = _mm256_add_epi8(summe, _mm256_slli_si256(summe, 2));
    summe = _mm256_add_epi8(summe, _mm256_slli_si256(summe, 4));
    summe = _mm256_add_epi8(summe, _mm256_slli_si256(summe, 8));
    const __m256i untere = _mm256_permute2x128_si256(summe, summe, 0x08);
    summe = _mm256_add_epi8(summe, _mm256_shuffle_epi8(untere, _mm256_set1_epi8(15)));
    const __m256i rang = _mm256_add_epi8(hn::Iota(d, 0).raw, summe);
    // Ranks 0 to 31: a byte shuffle sees 16 entries, so each half of the pattern once.
    const __m256i vorn = hn::LoadDup128(d, muster).raw;
    const __m256i hinten = hn::LoadDup128(d, muster + 16).raw;
    return V{_mm256_blendv_epi8(_mm256_shuffle_epi8(vorn, rang), _mm256_shuffle_epi8(hinten, rang),
                                _mm256_slli_epi16(rang, 3))};
#endif
}

#if HWY_TARGET == HWY_AVX3_DL
HWY_INLINE hn::Mask<D> AlsMaske(Bits b)
{
    return hn::Mask<D>{static_cast<__mmask64>(b)};
}

// The lanes of erster and zweiter in turns as `reihe` picks them (indexes from 64 on are
// zweiter's lanes).
HWY_INLINE V Abwechselnd(V erster, V zweiter, V reihe)
{
    return V{_mm512_permutex2var_epi8(erster.raw, reihe.raw, zweiter.raw)};
}

// Stores the lanes of v under `behalte` one after the other; returns how many.
HWY_INLINE std::size_t Verdichte(V v, Bits behalte, std::uint8_t* p)
{
    _mm512_storeu_si512(p, _mm512_maskz_compress_epi8(behalte, v.raw));
    return static_cast<std::size_t>(std::popcount(behalte));
}
#endif

// A vector with digits or digit-table characters, whose length changes: a digit becomes two
// bytes, a digit-table character one. Each lane gives its first byte and, for a digit, a
// second; a table character's lead byte gives its digit, and its second byte nothing.
HWY_INLINE std::size_t SchreibeGetauscht(D d, V v, V w, V ziffer, Bits ziffern, Bits tausch,
                                         Bits weg, std::uint8_t* aus)
{
#if HWY_TARGET == HWY_AVX3_DL
    HWY_ALIGN static constexpr auto Reihen = [] {
        std::array<std::uint8_t, 2 * N> reihen{};
        for (std::size_t j = 0; j < N / 2; ++j) {
            reihen[2 * j] = static_cast<std::uint8_t>(j);
            reihen[2 * j + 1] = static_cast<std::uint8_t>(N + j);
            reihen[N + 2 * j] = static_cast<std::uint8_t>(N / 2 + j);
            reihen[N + 2 * j + 1] = static_cast<std::uint8_t>(N + N / 2 + j);
        }
        return reihen;
    }();
    const V t =
        SchlageNach(d, LadeTabelle(d, Erkennung.VonZiffer.data()), hn::And(v, hn::Set(d, 15)));
    const V erster = hn::IfThenElse(AlsMaske(ziffern),
                                    hn::Or(hn::And(Schiebe<6>(t), hn::Set(d, 3)), hn::Set(d, 0xC0)),
                                    hn::IfThenElse(AlsMaske(tausch), ziffer, w));
    const V zweiter = hn::And(t, hn::Set(d, 0xBF));
    const V ersterBleibt = hn::VecFromMask(d, AlsMaske(~weg));
    const V zweiterBleibt = hn::VecFromMask(d, AlsMaske(ziffern));
    std::size_t o = 0;
    for (std::size_t haelfte = 0; haelfte < 2; ++haelfte) {
        const V reihe = hn::Load(d, Reihen.data() + haelfte * N);
        const auto behalte = static_cast<Bits>(
            _mm512_movepi8_mask(Abwechselnd(ersterBleibt, zweiterBleibt, reihe).raw));
        o += Verdichte(Abwechselnd(erster, zweiter, reihe), behalte, aus + o);
    }
    return o;
#else
    // Without a byte compress: each lane writes both its bytes and moves on by as many as
    // count, with no branch that the text decides.
    const auto ziffernMaske = IstZiffer(d, v);
    const auto tauschMaske = hn::LoadMaskBits(d, reinterpret_cast<const std::uint8_t*>(&tausch));
    const auto bleibt = hn::Not(hn::LoadMaskBits(d, reinterpret_cast<const std::uint8_t*>(&weg)));
    const V t =
        SchlageNach(d, LadeTabelle(d, Erkennung.VonZiffer.data()), hn::And(v, hn::Set(d, 15)));
    HWY_ALIGN std::uint8_t erster[N];
    HWY_ALIGN std::uint8_t zweiter[N];
    HWY_ALIGN std::uint8_t anzahl[N];
    hn::Store(hn::IfThenElse(ziffernMaske,
                             hn::Or(hn::And(Schiebe<6>(t), hn::Set(d, 3)), hn::Set(d, 0xC0)),
                             hn::IfThenElse(tauschMaske, ziffer, w)),
              d, erster);
    hn::Store(hn::And(t, hn::Set(d, 0xBF)), d, zweiter);
    const V eins = hn::Set(d, 1);
    hn::Store(hn::Add(hn::IfThenElseZero(bleibt, eins), hn::IfThenElseZero(ziffernMaske, eins)), d,
              anzahl);
    std::size_t o = 0;
    for (std::size_t j = 0; j < N; ++j) {
        aus[o] = erster[j];
        aus[o + 1] = zweiter[j];
        o += anzahl[j];
    }
    return o;
#endif
}

// How far ahead of the vector the text is fetched into the cache.
constexpr std::size_t Vorlauf = 2048;

Utf8Fortschritt WandleSicherUtf8Kern(const unsigned char* text, std::size_t anzahl,
                                     unsigned char* aus, const unsigned char* muster,
                                     std::size_t periode, std::size_t index)
{
    const D d;
    const DI di;
#if HWY_TARGET == HWY_AVX3_DL
    // The digit of each digit-table character by its second byte, one table for each lead.
    HWY_ALIGN static constexpr auto Tafeln = [] {
        std::array<std::uint8_t, 2 * N> tafeln{};
        for (std::size_t z = 0; z < ZiffernTabelle.size(); ++z) {
            const std::uint8_t zeichen = ZiffernTabelle[z];
            tafeln[(zeichen >= 0xC0 ? N : 0) + (zeichen & 0x3F)] =
                static_cast<std::uint8_t>('0' + z);
        }
        return tafeln;
    }();
    const V nachC2 = hn::Load(d, Tafeln.data());
    const V nachC3 = hn::Load(d, Tafeln.data() + N);
#else
    const Tabelle nachTief = LadeTabelle(d, Erkennung.NachTief.data());
    const Tabelle nachHoch = LadeTabelle(d, Erkennung.NachHoch.data());
    const Tabelle zeichen = LadeTabelle(d, Erkennung.Zeichen.data());
    const Tabelle ziffer = LadeTabelle(d, Erkennung.Ziffer.data());
    const V ohneBit0 = Fest(d, 0xFE);
    const V bit6 = Fest(d, 0x40);
#endif
    const V klein = Fest(d, 0x20);
    const V basis = Fest(d, 0x80 - 'a');
    const V grenze = Fest(d, 0x80 + 26);
    const V ueber = Fest(d, 0x80 + 25);
    const V alphabet = Fest(d, 26);
    const V zifferBasis = Fest(d, 0x80 - '0');
    const V zifferGrenze = Fest(d, 0x80 + 10);
    const V folge = Fest(d, 0xC0);     // below: a continuation byte, signed
    const V c2 = Fest(d, 0xC2);        // the least lead byte of two
    const V zweiBreit = Fest(d, 0x1E); // lead bytes of two: C2 to DF
    const V c3 = Fest(d, 0xC3);
    const V tief = Fest(d, 0x0F);
    // The key index after up to a vector of characters, without a division in the loop.
    constexpr std::size_t MaxTabelle = 256;
    std::array<std::uint16_t, MaxTabelle + N + 1> weiter{};
    const bool mitTabelle = periode <= MaxTabelle;
    if (mitTabelle) {
        for (std::size_t j = 0; j < periode + N + 1; ++j) {
            weiter[j] = static_cast<std::uint16_t>(j % periode);
        }
    }

    // The input moves on by whole vectors, so that no load waits for the vector before; a
    // character may therefore span two vectors. What the last vector leaves open:
    V vorher = hn::Zero(d); // its bytes (the text starts with a whole character)
    Bits offen = 0;         // continuation bytes that must start this vector
    Bits faellt = 0;        // the second byte of a digit-table character, already written
    Bits fuehrte = 0;       // its lead bytes
    std::size_t i = 0;
    std::size_t o = 0;
    std::size_t gezaehlt = 0;
    // Few branches: whether a vector holds more than ASCII changes too often in real text to
    // be guessed, and each wrong guess costs more than the work it would save. The byte after
    // the vector is read too, for a digit-table character cut there.
    for (; i + N < anzahl; i += N) {
        // The hardware's own prefetch falls behind here on text from main memory.
        __builtin_prefetch(text + i + Vorlauf);
        const V v = hn::LoadU(d, text + i);
        const Bits hoch = AlsBits(hn::RebindMask(d, hn::Lt(hn::BitCast(di, v), hn::Zero(di))));
        const auto folgtMaske =
            hn::RebindMask(d, hn::Lt(hn::BitCast(di, v), hn::BitCast(di, folge)));
        const Bits folgt = AlsBits(folgtMaske);
        const Bits zwei = AlsBits(hn::Lt(hn::Sub(v, c2), zweiBreit));
        Bits hier = zwei << 1 | offen;
        Bits neuOffen = zwei >> (N - 1);
        Bits fuehrt = zwei;
        if (const Bits sonst = hoch & ~(folgt | zwei); (sonst | offen) != 0) {
            // Characters of three and four bytes, and the second bytes that their lead byte
            // narrows: no overlong forms, no surrogates, nothing beyond U+10FFFF.
            const Bits drei = Unter(d, hn::Sub(v, hn::Set(d, 0xE0)), 0x10);
            const Bits vier = Unter(d, hn::Sub(v, hn::Set(d, 0xF0)), 0xF5 - 0xF0);
            if ((sonst & ~(drei | vier)) != 0) {
                break;
            }
            hier |= drei << 1 | drei << 2 | vier << 1 | vier << 2 | vier << 3;
            neuOffen |= drei >> (N - 1) | drei >> (N - 2) | vier >> (N - 1) | vier >> (N - 2) |
                        vier >> (N - 3);
            fuehrt |= drei | vier;
            const V vor = Davor(vorher, v);
            const Bits abA0 = ~Unter(d, v, 0xA0);
            const Bits ab90 = ~Unter(d, v, 0x90);
            if (((Ist(d, vor, 0xE0) & ~abA0) | (Ist(d, vor, 0xED) & abA0) |
                 (Ist(d, vor, 0xF0) & ~ab90) | (Ist(d, vor, 0xF4) & ab90)) != 0) {
                break;
            }
        }
        if (folgt != (hier & Voll)) {
            break;
        }
        const Bits anfang = ~folgt & Voll;
        // U+0080 to U+00FF: their Latin-1 byte is the byte after C2 or C3, with bit 6 from
        // C3. Decided at the lead byte, which the byte after the vector completes.
        const V nach = hn::LoadU(d, text + i + 1);
#if HWY_TARGET == HWY_AVX3_DL
        const V tauschziffer{_mm512_mask_permutexvar_epi8(
            _mm512_maskz_permutexvar_epi8(AlsBits(hn::Eq(v, c2)), nach.raw, nachC2.raw),
            AlsBits(hn::Eq(v, c3)), nach.raw, nachC3.raw)};
        const Bits tausch = _mm512_test_epi8_mask(tauschziffer.raw, tauschziffer.raw);
#else
        const V x = hn::IfThenElse(hn::Eq(v, c3), hn::Or(nach, bit6), nach);
        const V slot = hn::Xor(SchlageNach(d, nachTief, hn::And(x, tief)),
                               SchlageNach(d, nachHoch, hn::And(Schiebe<4>(x), tief)));
        const auto istZeichen =
            hn::And(hn::Eq(SchlageNach(d, zeichen, slot), x), hn::Eq(hn::And(v, ohneBit0), c2));
        const V tauschziffer = hn::IfThenElseZero(istZeichen, SchlageNach(d, ziffer, slot));
        const Bits tausch = AlsBits(istZeichen);
#endif
        const V w = VerschiebeBuchstaben(d, v, Verteile(d, folgtMaske, muster + index), klein,
                                         basis, grenze, ueber, alphabet);
        const Bits ziffern = AlsBits(IstZiffer(d, v, zifferBasis, zifferGrenze));
        const Bits weg = ((tausch << 1) | faellt) & Voll;
        if ((ziffern | tausch | weg) == 0) {
            // Every character keeps its length.
            hn::StoreU(w, d, aus + o);
            o += N;
        } else {
            o += SchreibeGetauscht(d, v, w, tauschziffer, ziffern, tausch, weg, aus + o);
        }
        const auto k = static_cast<std::size_t>(std::popcount(anfang));
        gezaehlt += k;
        index = mitTabelle ? weiter[index + k] : (index + k) % periode;
        vorher = v;
        offen = neuOffen;
        faellt = tausch >> (N - 1);
        fuehrte = fuehrt;
    }
    // End on a whole character: one that the last vector cut off is left to the caller. Each
    // of its bytes there gave one byte (a table character's lead its digit).
    if (offen != 0) {
        const auto schnitt = static_cast<std::size_t>(std::countl_zero(fuehrte)) - (64 - N) + 1;
        i -= schnitt;
        o -= schnitt;
        gezaehlt -= 1;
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

} // namespace velmora::vektor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace velmora::vektor {

HWY_EXPORT(WandleSicherUtf8Kern);

Utf8Fortschritt WandleSicherUtf8(const unsigned char* text, std::size_t anzahl, unsigned char* aus,
                                 const unsigned char* muster, std::size_t periode,
                                 std::size_t index)
{
#if HWY_TARGETS & HWY_AVX2
    // AVX-512 without VBMI2 (Skylake to Tiger Lake) has no byte expand; every such processor
    // runs the AVX2 kernel.
    if ((hwy::SupportedTargets() & (HWY_AVX3 | HWY_AVX3_DL)) == HWY_AVX3) {
        return N_AVX2::WandleSicherUtf8Kern(text, anzahl, aus, muster, periode, index);
    }
#endif
    return HWY_DYNAMIC_DISPATCH(WandleSicherUtf8Kern)(text, anzahl, aus, muster, periode, index);
}

} // namespace velmora::vektor
#endif
