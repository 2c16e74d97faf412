// Highway's run-time choice of instruction set, without Highway's shared library: libhwy.so
// measures its timer resolution in a constructor, which cost every start of velmora-cli about
// 3 ms of CPU time here, more than ciphering a megabyte. The kernels are built without
// PCLMUL/AES, BMI/BMI2/FMA and F16C (see CMakeLists.txt), so each instruction set needs only
// the features asked for below.
#include <hwy/targets.h>

#include <atomic>
#include <cstdint>

#if HWY_ARCH_X86
#include <cpuid.h>
#endif

namespace hwy {

namespace {

#if HWY_ARCH_X86
// What Highway's AVX3_DL kernels are compiled for beyond AVX-512 F/VL/DQ/BW, which use the
// same registers; asked of the processor directly, as not every compiler's
// __builtin_cpu_supports knows all of them.
bool HatAvx3Dl()
{
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) {
        return false;
    }
    // AVX512_VBMI, AVX512_VBMI2, VAES, VPCLMULQDQ, AVX512_BITALG, AVX512_VPOPCNTDQ.
    constexpr unsigned Noetig = 1u << 1 | 1u << 6 | 1u << 9 | 1u << 10 | 1u << 12 | 1u << 14;
    if ((c & Noetig) != Noetig || a < 1) {
        return false;
    }
    // AVX-VNNI, in the second sub-leaf.
    return __get_cpuid_count(7, 1, &a, &b, &c, &d) != 0 && (a & (1u << 4)) != 0;
}
#endif

std::int64_t Erkenne()
{
    // The fallbacks, and whatever the compiler may use everywhere anyway.
    std::int64_t ziele = HWY_SCALAR | HWY_EMU128 | HWY_ENABLED_BASELINE;
#if HWY_ARCH_X86
    __builtin_cpu_init();
    // Each level includes the one before: Highway's targets build on one another.
    if (__builtin_cpu_supports("ssse3")) {
        ziele |= HWY_SSSE3;
        if (__builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("sse4.2")) {
            ziele |= HWY_SSE4;
            // These two also ask whether the system saves the wide registers.
            if (__builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2")) {
                ziele |= HWY_AVX2;
                if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                    __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw")) {
                    ziele |= HWY_AVX3;
                    if (HatAvx3Dl()) {
                        ziele |= HWY_AVX3_DL;
                    }
                }
            }
        }
    }
#elif HWY_ARCH_ARM_A64
    // Every 64-bit Arm processor has NEON; the SVE kernels are not built.
    ziele |= HWY_NEON;
#endif
    return ziele;
}

std::atomic<std::int64_t> g_FuerTest{0};

} // namespace

std::int64_t SupportedTargets()
{
    if (const std::int64_t test = g_FuerTest.load(); test != 0) {
        return test;
    }
    static const std::int64_t ziele = Erkenne();
    return ziele;
}

ChosenTarget& GetChosenTarget()
{
    static ChosenTarget gewaehlt;
    return gewaehlt;
}

void SetSupportedTargetsForTest(std::int64_t targets)
{
    g_FuerTest.store(targets);
    GetChosenTarget().Update(SupportedTargets());
}

} // namespace hwy
