#include "cli/Ausgabe.h"

#include "cli/Abbruch.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::cli {

namespace {

// The temporary file for the signal handler, which may only use what is safe there.
char g_Temp[4096];
volatile std::sig_atomic_t g_HatTemp = 0;

extern "C" void RaeumeAufUndEnde(int signal)
{
    if (g_HatTemp != 0) {
        ::unlink(g_Temp);
    }
    // SA_RESETHAND gave the signal its default action back: end as the signal asks.
    ::raise(signal);
}

constexpr int Endsignale[] = {SIGINT, SIGTERM, SIGHUP};

// Holds back the ending signals while the temporary file and its record are out of step.
class Sperre
{
public:
    Sperre()
    {
        sigset_t menge;
        sigemptyset(&menge);
        for (const int s : Endsignale) {
            sigaddset(&menge, s);
        }
        ::sigprocmask(SIG_BLOCK, &menge, &m_Vorher);
    }
    ~Sperre() { ::sigprocmask(SIG_SETMASK, &m_Vorher, nullptr); }
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;

private:
    sigset_t m_Vorher{};
};

void MeldeTemp(const std::string& pfad)
{
    if (pfad.size() < sizeof g_Temp) {
        std::memcpy(g_Temp, pfad.c_str(), pfad.size() + 1);
        g_HatTemp = 1;
    }
    struct sigaction aktion
    {
    };
    aktion.sa_handler = RaeumeAufUndEnde;
    aktion.sa_flags = SA_RESETHAND;
    sigemptyset(&aktion.sa_mask);
    for (const int s : Endsignale) {
        struct sigaction alt
        {
        };
        // A signal the caller chose to ignore stays ignored.
        if (::sigaction(s, nullptr, &alt) == 0 && alt.sa_handler != SIG_IGN) {
            ::sigaction(s, &aktion, nullptr);
        }
    }
}

std::string Ordner(const std::string& pfad)
{
    const auto schnitt = pfad.rfind('/');
    if (schnitt == std::string::npos) {
        return ".";
    }
    return schnitt == 0 ? "/" : pfad.substr(0, schnitt);
}

mode_t Umask()
{
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return maske;
}

} // namespace

Ausgabe::Ausgabe(std::string pfad) : m_Pfad(std::move(pfad))
{
    if (m_Pfad.empty() || m_Pfad == "-") {
        return;
    }
    m_Ziel = m_Pfad;
    struct stat info
    {
    };
    // Through a symbolic link to the file it names, so that the link stays a link.
    if (::lstat(m_Ziel.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* echt = ::realpath(m_Ziel.c_str(), nullptr)) {
            m_Ziel = echt;
            std::free(echt);
        }
    }
    const bool vorhanden = ::stat(m_Ziel.c_str(), &info) == 0;
    if (!vorhanden && errno != ENOENT) {
        Scheitere("kann nicht geschrieben werden", errno);
    }
    if (vorhanden && S_ISDIR(info.st_mode)) {
        Scheitere("kann nicht geschrieben werden", EISDIR);
    }
    if (vorhanden && !S_ISREG(info.st_mode)) {
        do {
            m_Fd = ::open(m_Ziel.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        } while (m_Fd < 0 && errno == EINTR);
        if (m_Fd < 0) {
            Scheitere("kann nicht geöffnet werden", errno);
        }
        m_Eigen = true;
        return;
    }
    // A file the user may not write is not replaced behind its back.
    if (vorhanden && ::access(m_Ziel.c_str(), W_OK) != 0) {
        Scheitere("kann nicht geschrieben werden", errno);
    }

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
    const mode_t rechte = vorhanden ? (info.st_mode & 07777) : (0666 & ~Umask());
    if (::fchmod(m_Fd, rechte) != 0) {
        Scheitere("kann nicht angelegt werden", errno);
    }
    if (vorhanden && (info.st_uid != ::geteuid() || info.st_gid != ::getegid())) {
        // Only possible with the right to; otherwise the new file belongs to the caller.
        if (::fchown(m_Fd, info.st_uid, info.st_gid) != 0) {
            errno = 0;
        }
    }
}

Ausgabe::~Ausgabe()
{
    Verwirf();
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
        g_HatTemp = 0;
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

void Ausgabe::Scheitere(const char* was, int errnoWert)
{
    const std::string meldung =
        Benenne(m_Pfad, "Ausgabe", "Standardausgabe") + " " + was + ": " + Grund(errnoWert);
    Verwirf();
    throw Abbruch(EinAusgabeFehler, meldung);
}

void Ausgabe::Verwirf() noexcept
{
    if (m_Eigen && m_Fd >= 0) {
        ::close(m_Fd);
    }
    m_Eigen = false;
    m_Fd = -1;
    if (!m_Temp.empty()) {
        const Sperre sperre;
        ::unlink(m_Temp.c_str());
        g_HatTemp = 0;
        m_Temp.clear();
    }
}

} // namespace velmora::cli
