#include "cli/Eingabe.h"

#include "cli/Abbruch.h"
#include "cli/Argumente.h"
#include "core/dokument/NeueFassung.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::cli {

namespace {

std::string Name(const std::string& pfad)
{
    return Benenne(pfad, "Eingabe", "Standardeingabe");
}

} // namespace

Eingabe::Eingabe(std::string pfad) : m_Pfad(std::move(pfad))
{
    if (m_Pfad != "-") {
        do {
            m_Fd = ::open(m_Pfad.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        } while (m_Fd < 0 && errno == EINTR);
        if (m_Fd < 0) {
            const int fehler = errno;
            throw Abbruch(EinAusgabeFehler,
                          Name(m_Pfad) + " kann nicht geöffnet werden: " + Grund(fehler));
        }
        m_Eigen = true;
    }
    struct stat& info = m_Info;
    int fehler = ::fstat(m_Fd, &info) != 0 ? errno : 0;
    // A directory opens for reading; only the first read would fail, after the output exists.
    if (fehler == 0 && S_ISDIR(info.st_mode)) {
        fehler = EISDIR;
    }
    if (fehler != 0) {
        if (m_Eigen) {
            ::close(m_Fd);
        }
        throw Abbruch(EinAusgabeFehler,
                      Name(m_Pfad) + " kann nicht gelesen werden: " + Grund(fehler));
    }
    if (S_ISREG(info.st_mode)) {
        ::posix_fadvise(m_Fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    // An interrupted save left what its user meant the file to be beside it: ciphering the
    // file as it is would carry on with the wrong bytes.
    if (m_Eigen && S_ISREG(info.st_mode)) {
        if (const auto fassung = FindeNeueFassung(m_Pfad)) {
            ::close(m_Fd);
            throw Abbruch(EinAusgabeFehler,
                          Name(m_Pfad) + ": daneben liegt eine neuere, vollständige Fassung " +
                              ZitatGanz(*fassung) +
                              " aus einem abgebrochenen Speichern; diese bitte erst prüfen und "
                              "umbenennen oder löschen");
        }
    }
}

Eingabe::~Eingabe()
{
    if (m_Eigen) {
        ::close(m_Fd);
    }
}

std::size_t Eingabe::Lies(char* ziel, std::size_t anzahl)
{
    for (;;) {
        const ssize_t n = ::read(m_Fd, ziel, anzahl);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (const int fehler = errno; fehler != EINTR) {
            throw Abbruch(EinAusgabeFehler,
                          Name(m_Pfad) + " kann nicht gelesen werden: " + Grund(fehler));
        }
    }
}

std::string Eingabe::LiesAnfang(std::size_t hoechstens)
{
    std::string text;
    std::size_t gelesen = 0;
    while (gelesen < hoechstens) {
        // Grown as it fills, so that a short input takes little memory.
        if (gelesen == text.size()) {
            text.resize(std::min(hoechstens, std::max<std::size_t>(64 * 1024, 2 * gelesen)));
        }
        const std::size_t n = Lies(text.data() + gelesen, text.size() - gelesen);
        if (n == 0) {
            break;
        }
        gelesen += n;
    }
    text.resize(gelesen);
    return text;
}

} // namespace velmora::cli
