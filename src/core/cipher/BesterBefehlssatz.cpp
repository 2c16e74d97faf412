// Names the best instruction set of this machine that the vector kernels are built for, as
// Highway spells it (AVX2, AVX3_DL, ...): CMake asks it when the program is built for this
// machine alone. It chooses by the program's own rules, in Zielwahl.cpp.
#include "core/cipher/Zielwahl.cpp" // NOLINT(bugprone-suspicious-include)

#include <cstdio>

int main()
{
    const std::int64_t ziele = hwy::SupportedTargets() & HWY_TARGETS;
    std::puts(hwy::TargetName(ziele & -ziele));
    return 0;
}
