/*
 * Finds and takes over the complete new version that an interrupted save left beside a file.
 * FindeNeueFassung resolves the target, opens the leftover without following links, and accepts it
 * only if it is a regular file owned by the right user, is a different inode from the file, is no
 * older than it, and holds other bytes. UebernimmNeueFassung copies the leftover's bytes through
 * Dateiersatz into the file. It then removes the leftover, but only if its name still leads to the
 * inode it copied from.
 */
#include "core/dokument/NeueFassung.h"

#include "core/dokument/Dateiersatz.h"
#include "core/dokument/Pfad.h"
#include "core/dokument/Ziel.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

constexpr std::string_view Endung = ".velmora-neu";
constexpr std::size_t Stueck = 1 << 20;

// Closes on scope exit, so that every early return and every throw below releases the open files.
struct Deskriptor
{
    int fd = -1;
    ~Deskriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// O_NONBLOCK keeps the open from hanging on something like a FIFO, which the S_ISREG checks then
// reject. The open is retried while a signal interrupts it.
int OeffneLesend(const std::string& pfad, int mehr = 0)
{
    int fd = -1;
    do {
        fd = ::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | mehr);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A read of 0 means the file ended before anzahl bytes, so a file that shrank counts as
// unreadable.
bool LiesGanz(int fd, char* ziel, std::size_t anzahl, off_t pos)
{
    while (anzahl > 0) {
        const ssize_t n = ::pread(fd, ziel, anzahl, pos);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        ziel += n;
        anzahl -= static_cast<std::size_t>(n);
        pos += n;
    }
    return true;
}

// Whether the two open files hold the same bytes; where either cannot be read, they differ.
bool GleicheBytes(int a, int b, off_t groesse)
{
    const auto pa = std::make_unique_for_overwrite<char[]>(Stueck);
    const auto pb = std::make_unique_for_overwrite<char[]>(Stueck);
    for (off_t pos = 0; pos < groesse;) {
        // For a size of 2.5 MiB, the chunks are 1 MiB, 1 MiB, then 0.5 MiB.
        const auto n = static_cast<std::size_t>(std::min<off_t>(Stueck, groesse - pos));
        if (!LiesGanz(a, pa.get(), n, pos) || !LiesGanz(b, pb.get(), n, pos) ||
            std::char_traits<char>::compare(pa.get(), pb.get(), n) != 0) {
            return false;
        }
        pos += static_cast<off_t>(n);
    }
    return true;
}

// Equal timestamps count as not older.
bool NichtAelter(const timespec& a, const timespec& b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec >= b.tv_nsec);
}

} // namespace

std::string NameDerNeuenFassung(const std::string& ziel)
{
    const auto schnitt = ziel.rfind('/');
    // This is the length of the last path component. For "/home/x/brief.txt", schnitt is 7 and
    // laenge is 9, and 9 + 12 fits within NAME_MAX.
    const std::size_t laenge = ziel.size() - (schnitt == std::string::npos ? 0 : schnitt + 1);
    if (laenge == 0 || laenge + Endung.size() > NAME_MAX) {
        return {};
    }
    return ziel + std::string(Endung);
}

std::optional<std::string> FindeNeueFassung(const std::string& pfad)
{
    // An embedded NUL would cut the path short at c_str.
    if (pfad.empty() || pfad.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    int fehler = 0;
    const Ziel ziel = LoeseZielAuf(pfad, fehler);
    if (fehler != 0 || ziel.art != Ziel::Art::Datei) {
        return std::nullopt;
    }
    // The name is formed from the resolved path, so the leftover is looked for beside the link's
    // target.
    const std::string name = NameDerNeuenFassung(ziel.pfad);
    if (name.empty()) {
        return std::nullopt;
    }
    // With O_NOFOLLOW, a symbolic link at the name fails to open, and nothing is found.
    Deskriptor fassung{OeffneLesend(name, O_NOFOLLOW)};
    struct stat neu
    {
    };
    if (fassung.fd < 0 || ::fstat(fassung.fd, &neu) != 0 || !S_ISREG(neu.st_mode)) {
        return std::nullopt;
    }
    if (!ziel.vorhanden) {
        return neu.st_uid == ::geteuid() ? std::optional(name) : std::nullopt;
    }
    Deskriptor datei{OeffneLesend(ziel.pfad)};
    struct stat alt
    {
    };
    // A hard link to the file itself is no separate version.
    if (datei.fd < 0 || ::fstat(datei.fd, &alt) != 0 ||
        (neu.st_dev == alt.st_dev && neu.st_ino == alt.st_ino)) {
        return std::nullopt;
    }
    // The writer gives it the file's owner, or keeps it as the user's own where it could not.
    if (neu.st_uid != alt.st_uid && neu.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    // A leftover older than the file means the file has been saved since.
    if (!NichtAelter(neu.st_mtim, alt.st_mtim)) {
        return std::nullopt;
    }
    // Killed after the copy was complete: nothing to take.
    if (neu.st_size == alt.st_size && GleicheBytes(fassung.fd, datei.fd, neu.st_size)) {
        return std::nullopt;
    }
    return name;
}

void UebernimmNeueFassung(const std::string& pfad, const std::string& fassung)
{
    // info's device and inode identify this leftover for the unlink at the end.
    Deskriptor quelle{OeffneLesend(fassung, O_NOFOLLOW)};
    struct stat info
    {
    };
    if (quelle.fd < 0 || ::fstat(quelle.fd, &info) != 0) {
        throw FehlerAusErrno(errno, fassung);
    }
    if (!S_ISREG(info.st_mode)) {
        throw FehlerAusErrno(EINVAL, fassung);
    }
    {
        Dateiersatz datei(pfad,
                          {.Geraete = false, .Deskriptoren = false, .AnOrtOhneNeueDatei = true});
        const auto puffer = std::make_unique_for_overwrite<char[]>(Stueck);
        // Reading goes on until pread returns 0, so bytes added after fstat are copied too.
        for (off_t pos = 0;;) {
            const ssize_t n = ::pread(quelle.fd, puffer.get(), Stueck, pos);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                throw FehlerAusErrno(errno, fassung);
            }
            if (n == 0) {
                break;
            }
            datei.Schreibe({puffer.get(), static_cast<std::size_t>(n)});
            pos += n;
        }
        // Done inside the block, so the writer is finished before the leftover is removed.
        datei.Schliesse();
    }
    // Unless the writer's own new version has taken the name meanwhile and gone with it.
    struct stat jetzt
    {
    };
    // lstat does not follow a link placed at the name since, so only the very inode copied is
    // unlinked.
    if (::lstat(fassung.c_str(), &jetzt) == 0 && jetzt.st_dev == info.st_dev &&
        jetzt.st_ino == info.st_ino) {
        ::unlink(fassung.c_str());
    }
}

} // namespace velmora
