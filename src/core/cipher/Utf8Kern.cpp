#include "core/cipher/Utf8Kern.h"

#include <bit>
#include <cstdint>
#include <cstring>

// Highway compiles this file once per instruction set it can dispatch to.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/cipher/Utf8Kern.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace velmora::vektor::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// One character at text[i]: true and written when it is ASCII or a two-byte character led
// by C2 or C3, whose Latin-1 byte is its second byte with bit 6 from the lead byte.
HWY_INLINE bool LeseZeichen(const std::uint8_t* text, std::size_t anzahl, std::size_t& i,
                            std::uint8_t* latin1, std::size_t& k)
{
    const std::uint8_t b = text[i];
    if (b < 0x80) {
        latin1[k++] = b;
        ++i;
        return true;
    }
    if ((b & 0xFE) == 0xC2 && i + 1 < anzahl && (text[i + 1] & 0xC0) == 0x80) {
        latin1[k++] = static_cast<std::uint8_t>(text[i + 1] | ((b & 1) << 6));
        i += 2;
        return true;
    }
    return false;
}

HWY_INLINE std::size_t SchreibeZeichen(std::uint8_t c, std::uint8_t* utf8)
{
    if (c < 0x80) {
        utf8[0] = c;
        return 1;
    }
    utf8[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
    utf8[1] = static_cast<std::uint8_t>(c & 0xBF);
    return 2;
}

#if HWY_TARGET == HWY_SCALAR

Latin1Strecke LeseLatin1Kern(const std::uint8_t* text, std::size_t anzahl, std::uint8_t* latin1,
                             std::size_t max)
{
    std::size_t i = 0;
    std::size_t k = 0;
    while (i < anzahl && k < max && LeseZeichen(text, anzahl, i, latin1, k)) {
    }
    return {i, k};
}

std::size_t SchreibeLatin1Kern(const std::uint8_t* latin1, std::size_t anzahl, std::uint8_t* utf8)
{
    std::size_t o = 0;
    for (std::size_t k = 0; k < anzahl; ++k) {
        o += SchreibeZeichen(latin1[k], utf8 + o);
    }
    return o;
}

#else

// At most 64 lanes, so that a lane's bit fits a 64-bit word.
using D = hn::CappedTag<std::uint8_t, 64>;
using DI = hn::RebindToSigned<D>;
using D64 = hn::Repartition<std::uint64_t, D>;
using V = hn::Vec<D>;

// Stores the lanes of v under m one after the other and returns how many; may write all
// lanes. With VBMI2 the compress stays in a register: its store form is microcoded on some
// processors (AMD Zen 4) and many times slower.
HWY_INLINE std::size_t Verdichte(D d, V v, hn::Mask<D> m, std::uint8_t* p)
{
#if HWY_TARGET == HWY_AVX3_DL
    hn::StoreU(hn::Compress(v, m), d, p);
    return hn::CountTrue(d, m);
#else
    return hn::CompressStore(v, m, d, p);
#endif
}

static_assert(std::endian::native == std::endian::little, "lane bits are read as one word");

// One bit a lane, lane 0 the lowest.
HWY_INLINE std::uint64_t Bits(D d, hn::Mask<D> m)
{
    std::uint8_t bytes[8] = {};
    hn::StoreMaskBits(d, m, bytes);
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes, sizeof bits);
    return bits;
}

HWY_INLINE hn::Mask<D> IstAscii(D d, V v)
{
    const DI di;
    return hn::RebindMask(d, hn::Gt(hn::BitCast(di, v), hn::Set(di, -1)));
}

// Lanes whose top bits under `maske` equal `muster`.
HWY_INLINE hn::Mask<D> Hat(D d, V v, std::uint8_t maske, std::uint8_t muster)
{
    return hn::Eq(hn::And(v, hn::Set(d, maske)), hn::Set(d, muster));
}

// How far ahead of the block the text is fetched into the cache.
constexpr std::size_t Vorlauf = 2048;

Latin1Strecke LeseLatin1Kern(const std::uint8_t* text, std::size_t anzahl, std::uint8_t* latin1,
                             std::size_t max)
{
    const D d;
    const std::size_t n = hn::Lanes(d);
    std::size_t i = 0;
    std::size_t k = 0;
    // The first character alone, so that every block has the byte before it to look at.
    if (i == anzahl || k == max || !LeseZeichen(text, anzahl, i, latin1, k)) {
        return {i, k};
    }
    // A block may end between the two bytes of a character: its lead byte is dropped there,
    // and the next block takes the second byte by the byte before it. The checks run on the
    // lanes' bits in a register, which is cheaper than more vector compares.
    const DI di;
    const std::uint64_t voll = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    std::uint64_t offen = 0;
    while (i + n < anzahl && k + n <= max) {
        // The hardware's own prefetch fell behind here on text from main memory.
        if (i + Vorlauf < anzahl) {
            __builtin_prefetch(text + i + Vorlauf);
        }
        const V v = hn::LoadU(d, text + i);
        const std::uint64_t hoch =
            Bits(d, hn::RebindMask(d, hn::Lt(hn::BitCast(di, v), hn::Zero(di))));
        if (hoch == 0) {
            // offen is 0 here: a lead byte at the end of the last block had its second byte
            // checked.
            hn::StoreU(v, d, latin1 + k);
            i += n;
            k += n;
            continue;
        }
        const auto fuehrt = Hat(d, v, 0xFE, 0xC2);
        const auto folgt = hn::RebindMask(d, hn::Lt(hn::BitCast(di, v), hn::Set(di, -64)));
        const std::uint64_t f = Bits(d, fuehrt);
        const std::uint64_t c = Bits(d, folgt);
        // Beyond ASCII only lead bytes C2 and C3, each followed by a second byte, and nothing
        // else; the second byte of a lead in the last lane is the one after the block.
        const std::uint64_t offenNeu = f >> (n - 1);
        if ((hoch & ~(f | c)) != 0 || c != (((f << 1) | offen) & voll) ||
            (offenNeu != 0 && (text[i + n] & 0xC0) != 0x80)) {
            break;
        }
        const V vor = hn::LoadU(d, text + i - 1);
        const V z = hn::Or(
            v, hn::IfThenElseZero(hn::And(folgt, hn::Eq(vor, hn::Set(d, 0xC3))), hn::Set(d, 0x40)));
        k += Verdichte(d, z, hn::Not(fuehrt), latin1 + k);
        i += n;
        offen = offenNeu;
    }
    if (offen != 0) {
        // The block checked that the second byte follows and left room for its stand-in.
        latin1[k++] = static_cast<std::uint8_t>(text[i] | ((text[i - 1] & 1) << 6));
        ++i;
    }
    while (i < anzahl && k < max && LeseZeichen(text, anzahl, i, latin1, k)) {
    }
    return {i, k};
}

std::size_t SchreibeLatin1Kern(const std::uint8_t* latin1, std::size_t anzahl, std::uint8_t* utf8)
{
    const D d;
    const D64 d64;
    const std::size_t n = hn::Lanes(d);
    // Interleaving works within 128-bit blocks. With the lower halves of all blocks holding
    // the first half of the bytes in order, and the upper halves the second, the interleaved
    // lower and upper halves come out in the order of the text.
    HWY_ALIGN std::uint64_t reihe[HWY_MAX(hn::MaxLanes(d64), 2)];
    const std::size_t bloecke = hn::Lanes(d64) / 2;
    for (std::size_t j = 0; j < bloecke; ++j) {
        reihe[2 * j] = j;
        reihe[2 * j + 1] = bloecke + j;
    }
    const auto ordnung = hn::SetTableIndices(d64, reihe);
    const V alle = hn::Set(d, 0xFF);
    std::size_t k = 0;
    std::size_t o = 0;
    for (; k + n <= anzahl; k += n) {
        const V v = hn::LoadU(d, latin1 + k);
        if (hn::AllTrue(d, IstAscii(d, v))) {
            hn::StoreU(v, d, utf8 + o);
            o += n;
            continue;
        }
        const V w = hn::BitCast(d, hn::TableLookupLanes(hn::BitCast(d64, v), ordnung));
        const auto zwei = hn::Not(IstAscii(d, w));
        // Per character a lead byte, kept only for two-byte characters, and its last byte.
        const V fuehrend = hn::Or(hn::ShiftRight<6>(w), hn::Set(d, 0xC0));
        const V letztes = hn::IfThenElse(zwei, hn::And(w, hn::Set(d, 0xBF)), w);
        const V behalte = hn::VecFromMask(d, zwei);
        o += Verdichte(d, hn::InterleaveLower(d, fuehrend, letztes),
                       hn::MaskFromVec(hn::InterleaveLower(d, behalte, alle)), utf8 + o);
        o += Verdichte(d, hn::InterleaveUpper(d, fuehrend, letztes),
                       hn::MaskFromVec(hn::InterleaveUpper(d, behalte, alle)), utf8 + o);
    }
    for (; k < anzahl; ++k) {
        o += SchreibeZeichen(latin1[k], utf8 + o);
    }
    return o;
}

#endif

} // namespace velmora::vektor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace velmora::vektor {

HWY_EXPORT(LeseLatin1Kern);
HWY_EXPORT(SchreibeLatin1Kern);

Latin1Strecke LeseLatin1(const unsigned char* text, std::size_t anzahl, unsigned char* latin1,
                         std::size_t max)
{
    return HWY_DYNAMIC_DISPATCH(LeseLatin1Kern)(text, anzahl, latin1, max);
}

std::size_t SchreibeLatin1(const unsigned char* latin1, std::size_t anzahl, unsigned char* utf8)
{
    return HWY_DYNAMIC_DISPATCH(SchreibeLatin1Kern)(latin1, anzahl, utf8);
}

} // namespace velmora::vektor
#endif
