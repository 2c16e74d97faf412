#include "core/text/Datei.h"

#include "core/text/DateiDeskriptor.h"
#include "core/text/DateiFehler.h"
#include "core/text/DateiSchreiben.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

std::string LeseDatei(const QString& pfad)
{
    PruefeDateiname(pfad);
    const QByteArray name = QFile::encodeName(pfad);
    int fd = -1;
    do {
        // O_NONBLOCK: opening a pipe without a writer must not wait for one.
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw FehlerAusErrno(errno, pfad);
    }
    const DateiDeskriptor datei(fd);

    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        throw FehlerAusErrno(errno, pfad);
    }
    if (!S_ISREG(info.st_mode)) {
        throw BildeDateiFehler(Fehlernummer::PfadDateiZugriffsfehler);
    }
    if (info.st_size > static_cast<off_t>(GroessteLesbareDatei)) {
        throw BildeDateiFehler(Fehlernummer::Ueberlauf);
    }

    // One byte more than allowed, so that a file that grew since fstat (or whose size the
    // system does not know, as in /proc) is caught by its content, not by its stated size.
    std::string inhalt = datei.LiesHoechstens(GroessteLesbareDatei + 1, pfad);
    if (inhalt.size() > GroessteLesbareDatei) {
        throw BildeDateiFehler(Fehlernummer::Ueberlauf);
    }
    return inhalt;
}

void SchreibeDatei(const QString& pfad, std::string_view text, Zeilenende umbruch)
{
    std::string bytes;
    bytes.reserve(text.size() + 2);
    bytes.append(text);
    bytes.append(Zeilenumbruch(umbruch));
    SchreibeBytes(pfad, bytes);
}

void LoescheDatei(const QString& pfad)
{
    if (pfad.contains(QChar(u'\0'))) {
        throw BildeDateiFehler(Fehlernummer::DateinameFalsch);
    }
    if (::unlink(QFile::encodeName(pfad).constData()) != 0) {
        throw FehlerAusErrno(errno, pfad);
    }
}

} // namespace velmora
