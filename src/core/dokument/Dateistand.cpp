#include "core/dokument/Dateistand.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

bool Dateistand::operator==(const Dateistand& ander) const
{
    return Geraet == ander.Geraet && Inode == ander.Inode && Groesse == ander.Groesse &&
           Geaendert.tv_sec == ander.Geaendert.tv_sec &&
           Geaendert.tv_nsec == ander.Geaendert.tv_nsec;
}

std::optional<Dateistand> LiesDateistand(const std::string& pfad)
{
    struct stat info
    {
    };
    if (pfad.empty() || ::stat(pfad.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return Dateistand{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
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
    if (!gesperrt && ::fcntl(fd, F_GETLK, &frage) == 0 && frage.l_type != F_UNLCK) {
        gesperrt = true;
    }
    ::close(fd);
    return gesperrt;
}

} // namespace velmora
