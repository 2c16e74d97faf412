#pragma once

#include <linux/capability.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>

namespace velmora::test {

// Takes this process the right to lock memory, as on a system that grants none: no
// CAP_IPC_LOCK, RLIMIT_MEMLOCK 0 that cannot be raised again. For a forked child only: it
// cannot be undone.
inline bool NimmDieSperreWeg()
{
    __user_cap_header_struct kopf{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct daten[2]{};
    if (syscall(SYS_capget, &kopf, daten) != 0) {
        return false;
    }
    const unsigned bit = 1u << CAP_IPC_LOCK;
    for (auto& d : daten) {
        d.effective &= ~bit;
        d.permitted &= ~bit;
        d.inheritable &= ~bit;
    }
    if (syscall(SYS_capset, &kopf, daten) != 0) {
        return false;
    }
    const rlimit keine{0, 0};
    return setrlimit(RLIMIT_MEMLOCK, &keine) == 0;
}

// Whether this process can lock n more bytes now.
inline bool KannSperren(std::size_t n)
{
    void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        return false;
    }
    // Past AddressSanitizer's mlock, which locks nothing.
    const bool ja = syscall(SYS_mlock, p, n) == 0;
    syscall(SYS_munlock, p, n);
    munmap(p, n);
    return ja;
}

} // namespace velmora::test
