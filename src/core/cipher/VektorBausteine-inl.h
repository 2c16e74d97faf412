// Per instruction set: the vector type and the letter and digit steps that the byte kernels
// (VektorKern.cpp) and the UTF-8 kernel (SicherUtf8Kern.cpp) share. Included by each of them
// once per target, as Highway's -inl.h headers are.
#if defined(VELMORA_VEKTORBAUSTEINE_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VELMORA_VEKTORBAUSTEINE_INL_H_
#undef VELMORA_VEKTORBAUSTEINE_INL_H_
#else
#define VELMORA_VEKTORBAUSTEINE_INL_H_
#endif

#include "core/cipher/VektorKern.h"
#include "core/cipher/ZeichenErkennung.h"

#include <cstdint>

#include <hwy/highway.h>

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
// "a" becomes -128, so one signed compare finds the letters of either case. The constants
// come as arguments, so that a loop may hold them in registers (see Fest).
HWY_INLINE V VerschiebeBuchstaben(D d, V v, V s, V klein, V basis, V grenze, V ueber, V alphabet)
{
    const DI di;
    const auto b = hn::BitCast(di, hn::Add(hn::Or(v, klein), basis));
    const auto istBuchstabe = hn::RebindMask(d, hn::Lt(b, hn::BitCast(di, grenze)));
    const auto t = hn::Add(b, hn::BitCast(di, s));
    const auto hinaus = hn::RebindMask(d, hn::Gt(t, hn::BitCast(di, ueber)));
    const auto schritt = hn::IfThenElse(hinaus, hn::Sub(s, alphabet), s);
    return hn::Add(v, hn::IfThenElseZero(istBuchstabe, schritt));
}

HWY_INLINE V VerschiebeBuchstaben(D d, V v, V s)
{
    return VerschiebeBuchstaben(d, v, s, hn::Set(d, 0x20), hn::Set(d, 0x80 - 'a'),
                                hn::Set(d, 0x80 + 26), hn::Set(d, 0x80 + 25), hn::Set(d, 26));
}

HWY_INLINE hn::Mask<D> IstZiffer(D d, V v, V basis, V grenze)
{
    const DI di;
    return hn::RebindMask(d, hn::Lt(hn::BitCast(di, hn::Add(v, basis)), hn::BitCast(di, grenze)));
}

HWY_INLINE hn::Mask<D> IstZiffer(D d, V v)
{
    return IstZiffer(d, v, hn::Set(d, 0x80 - '0'), hn::Set(d, 0x80 + 10));
}

} // namespace velmora::vektor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
