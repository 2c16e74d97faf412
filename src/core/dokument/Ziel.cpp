#include "core/dokument/Ziel.h"

#include "core/dokument/Pfad.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace velmora {

namespace {

// Linux follows at most this many links in one name.
constexpr int MaxVerweise = 40;

bool Gleich(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// N, where pfad is "<this process's descriptor folder>/N", whatever name that folder goes by:
// /proc/self/fd, /dev/fd, /proc/<pid>/fd, /proc/thread-self/fd.
std::optional<int> EigenerDeskriptor(const std::string& pfad)
{
    const auto schnitt = pfad.rfind('/');
    if (schnitt == std::string::npos || schnitt + 1 == pfad.size() || pfad.size() - schnitt > 10) {
        return std::nullopt;
    }
    int n = 0;
    for (auto i = schnitt + 1; i < pfad.size(); ++i) {
        if (pfad[i] < '0' || pfad[i] > '9') {
            return std::nullopt;
        }
        n = n * 10 + (pfad[i] - '0');
    }
    struct stat ordner
    {
    };
    if (::stat(Ordner(pfad).c_str(), &ordner) != 0) {
        return std::nullopt;
    }
    for (const char* tabelle : {"/proc/self/fd", "/proc/thread-self/fd"}) {
        struct stat eigen
        {
        };
        if (::stat(tabelle, &eigen) == 0 && Gleich(ordner, eigen)) {
            return n;
        }
    }
    return std::nullopt;
}

// Writes to the descriptor must be possible at all; a read-only one (/dev/stdin) is refused
// before anything happens.
int PruefeDeskriptor(int fd)
{
    const int art = ::fcntl(fd, F_GETFL);
    if (art < 0 || (art & O_PATH) != 0 || (art & O_ACCMODE) == O_RDONLY) {
        return EBADF;
    }
    return 0;
}

// The kernel's rule for links in a sticky, world-writable folder such as /tmp
// (fs.protected_symlinks): only the link's owner or the folder's owner may follow it. We
// read links ourselves here, so we keep that rule ourselves, whatever the sysctl says.
bool DarfFolgen(const std::string& verweis, const struct stat& info)
{
    struct stat ordner
    {
    };
    if (::stat(Ordner(verweis).c_str(), &ordner) != 0) {
        return false;
    }
    const bool geteilt = (ordner.st_mode & S_ISVTX) != 0 && (ordner.st_mode & S_IWOTH) != 0;
    return !geteilt || info.st_uid == ::geteuid() || info.st_uid == ordner.st_uid;
}

} // namespace

Ziel LoeseZielAuf(const std::string& pfad, int& fehler, bool deskriptoren)
{
    fehler = 0;
    Ziel ziel;
    ziel.pfad = pfad;
    for (int verweise = 0;; ++verweise) {
        if (const auto n = deskriptoren ? EigenerDeskriptor(ziel.pfad) : std::nullopt) {
            ziel.art = Ziel::Art::Deskriptor;
            ziel.fd = *n;
            fehler = PruefeDeskriptor(*n);
            return ziel;
        }
        struct stat info
        {
        };
        if (::lstat(ziel.pfad.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                fehler = errno;
            }
            return ziel;
        }
        if (!S_ISLNK(info.st_mode)) {
            ziel.vorhanden = true;
            ziel.info = info;
            break;
        }
        if (verweise == MaxVerweise) {
            fehler = ELOOP;
            return ziel;
        }
        if (!DarfFolgen(ziel.pfad, info)) {
            fehler = EACCES;
            return ziel;
        }
        // A link to a device or a pipe, or a magic link of another process: opened as it is.
        if (::stat(ziel.pfad.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            ziel.vorhanden = true;
            ziel.info = info;
            break;
        }
        char verweis[PATH_MAX];
        const ssize_t laenge = ::readlink(ziel.pfad.c_str(), verweis, sizeof verweis);
        if (laenge < 0 || static_cast<std::size_t>(laenge) == sizeof verweis) {
            fehler = laenge < 0 ? errno : ENAMETOOLONG;
            return ziel;
        }
        const std::string weiter(verweis, static_cast<std::size_t>(laenge));
        // A relative link counts from the folder that holds it.
        ziel.pfad = weiter.starts_with('/') ? weiter : Ordner(ziel.pfad) + "/" + weiter;
    }
    if (S_ISDIR(ziel.info.st_mode)) {
        fehler = EISDIR;
    } else if (!S_ISREG(ziel.info.st_mode)) {
        ziel.art = Ziel::Art::Geraet;
    }
    return ziel;
}

} // namespace velmora
