#include "core/dokument/Dateiersatz.h"

#include "core/dokument/NeueFassung.h"
#include "core/dokument/Pfad.h"
#include "core/dokument/Signale.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace velmora {

namespace {

int Oeffne(const std::string& name, int flags, mode_t modus = 0)
{
    int fd = -1;
    do {
        fd = ::open(name.c_str(), flags, modus);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

mode_t Umask()
{
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return maske;
}

// False with errno set where the system refused part of the bytes.
bool SchreibeAlles(int fd, const char* daten, std::size_t anzahl, off_t* pos = nullptr)
{
    while (anzahl > 0) {
        const ssize_t n =
            pos != nullptr ? ::pwrite(fd, daten, anzahl, *pos) : ::write(fd, daten, anzahl);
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
        daten += n;
        anzahl -= static_cast<std::size_t>(n);
        if (pos != nullptr) {
            *pos += n;
        }
    }
    return true;
}

// A file system that cannot sync (EINVAL) keeps the data as safe as it can.
bool Synchronisiere(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// Makes a new name in the folder last across a power cut. Nothing is lost where it fails: the
// file is complete under one of its names.
void SynchronisiereOrdner(const std::string& name)
{
    const int fd = Oeffne(Ordner(name), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The bytes the file system must still find to hold `neu` bytes where `alt` lies now.
unsigned long long FehlenderPlatz(const struct stat& alt, off_t neu, unsigned long block)
{
    const auto gebraucht = (static_cast<unsigned long long>(neu) + block - 1) / block * block;
    const auto belegt =
        std::max<unsigned long long>(static_cast<unsigned long long>(alt.st_blocks) * 512,
                                     static_cast<unsigned long long>(alt.st_size));
    return gebraucht > belegt ? gebraucht - belegt : 0;
}

bool HatPlatz(int fd, const struct stat& alt, off_t neu)
{
    struct statvfs platz
    {
    };
    if (::fstatvfs(fd, &platz) != 0) {
        return true; // the write itself will tell
    }
    const auto frei =
        static_cast<unsigned long long>(::geteuid() == 0 ? platz.f_bfree : platz.f_bavail) *
        platz.f_frsize;
    return FehlenderPlatz(alt, neu, platz.f_frsize) <= frei;
}

// The names of a file's extended attributes; false where they cannot be read.
bool Attributnamen(int fd, std::vector<std::string>& namen)
{
    ssize_t laenge = ::flistxattr(fd, nullptr, 0);
    if (laenge < 0) {
        return errno == ENOTSUP;
    }
    std::string liste(static_cast<std::size_t>(laenge), '\0');
    laenge = ::flistxattr(fd, liste.data(), liste.size());
    if (laenge < 0) {
        return false;
    }
    liste.resize(static_cast<std::size_t>(laenge));
    for (std::size_t i = 0; i < liste.size();) {
        const std::size_t ende = liste.find('\0', i);
        namen.emplace_back(liste, i, (ende == std::string::npos ? liste.size() : ende) - i);
        i = ende == std::string::npos ? liste.size() : ende + 1;
    }
    return true;
}

// The refusals of a file system that has no place for a mode, owner or attribute: EPERM from
// the kernel's vfat (without "quiet"), ENOSYS through a FUSE driver that leaves the call out,
// EOPNOTSUPP from others.
bool KannNichtHalten(int fehler)
{
    return fehler == EPERM || fehler == ENOSYS || fehler == EOPNOTSUPP || fehler == ENOTSUP;
}

// A hidden name beside the target for a new file that is not complete yet, with six Xs for
// mkostemp: ".brief.txt.velmora-XXXXXX", so that whoever finds one knows whose it was.
std::string Tempmuster(const std::string& ziel)
{
    const std::string ordner = Ordner(ziel);
    const auto schnitt = ziel.rfind('/');
    const std::string name = schnitt == std::string::npos ? ziel : ziel.substr(schnitt + 1);
    constexpr std::string_view Endung = ".velmora-XXXXXX";
    if (1 + name.size() + Endung.size() > NAME_MAX) {
        return ordner + "/.velmora-XXXXXX";
    }
    return ordner + "/." + name + std::string(Endung);
}

std::string Zufallsname(const std::string& ziel)
{
    static std::minstd_rand zufall{std::random_device{}()};
    static constexpr char Zeichen[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = Tempmuster(ziel);
    for (std::size_t i = name.size() - 6; i < name.size(); ++i) {
        name[i] = Zeichen[zufall() % (sizeof Zeichen - 1)];
    }
    return name;
}

// Removes the unfinished new files of this target that saves killed on a file system without
// unnamed files left behind: the user's own, which no living writer holds its lock on.
void RaeumeVerwaisteAuf(const std::string& ziel)
{
    const std::string muster = Tempmuster(ziel);
    const auto schnitt = muster.rfind('/');
    const std::string anfang = muster.substr(schnitt + 1, muster.size() - schnitt - 7);
    DIR* ordner = ::opendir(muster.substr(0, schnitt).c_str());
    if (ordner == nullptr) {
        return;
    }
    while (const dirent* eintrag = ::readdir(ordner)) {
        const std::string_view name = eintrag->d_name;
        if (name.size() != anfang.size() + 6 || !name.starts_with(anfang)) {
            continue;
        }
        const std::string pfad = muster.substr(0, schnitt + 1) + std::string(name);
        const int fd = Oeffne(pfad, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info
        {
        };
        struct stat jetzt
        {
        };
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(pfad.c_str(), &jetzt) == 0 &&
            jetzt.st_ino == info.st_ino && jetzt.st_dev == info.st_dev) {
            ::unlink(pfad.c_str());
        }
        ::close(fd);
    }
    ::closedir(ordner);
}

// While the target is rewritten, the new version's time stays ahead of the target's, so that
// a version left by a kill counts as the newer one: ahead by more than a piece takes to write,
// even to a slow stick.
void HalteNeuer(int fd)
{
    timespec jetzt{};
    ::clock_gettime(CLOCK_REALTIME, &jetzt);
    const timespec zeiten[2] = {{0, UTIME_OMIT}, {jetzt.tv_sec + 10, jetzt.tv_nsec}};
    ::futimens(fd, zeiten);
}

} // namespace

Dateiersatz::Dateiersatz(const std::string& pfad, Regeln regeln) : m_Pfad(pfad), m_Regeln(regeln)
{
    PruefeDateiname(pfad);
    int fehler = 0;
    const Ziel ziel = LoeseZielAuf(pfad, fehler, regeln.Deskriptoren);
    if (fehler != 0) {
        throw FehlerAusErrno(fehler, pfad, Schritt::Ziel);
    }
    switch (ziel.art) {
    case Ziel::Art::Deskriptor:
        m_Fd = ziel.fd;
        m_Weg = Weg::Direkt;
        return;
    case Ziel::Art::Geraet:
        // Not opened at all where it is refused: opening a device can act on it, a pipe can
        // wait for a reader.
        if (!regeln.Geraete) {
            throw DateiFehler(Fehlernummer::PfadDateiZugriffsfehler, EINVAL, Schritt::Ziel);
        }
        m_Fd = Oeffne(ziel.pfad, O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (m_Fd < 0) {
            throw FehlerAusErrno(errno, pfad, Schritt::Oeffnen);
        }
        m_Eigen = true;
        m_Weg = Weg::Direkt;
        m_Alt = ziel.info;
        m_AltDa = true;
        return;
    case Ziel::Art::Datei:
        break;
    }
    m_Ziel = ziel.pfad;
    if (ziel.vorhanden) {
        // Opened before anything is written, so that a file that may not be written is refused
        // as it is, whatever the folder allows.
        const int flags = O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;
        m_AltLesbar = true;
        m_AltFd = Oeffne(m_Ziel, O_RDWR | flags);
        if (m_AltFd < 0 && errno == EACCES) {
            m_AltLesbar = false;
            m_AltFd = Oeffne(m_Ziel, O_WRONLY | flags);
        }
        if (m_AltFd < 0) {
            throw FehlerAusErrno(errno, pfad, Schritt::Ziel);
        }
        if (::fstat(m_AltFd, &m_Alt) != 0) {
            Scheitere(errno, Schritt::Ziel);
        }
        m_AltDa = true;
        if (!S_ISREG(m_Alt.st_mode)) {
            Scheitere(EINVAL, Schritt::Ziel);
        }
        // Swapped for another file since the name was looked at.
        if (m_Alt.st_dev != ziel.info.st_dev || m_Alt.st_ino != ziel.info.st_ino) {
            Scheitere(EAGAIN, Schritt::Ziel);
        }
    }
    if (!LegeNeueDateiAn()) {
        m_Weg = Weg::AnOrtAusSpeicher;
    }
}

Dateiersatz::~Dateiersatz()
{
    Verwirf();
}

bool Dateiersatz::LegeNeueDateiAn()
{
    const std::string ordner = Ordner(m_Ziel);
    // Unnamed until it is complete: a kill leaves nothing behind. Naming it later goes through
    // /proc, so without /proc the named way it is.
    // The handlers come first: a signal sent once the file exists but before they do would end
    // the writer by whatever else catches it (a sanitizer's report) instead of by the signal.
    RichteEndsignaleEin();
    int fd = -1;
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd = Oeffne(ordner, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }
    if (fd >= 0) {
        m_Fd = fd;
        m_Eigen = true;
        m_Unbenannt = true;
    } else {
        RaeumeVerwaisteAuf(m_Ziel);
        const Sperre sperre;
        std::string muster = Tempmuster(m_Ziel);
        fd = ::mkostemp(muster.data(), O_CLOEXEC);
        if (fd < 0) {
            const int fehler = errno;
            const bool kannAnOrt = fehler == EACCES || fehler == EPERM || fehler == ENOSPC ||
                                   fehler == EDQUOT; // no inode left; the old blocks may do
            if (m_Regeln.AnOrtOhneNeueDatei && m_AltDa && kannAnOrt) {
                return false;
            }
            throw FehlerAusErrno(fehler, m_Pfad, Schritt::Anlegen);
        }
        // Held while this writer lives, so that the next save knows it from a killed one's.
        ::flock(fd, LOCK_EX | LOCK_NB);
        m_Fd = fd;
        m_Eigen = true;
        m_Name = std::move(muster);
        MeldeTemp(m_Name);
    }

    if (!m_AltDa) {
        // FAT and its kin give every file the mode of the mount.
        if (::fchmod(m_Fd, 0666 & ~Umask()) != 0 && !KannNichtHalten(errno)) {
            Scheitere(errno, Schritt::Anlegen);
        }
        return true;
    }
    struct stat neu
    {
    };
    if (::fstat(m_Fd, &neu) != 0) {
        Scheitere(errno, Schritt::Anlegen);
    }
    // A new file would split the target from its other names. Only root may give a file away,
    // and a user only to a group of their own; a file that cannot keep its owner and group is
    // not taken from its users. Where the file system hands every file the same owner (FAT),
    // the new one has it already.
    if (m_Alt.st_nlink > 1 || ((neu.st_uid != m_Alt.st_uid || neu.st_gid != m_Alt.st_gid) &&
                               ::fchown(m_Fd, m_Alt.st_uid, m_Alt.st_gid) != 0)) {
        m_Weg = Weg::AnOrt;
        return true;
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    if (::fchmod(m_Fd, m_Alt.st_mode & 07777) != 0) {
        const int fehler = errno;
        if (!KannNichtHalten(fehler) || ::fstat(m_Fd, &neu) != 0) {
            Scheitere(fehler, Schritt::Anlegen);
        }
        // The file system keeps no modes of its own: nothing to lose where the new file
        // shows the old one's. Otherwise the old file keeps its mode by being written in place.
        if ((neu.st_mode & 07777) != (m_Alt.st_mode & 07777)) {
            m_Weg = Weg::AnOrt;
            return true;
        }
    }
    if (!UebertrageAttribute()) {
        m_Weg = Weg::AnOrt;
    }
    return true;
}

// The ACL (system.posix_acl_access, which also sets the group bits as its mask) and every
// other extended attribute the old file has; none that it has not, such as a default ACL the
// folder passed on to the new file. False where any of that fails.
bool Dateiersatz::UebertrageAttribute()
{
    std::vector<std::string> alt;
    std::vector<std::string> neu;
    if (!Attributnamen(m_AltFd, alt) || !Attributnamen(m_Fd, neu)) {
        return false;
    }
    for (const std::string& name : neu) {
        if (std::find(alt.begin(), alt.end(), name) == alt.end() &&
            ::fremovexattr(m_Fd, name.c_str()) != 0) {
            return false;
        }
    }
    for (const std::string& name : alt) {
        ssize_t laenge = ::fgetxattr(m_AltFd, name.c_str(), nullptr, 0);
        if (laenge < 0) {
            return false;
        }
        std::string wert(static_cast<std::size_t>(laenge), '\0');
        laenge = ::fgetxattr(m_AltFd, name.c_str(), wert.data(), wert.size());
        if (laenge < 0) {
            return false;
        }
        wert.resize(static_cast<std::size_t>(laenge));
        if (::fsetxattr(m_Fd, name.c_str(), wert.data(), wert.size(), 0) != 0) {
            return false;
        }
    }
    return true;
}

void Dateiersatz::Schreibe(std::string_view bytes)
{
    const bool imSpeicher = m_Regeln.AnOrtOhneNeueDatei && m_AltDa && m_Weg != Weg::Direkt;
    if (imSpeicher) {
        m_Speicher.append(bytes);
    }
    if (m_Weg == Weg::AnOrtAusSpeicher) {
        return;
    }
    if (!SchreibeAlles(m_Fd, bytes.data(), bytes.size())) {
        // A full disk may still hold the new bytes where the old ones lie.
        if (imSpeicher && (errno == ENOSPC || errno == EDQUOT)) {
            VerwirfNeueDatei();
            m_Weg = Weg::AnOrtAusSpeicher;
            return;
        }
        Scheitere(errno, Schritt::Schreiben);
    }
}

void Dateiersatz::Schliesse()
{
    switch (m_Weg) {
    case Weg::Direkt:
        if (m_Eigen) {
            const int fd = m_Fd;
            m_Fd = -1;
            m_Eigen = false;
            if (::close(fd) != 0 && errno != EINTR) {
                Scheitere(errno, Schritt::Sichern);
            }
        }
        return;
    case Weg::AnOrtAusSpeicher:
        SchreibeAusSpeicherAnOrt();
        Verwirf();
        return;
    case Weg::Ersetzen:
    case Weg::AnOrt:
        break;
    }
    if (!Synchronisiere(m_Fd)) {
        Scheitere(errno, Schritt::Sichern);
    }
    if (m_Weg == Weg::Ersetzen) {
        Ersetze();
    }
    if (m_Weg == Weg::AnOrt) {
        KopiereAnOrt();
    }
    Verwirf();
}

// Gives the complete new file its visible name beside the target; a version an earlier
// interrupted save left there is older than this one and makes room for it. A file that is
// still unnamed gets it by a link; one with a hidden name is renamed.
std::string Dateiersatz::BenenneNeueDatei()
{
    const std::string quelle = "/proc/self/fd/" + std::to_string(m_Fd);
    const auto benenne = [&](const std::string& name) {
        if (!m_Unbenannt) {
            return ::rename(m_Name.c_str(), name.c_str()) == 0;
        }
        // The descriptor itself where the kernel lets us (root, or Linux 6.10 on): the
        // shorter the moment the new file has a name, the fewer kills find it there.
        if (::linkat(m_Fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
            return true;
        }
        return errno != EEXIST &&
               ::linkat(AT_FDCWD, quelle.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    };
    const std::string fassung = NameDerNeuenFassung(m_Ziel);
    for (int versuch = 0; versuch < 100; ++versuch) {
        std::string name = fassung.empty() || versuch >= 3 ? Zufallsname(m_Ziel) : fassung;
        if (benenne(name)) {
            m_Unbenannt = false;
            MeldeTemp(name);
            return name;
        }
        if (errno != EEXIST) {
            return {};
        }
        if (name == fassung) {
            ::unlink(fassung.c_str());
        }
    }
    errno = EEXIST;
    return {};
}

void Dateiersatz::Ersetze()
{
    const Sperre sperre;
    if (m_Unbenannt) {
        m_Name = BenenneNeueDatei();
        if (m_Name.empty()) {
            Scheitere(errno, Schritt::Ersetzen);
        }
    }
    if (::rename(m_Name.c_str(), m_Ziel.c_str()) != 0) {
        const int fehler = errno;
        // A folder with the sticky bit lets only the file's owner replace it.
        if (m_AltDa && (fehler == EACCES || fehler == EPERM)) {
            m_Weg = Weg::AnOrt;
            return;
        }
        Scheitere(fehler, Schritt::Ersetzen);
    }
    VergissTemp();
    m_Name.clear();
    SynchronisiereOrdner(m_Ziel);
}

// Past this point the old content is overwritten: first the room for the new one is checked,
// and until the copy is complete the new content stays under a name of its own, so that even a
// kill leaves it whole somewhere.
void Dateiersatz::KopiereAnOrt()
{
    struct stat neu
    {
    };
    if (::fstat(m_Fd, &neu) != 0) {
        Scheitere(errno, Schritt::Schreiben);
    }
    if (!HatPlatz(m_AltFd, m_Alt, neu.st_size)) {
        Scheitere(ENOSPC, Schritt::Schreiben);
    }
    const Sperre sperre;
    // Named where a kill would not find it: a user is told about the visible name only.
    if (std::string name = BenenneNeueDatei(); !name.empty()) {
        m_Name = std::move(name);
    }
    constexpr std::size_t Stueck = 1 << 20;
    const auto puffer = std::make_unique_for_overwrite<char[]>(Stueck);
    int fehler = 0;
    for (off_t pos = 0; pos < neu.st_size;) {
        const ssize_t gelesen = ::pread(m_Fd, puffer.get(), Stueck, pos);
        if (gelesen < 0 && errno == EINTR) {
            continue;
        }
        if (gelesen <= 0) {
            fehler = gelesen < 0 ? errno : EIO;
            break;
        }
        HalteNeuer(m_Fd);
        if (!SchreibeAlles(m_AltFd, puffer.get(), static_cast<std::size_t>(gelesen), &pos)) {
            fehler = errno;
            break;
        }
    }
    if (fehler == 0 && (::ftruncate(m_AltFd, neu.st_size) != 0 || !Synchronisiere(m_AltFd))) {
        fehler = errno;
    }
    if (fehler != 0) {
        DateiFehler scheitern = FehlerAusErrno(fehler, m_Pfad, Schritt::Schreiben);
        if (!m_Name.empty()) {
            scheitern.SetzeRest(m_Name);
            VergissTemp();
            m_Name.clear();
        }
        Verwirf();
        throw scheitern;
    }
}

void Dateiersatz::SchreibeAusSpeicherAnOrt()
{
    const auto neueLaenge = static_cast<off_t>(m_Speicher.size());
    if (!HatPlatz(m_AltFd, m_Alt, neueLaenge)) {
        Scheitere(ENOSPC, Schritt::Schreiben);
    }
    // The old bytes that the new ones cover, read from the start where nothing has moved the
    // descriptor yet.
    std::string vorher;
    if (m_AltLesbar) {
        vorher.resize(
            std::min<std::size_t>(m_Speicher.size(), static_cast<std::size_t>(m_Alt.st_size)));
        std::size_t gelesen = 0;
        while (gelesen < vorher.size()) {
            const ssize_t n = ::pread(m_AltFd, vorher.data() + gelesen, vorher.size() - gelesen,
                                      static_cast<off_t>(gelesen));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                Scheitere(errno, Schritt::Schreiben);
            }
            if (n == 0) {
                break;
            }
            gelesen += static_cast<std::size_t>(n);
        }
        vorher.resize(gelesen);
    }
    const Sperre sperre;
    off_t pos = 0;
    if (!SchreibeAlles(m_AltFd, m_Speicher.data(), m_Speicher.size(), &pos) ||
        !Synchronisiere(m_AltFd)) {
        const int fehler = errno;
        // Where that fails too, the file begins with new bytes and ends with old ones.
        off_t zurueck = 0;
        if (m_AltLesbar && SchreibeAlles(m_AltFd, vorher.data(), vorher.size(), &zurueck) &&
            ::ftruncate(m_AltFd, m_Alt.st_size) == 0) {
            ::fsync(m_AltFd);
        }
        Scheitere(fehler, Schritt::Schreiben);
    }
    // Cut only now: until here a crash leaves the new bytes followed by the old file's tail,
    // never a file shorter than both.
    if (::ftruncate(m_AltFd, neueLaenge) != 0 || !Synchronisiere(m_AltFd)) {
        Scheitere(errno, Schritt::Schreiben);
    }
}

void Dateiersatz::Scheitere(int errnoWert, Schritt schritt)
{
    DateiFehler fehler = FehlerAusErrno(errnoWert, m_Pfad, schritt);
    Verwirf();
    throw fehler;
}

void Dateiersatz::Verwirf() noexcept
{
    if (m_AltFd >= 0) {
        ::close(m_AltFd);
        m_AltFd = -1;
    }
    VerwirfNeueDatei();
}

void Dateiersatz::VerwirfNeueDatei() noexcept
{
    if (m_Eigen && m_Fd >= 0) {
        ::close(m_Fd);
    }
    m_Eigen = false;
    m_Fd = -1;
    if (!m_Name.empty()) {
        const Sperre sperre;
        ::unlink(m_Name.c_str());
        VergissTemp();
        m_Name.clear();
    }
}

void SchreibeBytes(const std::string& pfad, std::string_view bytes)
{
    Dateiersatz datei(pfad, {.Geraete = false, .Deskriptoren = false, .AnOrtOhneNeueDatei = true});
    datei.Schreibe(bytes);
    datei.Schliesse();
}

} // namespace velmora
