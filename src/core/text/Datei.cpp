#include "core/text/Datei.h"

#include "core/text/DateiFehler.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// An empty name cannot be opened; a NUL would cut the name short and name another file.
void PruefeDateiname(const QString& pfad)
{
    if (pfad.isEmpty() || pfad.contains(QChar(u'\0'))) {
        throw BildeDateiFehler(Fehlernummer::DateinameFalsch);
    }
}

class OffeneDatei
{
public:
    explicit OffeneDatei(int fd) : m_Fd(fd) {}
    ~OffeneDatei() { ::close(m_Fd); }
    OffeneDatei(const OffeneDatei&) = delete;
    OffeneDatei& operator=(const OffeneDatei&) = delete;
    int Fd() const { return m_Fd; }

private:
    int m_Fd;
};

// Qt keeps no errno of its own; where the system gave none, the device's error decides.
DateiFehler FehlerBeimSchreiben(const QSaveFile& datei, int errnoWert, const QString& pfad)
{
    if (errnoWert != 0) {
        return FehlerAusErrno(errnoWert, pfad);
    }
    switch (datei.error()) {
    case QFileDevice::ResourceError:
        return BildeDateiFehler(Fehlernummer::KeinSpeicherplatz);
    case QFileDevice::PermissionsError:
        return BildeDateiFehler(Fehlernummer::ZugriffVerweigert);
    case QFileDevice::WriteError:
        return BildeDateiFehler(Fehlernummer::GeraeteEAFehler);
    default:
        return BildeDateiFehler(Fehlernummer::PfadDateiZugriffsfehler);
    }
}

} // namespace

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
    const OffeneDatei datei(fd);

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
    std::string inhalt(GroessteLesbareDatei + 1, '\0');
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
    if (gelesen > GroessteLesbareDatei) {
        throw BildeDateiFehler(Fehlernummer::Ueberlauf);
    }
    inhalt.resize(gelesen);
    return inhalt;
}

void SchreibeDatei(const QString& pfad, std::string_view text)
{
    PruefeDateiname(pfad);
    const QFileInfo ziel(pfad);
    // QSaveFile would put a regular file in the place of a device or a pipe.
    if (ziel.exists() && !ziel.isFile()) {
        throw BildeDateiFehler(Fehlernummer::PfadDateiZugriffsfehler);
    }
    if (ziel.exists() && !ziel.isWritable()) {
        throw BildeDateiFehler(Fehlernummer::ZugriffVerweigert);
    }

    std::string bytes;
    bytes.reserve(text.size() + 2);
    bytes.append(text);
    bytes.append("\r\n", 2);

    QSaveFile datei(pfad);
    errno = 0;
    // Unbuffered: a short write shows up here, not in a flush inside commit(), which would
    // rename a cut-off temporary file over the old one.
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw FehlerBeimSchreiben(datei, errno, pfad);
    }
    errno = 0;
    const auto laenge = static_cast<qint64>(bytes.size());
    if (datei.write(bytes.data(), laenge) != laenge) {
        const int fehler = errno;
        datei.cancelWriting();
        throw FehlerBeimSchreiben(datei, fehler, pfad);
    }
    // commit() syncs too but ignores the outcome; a failed sync means lost data.
    if (::fsync(datei.handle()) != 0 && errno != EINVAL) {
        const int fehler = errno;
        datei.cancelWriting();
        throw FehlerBeimSchreiben(datei, fehler, pfad);
    }
    errno = 0;
    if (!datei.commit()) {
        throw FehlerBeimSchreiben(datei, errno, pfad);
    }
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
