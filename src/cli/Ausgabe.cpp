#include "cli/Ausgabe.h"

#include "cli/Abbruch.h"
#include "cli/Signale.h"
#include "cli/Ziel.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace velmora::cli {

namespace {

mode_t Umask()
{
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return maske;
}

int OeffneZumSchreiben(const std::string& pfad, int weitere)
{
    int fd = -1;
    do {
        fd = ::open(pfad.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | weitere);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The bytes the file system must still find to hold `neu` bytes where `alt` lies now.
unsigned long long FehlenderPlatz(const struct stat& alt, off_t neu, unsigned long block)
{
    const auto gebraucht = (static_cast<unsigned long long>(neu) + block - 1) / block * block;
    const auto belegt = static_cast<unsigned long long>(alt.st_blocks) * 512;
    return gebraucht > belegt ? gebraucht - belegt : 0;
}

} // namespace

Ausgabe::Ausgabe(std::string pfad) : m_Pfad(std::move(pfad))
{
    if (m_Pfad == "-") {
        return;
    }
    int fehler = 0;
    const Ziel ziel = LoeseZielAuf(m_Pfad, fehler);
    if (fehler != 0) {
        Scheitere("kann nicht geschrieben werden", fehler);
    }
    switch (ziel.art) {
    case Ziel::Art::Deskriptor:
        m_Fd = ziel.fd;
        return;
    case Ziel::Art::Geraet:
        m_Fd = OeffneZumSchreiben(ziel.pfad, 0);
        if (m_Fd < 0) {
            Scheitere("kann nicht geöffnet werden", errno);
        }
        m_Eigen = true;
        return;
    case Ziel::Art::Datei:
        break;
    }
    m_Ziel = ziel.pfad;
    // A file the user may not write is not replaced behind its back.
    if (ziel.vorhanden && ::access(m_Ziel.c_str(), W_OK) != 0) {
        Scheitere("kann nicht geschrieben werden", errno);
    }
    LegeTempAn();
    if (!ziel.vorhanden) {
        if (::fchmod(m_Fd, 0666 & ~Umask()) != 0) {
            Scheitere("kann nicht angelegt werden", errno);
        }
        return;
    }
    const struct stat& alt = ziel.info;
    // A new file would split a file with further hard links in two, and one that cannot keep
    // the owner and group (without the right to give files away, or outside the group) would
    // take the file from its users: such a file is rewritten in place at the end, from the
    // temporary file, which keeps its private mode meanwhile.
    if (alt.st_nlink > 1 || ::fchown(m_Fd, alt.st_uid, alt.st_gid) != 0) {
        m_AnOrt = OeffneZumSchreiben(m_Ziel, O_NOFOLLOW);
        struct stat offen
        {
        };
        if (m_AnOrt < 0 || ::fstat(m_AnOrt, &offen) != 0) {
            Scheitere("kann nicht geöffnet werden", errno);
        }
        if (offen.st_dev != alt.st_dev || offen.st_ino != alt.st_ino) {
            Scheitere("kann nicht geöffnet werden", EAGAIN);
        }
        return;
    }
    // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
    if (::fchmod(m_Fd, alt.st_mode & 07777) != 0) {
        Scheitere("kann nicht angelegt werden", errno);
    }
}

Ausgabe::~Ausgabe()
{
    Verwirf();
}

void Ausgabe::LegeTempAn()
{
    const Sperre sperre;
    std::string muster = Ordner(m_Ziel) + "/.velmora-cli-XXXXXX";
    m_Fd = ::mkostemp(muster.data(), O_CLOEXEC);
    if (m_Fd < 0) {
        Scheitere("kann nicht angelegt werden", errno);
    }
    m_Eigen = true;
    m_Temp = std::move(muster);
    MeldeTemp(m_Temp);
}

void Ausgabe::Schreibe(const char* daten, std::size_t anzahl)
{
    while (anzahl > 0) {
        const ssize_t n = ::write(m_Fd, daten, anzahl);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Scheitere("kann nicht geschrieben werden", errno);
        }
        daten += n;
        anzahl -= static_cast<std::size_t>(n);
    }
}

void Ausgabe::Schliesse()
{
    if (!m_Eigen) {
        return;
    }
    if (!m_Temp.empty() && ::fsync(m_Fd) != 0) {
        Scheitere("kann nicht gesichert werden", errno);
    }
    if (m_AnOrt >= 0) {
        SchreibeAnOrt();
        return;
    }
    const int fd = m_Fd;
    m_Fd = -1;
    m_Eigen = false;
    if (::close(fd) != 0 && errno != EINTR) {
        Scheitere("kann nicht gesichert werden", errno);
    }
    if (m_Temp.empty()) {
        return;
    }
    {
        const Sperre sperre;
        if (::rename(m_Temp.c_str(), m_Ziel.c_str()) != 0) {
            Scheitere("kann nicht ersetzt werden", errno);
        }
        VergissTemp();
        m_Temp.clear();
    }
    // The new name must last as well as the new bytes; some file systems cannot sync a
    // folder, and the data are in place either way.
    const int ordner = ::open(Ordner(m_Ziel).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ordner >= 0) {
        ::fsync(ordner);
        ::close(ordner);
    }
}

// Past this point the old content is being overwritten: what is checked first is the room for
// the new one, and what is kept on a failure is the temporary file, which holds all of it.
void Ausgabe::SchreibeAnOrt()
{
    struct stat neu
    {
    };
    struct stat alt
    {
    };
    struct statvfs platz
    {
    };
    if (::fstat(m_Fd, &neu) != 0 || ::fstat(m_AnOrt, &alt) != 0 ||
        ::fstatvfs(m_AnOrt, &platz) != 0) {
        Scheitere("kann nicht geschrieben werden", errno);
    }
    if (FehlenderPlatz(alt, neu.st_size, platz.f_frsize) >
        static_cast<unsigned long long>(platz.f_bavail) * platz.f_frsize) {
        Scheitere("kann nicht geschrieben werden", ENOSPC);
    }

    // A signal now would leave the file half old, half new: it waits until the copy is done.
    const Sperre sperre;
    constexpr std::size_t Stueck = 1 << 20;
    const auto puffer = std::make_unique_for_overwrite<char[]>(Stueck);
    int fehler = 0;
    for (off_t pos = 0; fehler == 0 && pos < neu.st_size;) {
        const ssize_t gelesen = ::pread(m_Fd, puffer.get(), Stueck, pos);
        if (gelesen < 0 && errno == EINTR) {
            continue;
        }
        if (gelesen <= 0) {
            fehler = gelesen < 0 ? errno : EIO;
            break;
        }
        for (ssize_t teil = 0; teil < gelesen;) {
            const ssize_t n = ::pwrite(m_AnOrt, puffer.get() + teil,
                                       static_cast<std::size_t>(gelesen - teil), pos + teil);
            if (n <= 0 && (n == 0 || errno != EINTR)) {
                fehler = n == 0 ? EIO : errno;
                break;
            }
            teil += n > 0 ? n : 0;
        }
        pos += gelesen;
    }
    if (fehler == 0 && (::ftruncate(m_AnOrt, neu.st_size) != 0 || ::fsync(m_AnOrt) != 0)) {
        fehler = errno;
    }
    if (::close(m_AnOrt) != 0 && fehler == 0 && errno != EINTR) {
        fehler = errno;
    }
    m_AnOrt = -1;
    if (fehler != 0) {
        VergissTemp();
        const std::string meldung = Benenne(m_Pfad, "Ausgabe", "Standardausgabe") +
                                    " ist nur zum Teil geschrieben: " + Grund(fehler) +
                                    "; das vollständige Ergebnis liegt in „" + m_Temp + "“";
        m_Temp.clear();
        Verwirf();
        throw Abbruch(EinAusgabeFehler, meldung);
    }
    Verwirf();
}

void Ausgabe::Scheitere(const char* was, int errnoWert)
{
    const std::string meldung =
        Benenne(m_Pfad, "Ausgabe", "Standardausgabe") + " " + was + ": " + Grund(errnoWert);
    Verwirf();
    throw Abbruch(EinAusgabeFehler, meldung);
}

void Ausgabe::Verwirf() noexcept
{
    if (m_AnOrt >= 0) {
        ::close(m_AnOrt);
        m_AnOrt = -1;
    }
    if (m_Eigen && m_Fd >= 0) {
        ::close(m_Fd);
    }
    m_Eigen = false;
    m_Fd = -1;
    if (!m_Temp.empty()) {
        const Sperre sperre;
        ::unlink(m_Temp.c_str());
        VergissTemp();
        m_Temp.clear();
    }
}

} // namespace velmora::cli
