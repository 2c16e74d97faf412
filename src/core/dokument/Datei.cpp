#include "core/dokument/Datei.h"

#include "core/dokument/Dateiersatz.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

std::string LeseDatei(const std::string& pfad, std::size_t grenze)
{
    PruefeDateiname(pfad);
    int fd = -1;
    do {
        // O_NONBLOCK: opening a pipe without a writer must not wait for one.
        fd = ::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw FehlerAusErrno(errno, pfad);
    }
    struct Schliessen
    {
        int fd;
        ~Schliessen() { ::close(fd); }
    } schliessen{fd};

    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        throw FehlerAusErrno(errno, pfad);
    }
    if (!S_ISREG(info.st_mode)) {
        throw BildeDateiFehler(Fehlernummer::PfadDateiZugriffsfehler);
    }
    if (info.st_size > static_cast<off_t>(grenze)) {
        throw BildeDateiFehler(Fehlernummer::Ueberlauf);
    }

    // One byte more than allowed, so that a file that grew since fstat (or whose size the
    // system does not know, as in /proc) is caught by its content, not by its stated size.
    std::string inhalt(grenze + 1, '\0');
    std::size_t gelesen = 0;
    while (gelesen < inhalt.size()) {
        const ssize_t n = ::read(fd, inhalt.data() + gelesen, inhalt.size() - gelesen);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FehlerAusErrno(errno, pfad);
        }
        if (n == 0) {
            break;
        }
        gelesen += static_cast<std::size_t>(n);
    }
    if (gelesen > grenze) {
        throw BildeDateiFehler(Fehlernummer::Ueberlauf);
    }
    inhalt.resize(gelesen);
    return inhalt;
}

std::string DateiInhalt(std::string_view text, Zeilenende umbruch)
{
    std::string bytes;
    bytes.reserve(text.size() + 2);
    bytes.append(text);
    bytes.append(Zeilenumbruch(umbruch));
    return bytes;
}

void SchreibeDatei(const std::string& pfad, std::string_view text, Zeilenende umbruch)
{
    SchreibeBytes(pfad, DateiInhalt(text, umbruch));
}

void LoescheDatei(const std::string& pfad)
{
    if (pfad.find('\0') != std::string::npos) {
        throw BildeDateiFehler(Fehlernummer::DateinameFalsch);
    }
    if (::unlink(pfad.c_str()) != 0) {
        throw FehlerAusErrno(errno, pfad);
    }
}

} // namespace velmora
