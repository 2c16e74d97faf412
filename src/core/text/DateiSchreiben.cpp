#include "core/text/DateiSchreiben.h"

#include "core/text/DateiDeskriptor.h"
#include "core/text/DateiFehler.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace velmora {

namespace {

// Removes the new file on every way out but success.
class Aufraeumen
{
public:
    explicit Aufraeumen(const QByteArray& name) : m_Name(name) {}
    ~Aufraeumen()
    {
        if (m_Aktiv) {
            ::unlink(m_Name.constData());
        }
    }
    Aufraeumen(const Aufraeumen&) = delete;
    Aufraeumen& operator=(const Aufraeumen&) = delete;
    void Behalte() { m_Aktiv = false; }

private:
    const QByteArray& m_Name;
    bool m_Aktiv = true;
};

int Oeffne(const QByteArray& name, int flags, mode_t modus = 0)
{
    int fd = -1;
    do {
        fd = ::open(name.constData(), flags, modus);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// False with errno set where the system refused part of the bytes.
bool SchreibeAlles(int fd, std::string_view bytes)
{
    std::size_t geschrieben = 0;
    while (geschrieben < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + geschrieben, bytes.size() - geschrieben,
                                   static_cast<off_t>(geschrieben));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        geschrieben += static_cast<std::size_t>(n);
    }
    return true;
}

// A file system that cannot sync (EINVAL) keeps the data as safe as it can.
bool Synchronisiere(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL;
}

QByteArray Ordner(const QByteArray& name)
{
    const qsizetype schraeg = name.lastIndexOf('/');
    if (schraeg < 0) {
        return QByteArrayLiteral(".");
    }
    return schraeg == 0 ? QByteArrayLiteral("/") : name.left(schraeg);
}

// Makes a new name in the folder last across a power cut. Nothing is lost where it fails: the
// file is complete under one of its names.
void SynchronisiereOrdner(const QByteArray& name)
{
    const int fd = Oeffne(Ordner(name), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The link stays a link: its target gets the bytes, and is created where it is missing.
QByteArray FolgeLinks(QByteArray name, const QString& pfad)
{
    for (int tiefe = 0; tiefe < 40; ++tiefe) {
        struct stat info
        {
        };
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return name;
        }
        QByteArray ziel(std::max<qsizetype>(info.st_size, 256) + 1, '\0');
        ssize_t laenge = 0;
        while ((laenge = ::readlink(name.constData(), ziel.data(), ziel.size())) == ziel.size()) {
            ziel.resize(ziel.size() * 2);
        }
        if (laenge < 0) {
            throw FehlerAusErrno(errno, pfad);
        }
        ziel.truncate(laenge);
        name = ziel.startsWith('/') ? ziel : Ordner(name) + '/' + ziel;
    }
    throw FehlerAusErrno(ELOOP, pfad);
}

void SchreibeNeueDatei(const QByteArray& name, std::string_view bytes, const QString& pfad)
{
    DateiDeskriptor datei(Oeffne(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (datei.Fd() < 0) {
        throw FehlerAusErrno(errno, pfad);
    }
    if (!SchreibeAlles(datei.Fd(), bytes) || !Synchronisiere(datei.Fd()) || !datei.Schliesse()) {
        const int fehler = errno;
        ::unlink(name.constData());
        throw FehlerAusErrno(fehler, pfad);
    }
    SynchronisiereOrdner(name);
}

enum class Weg {
    Ersetzt,
    NurAnOrt,
};

// The short name keeps within the folder's limit also beside a name of 255 bytes.
Weg ErsetzeDurchNeueDatei(const QByteArray& name, const struct stat& alt, std::string_view bytes,
                          const QString& pfad)
{
    QByteArray neuerName = Ordner(name) + "/.velmora-XXXXXX";
    DateiDeskriptor neu(::mkostemp(neuerName.data(), O_CLOEXEC));
    if (neu.Fd() < 0) {
        switch (errno) {
        case EACCES:
        case EPERM:
        case ENOSPC: // no inode left; the old file's own blocks may still do
        case EDQUOT:
            return Weg::NurAnOrt;
        default:
            throw FehlerAusErrno(errno, pfad);
        }
    }
    Aufraeumen aufraeumen(neuerName);

    struct stat info
    {
    };
    if (::fstat(neu.Fd(), &info) != 0) {
        throw FehlerAusErrno(errno, pfad);
    }
    // Only root may give a file away, and a user only a group of their own.
    if ((info.st_uid != alt.st_uid || info.st_gid != alt.st_gid) &&
        ::fchown(neu.Fd(), alt.st_uid, alt.st_gid) != 0) {
        return Weg::NurAnOrt;
    }
    // After the fchown, which clears the set-user and set-group bits.
    if (::fchmod(neu.Fd(), alt.st_mode & 07777) != 0 || !SchreibeAlles(neu.Fd(), bytes) ||
        !Synchronisiere(neu.Fd()) || !neu.Schliesse()) {
        throw FehlerAusErrno(errno, pfad);
    }
    if (::rename(neuerName.constData(), name.constData()) != 0) {
        // A folder with the sticky bit lets only the file's owner replace it.
        if (errno == EACCES || errno == EPERM) {
            return Weg::NurAnOrt;
        }
        throw FehlerAusErrno(errno, pfad);
    }
    aufraeumen.Behalte();
    SynchronisiereOrdner(name);
    return Weg::Ersetzt;
}

void SchreibeAnOrt(const DateiDeskriptor& datei, bool lesbar, const struct stat& alt,
                   std::string_view bytes, const QString& pfad)
{
    const int fd = datei.Fd();
    const auto neueLaenge = static_cast<off_t>(bytes.size());
    const off_t belegt = std::max<off_t>(alt.st_size, static_cast<off_t>(alt.st_blocks) * 512);
    if (neueLaenge > belegt) {
        struct statvfs platz
        {
        };
        if (::fstatvfs(fd, &platz) != 0) {
            throw FehlerAusErrno(errno, pfad);
        }
        const auto frei =
            static_cast<unsigned long long>(::geteuid() == 0 ? platz.f_bfree : platz.f_bavail) *
            platz.f_frsize;
        if (static_cast<unsigned long long>(neueLaenge - belegt) > frei) {
            throw BildeDateiFehler(Fehlernummer::KeinSpeicherplatz);
        }
    }

    // The old bytes that the new ones cover, read from the start where nothing has moved the
    // descriptor yet.
    const std::string vorher =
        lesbar ? datei.LiesHoechstens(std::min<std::size_t>(bytes.size(), alt.st_size), pfad)
               : std::string();
    if (!SchreibeAlles(fd, bytes) || !Synchronisiere(fd)) {
        const int fehler = errno;
        // Where that fails too, the file begins with new bytes and ends with old ones.
        if (lesbar && SchreibeAlles(fd, vorher) && ::ftruncate(fd, alt.st_size) == 0) {
            ::fsync(fd);
        }
        throw FehlerAusErrno(fehler, pfad);
    }
    // Cut only now: until here a crash leaves the new bytes followed by the old file's tail,
    // never a file shorter than both.
    if (::ftruncate(fd, neueLaenge) != 0 || !Synchronisiere(fd)) {
        throw FehlerAusErrno(errno, pfad);
    }
}

} // namespace

void SchreibeBytes(const QString& pfad, std::string_view bytes)
{
    PruefeDateiname(pfad);
    const QByteArray name = FolgeLinks(QFile::encodeName(pfad), pfad);
    struct stat info
    {
    };
    if (::stat(name.constData(), &info) != 0) {
        if (errno != ENOENT) {
            throw FehlerAusErrno(errno, pfad);
        }
        SchreibeNeueDatei(name, bytes, pfad);
        return;
    }
    // Not opened at all: opening a device can act on it, a pipe can wait for a reader.
    if (!S_ISREG(info.st_mode)) {
        throw BildeDateiFehler(Fehlernummer::PfadDateiZugriffsfehler);
    }

    // Opened before anything is written, so that a file that may not be written is refused
    // as it is, whatever the folder allows.
    const int flags = O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
    bool lesbar = true;
    int fd = Oeffne(name, O_RDWR | flags);
    if (fd < 0 && errno == EACCES) {
        lesbar = false;
        fd = Oeffne(name, O_WRONLY | flags);
    }
    if (fd < 0) {
        throw FehlerAusErrno(errno, pfad);
    }
    const DateiDeskriptor datei(fd);
    if (::fstat(fd, &info) != 0) {
        throw FehlerAusErrno(errno, pfad);
    }
    if (!S_ISREG(info.st_mode)) {
        throw BildeDateiFehler(Fehlernummer::PfadDateiZugriffsfehler);
    }
    if (info.st_nlink > 1 || ErsetzeDurchNeueDatei(name, info, bytes, pfad) == Weg::NurAnOrt) {
        SchreibeAnOrt(datei, lesbar, info, bytes, pfad);
    }
}

} // namespace velmora
