/*
 * Records a regular file's device, inode, size, modification and status-change times, and, where
 * it can read the file and the size is at most GroessteGepruefte, a hash of its content, so that
 * two records can tell whether the file changed in between. LiesDateistand builds a record, and
 * operator== compares two, loosening the time and inode checks where either lies on a coarse file
 * system. IstGesperrt reports whether another holder has a flock or a record lock on the file.
 */
#include "core/dokument/Dateistand.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <linux/magic.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace velmora {

namespace {

// True for FAT, exFAT and any FUSE mount; a failed fstatfs counts as precise.
bool IstGrob(int fd)
{
    struct statfs info
    {
    };
    if (::fstatfs(fd, &info) != 0) {
        return false;
    }
    const long art = static_cast<long>(info.f_type);
    return art == MSDOS_SUPER_MAGIC || art == EXFAT_SUPER_MAGIC || art == FUSE_SUPER_MAGIC;
}

long long Nanosekunden(const timespec& zeit)
{
    return static_cast<long long>(zeit.tv_sec) * 1000000000LL + zeit.tv_nsec;
}

// FAT keeps 2 s, and the time a program saw right after writing may be finer than the one
// the disk holds later.
bool GleicheZeit(const timespec& a, const timespec& b, bool grob)
{
    const long long abstand = Nanosekunden(a) - Nanosekunden(b);
    // On a coarse file system, times 1.5 s apart count as equal and times exactly 2 s apart do
    // not; otherwise only identical nanoseconds match.
    return abstand == 0 || (grob && abstand > -2000000000LL && abstand < 2000000000LL);
}

std::optional<std::size_t> Pruefe(int fd, off_t groesse)
{
    if (groesse > GroessteGepruefte) {
        return std::nullopt;
    }
    // One byte more than the size, so that a file that grew after fstat yields the extra bytes and
    // so a different hash.
    std::string bytes(static_cast<std::size_t>(groesse) + 1, '\0');
    std::size_t gelesen = 0;
    while (gelesen < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + gelesen, bytes.size() - gelesen,
                                  static_cast<off_t>(gelesen));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        gelesen += static_cast<std::size_t>(n);
    }
    bytes.resize(gelesen);
    return std::hash<std::string_view>{}(bytes);
}

} // namespace

bool Dateistand::operator==(const Dateistand& ander) const
{
    const bool grob = Grob || ander.Grob;
    // The inode is compared only where neither side is coarse.
    if (Geraet != ander.Geraet || (!grob && Inode != ander.Inode) || Groesse != ander.Groesse ||
        !GleicheZeit(Geaendert, ander.Geaendert, grob)) {
        return false;
    }
    // Where both records have a hash, it decides in place of the status-change time; otherwise
    // that time must match too.
    if (Pruefsumme && ander.Pruefsumme) {
        return *Pruefsumme == *ander.Pruefsumme;
    }
    return GleicheZeit(Status, ander.Status, grob);
}

std::optional<Dateistand> LiesDateistand(const std::string& pfad)
{
    if (pfad.empty()) {
        return std::nullopt;
    }
    // O_NONBLOCK: a FIFO put in the file's place must not hold the window up.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info
    {
    };
    if (fd < 0) {
        // A file that may be written but not read still has a state to compare.
        if (::stat(pfad.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return std::nullopt;
        }
        // Without a readable descriptor the record is never marked coarse and has no hash.
        return Dateistand{info.st_dev,  info.st_ino, info.st_size, info.st_mtim,
                          info.st_ctim, false,       std::nullopt};
    }
    std::optional<Dateistand> stand;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        stand = Dateistand{info.st_dev,
                           info.st_ino,
                           info.st_size,
                           info.st_mtim,
                           info.st_ctim,
                           IstGrob(fd),
                           Pruefe(fd, info.st_size)};
    }
    ::close(fd);
    return stand;
}

bool IstGesperrt(const std::string& pfad)
{
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool gesperrt = false;
    // Our own flock on a descriptor of our own conflicts with any other holder's.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        gesperrt = errno == EWOULDBLOCK;
    } else {
        ::flock(fd, LOCK_UN);
    }
    struct flock frage
    {
    };
    frage.l_type = F_WRLCK;
    frage.l_whence = SEEK_SET;
    // The zeroed struct asks about the whole file from offset 0; F_GETLK reports another process's
    // record lock, which the flock test above does not see.
    if (!gesperrt && ::fcntl(fd, F_GETLK, &frage) == 0 && frage.l_type != F_UNLCK) {
        gesperrt = true;
    }
    ::close(fd);
    return gesperrt;
}

} // namespace velmora
