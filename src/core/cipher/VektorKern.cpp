/*
 * Ciphers byte buffers in place with vector instructions. Highway compiles the kernel namespace
 * once per instruction set, and the HWY_ONCE part exports thin wrappers that dispatch to the
 * chosen set at run time. Each kernel walks the buffer in full vectors and hands any shorter tail
 * to Rest, so that every block step can always load and store a whole vector. The secure kernel
 * moves its key index on by one vector's worth per block, wrapping within the period. The simple
 * kernel builds one digit rotation table before its loop.
 */
#include "core/cipher/VektorKern.h"

#include <cstdint>
#include <cstring>

// Highway compiles this file once per instruction set it can dispatch to.
#undef HWY_TARGET_INCLUDE
// foreach_target.h re-includes the file named here once per target, so it must name this very
// file.
#define HWY_TARGET_INCLUDE "core/cipher/VektorKern.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/cipher/VektorBausteine-inl.h"

HWY_BEFORE_NAMESPACE();
namespace velmora::vektor::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// The last bytes, fewer than a vector, are ciphered in a vector on the stack.
class Rest
{
public:
    // The buffer is zero-filled, so the bytes past anzahl that the block step loads are defined.
    // It is at least one vector long, since D holds at most MusterUeberhang lanes.
    Rest(std::uint8_t* p, std::size_t anzahl) : m_P(p), m_Anzahl(anzahl)
    {
        std::memcpy(m_Puffer, p, anzahl);
    }
    // Copies back only the first anzahl bytes, so whatever the block step wrote past the real data
    // never reaches the caller.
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
    // A byte's two nibbles each look up a part, and the XOR of the parts is its slot. The byte is
    // a digit-table character exactly when the Zeichen entry of that slot equals the byte itself.
    const auto slot =
        hn::Xor(SchlageNach(d, nachTief, tief), SchlageNach(d, nachHoch, hn::ShiftRight<4>(v)));
    const auto istZeichen = hn::Eq(SchlageNach(d, zeichen, slot), v);
    const auto sonst =
        hn::IfThenElse(istZeichen, SchlageNach(d, ziffer, slot), VerschiebeBuchstaben(d, v, s));
    // Digits win over every other case. Their low nibble, 0 to 9 for "0" to "9", indexes VonZiffer
    // directly.
    hn::StoreU(hn::IfThenElse(IstZiffer(d, v), SchlageNach(d, vonZiffer, tief), sonst), d, p);
}

void WandleSicherKern(unsigned char* daten, std::size_t anzahl, const unsigned char* muster,
                      std::size_t periode, std::size_t index)
{
    const D d;
    const std::size_t n = hn::Lanes(d);
    // weiter is always below periode and index stays below periode, so a single subtraction keeps
    // the wrap. For example, periode 7 and 16 lanes give weiter 2, and index 6 goes to 8 and then
    // back to 1.
    const std::size_t weiter = n % periode;
    const Tabelle nachTief = LadeTabelle(d, Erkennung.NachTief.data());
    const Tabelle nachHoch = LadeTabelle(d, Erkennung.NachHoch.data());
    const Tabelle zeichen = LadeTabelle(d, Erkennung.Zeichen.data());
    const Tabelle ziffer = LadeTabelle(d, Erkennung.Ziffer.data());
    const Tabelle vonZiffer = LadeTabelle(d, Erkennung.VonZiffer.data());
    std::size_t i = 0;
    for (; i + n <= anzahl; i += n) {
        // The load reads muster[index] to muster[index + n - 1]. It stays inside the pattern
        // because index < periode and n <= MusterUeberhang.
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
        // For example, ziffern 3 sends "8" to "1". Entries 10 to 15 stay zero, and only digits are
        // ever given their result.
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
HWY_EXPORT(WandleEinfachKern);
HWY_EXPORT(BefehlssatzKern);

void WandleSicher(unsigned char* daten, std::size_t anzahl, const unsigned char* muster,
                  std::size_t periode, std::size_t index)
{
    HWY_DYNAMIC_DISPATCH(WandleSicherKern)(daten, anzahl, muster, periode, index);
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
