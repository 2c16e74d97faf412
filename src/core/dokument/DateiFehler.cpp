/*
 * Turns system errors into the program's own error numbers and messages. FehlerAusErrno maps an
 * errno value through NummerAusErrno and keeps the raw value and step beside the result.
 * BildeDateiFehler builds an error from a number alone. Every DateiFehler takes its description
 * from Text when it is built.
 */
#include "core/dokument/DateiFehler.h"

#include "core/dokument/Pfad.h"

#include <cerrno>
#include <sys/stat.h>

namespace velmora {

namespace {

const char* Text(Fehlernummer nummer)
{
    switch (nummer) {
    case Fehlernummer::Ueberlauf:
        return "Überlauf";
    case Fehlernummer::NichtGenuegendSpeicher:
        return "Nicht genügend Speicher";
    case Fehlernummer::DateinameFalsch:
        return "Dateiname oder -nummer falsch";
    case Fehlernummer::DateiNichtGefunden:
        return "Datei nicht gefunden";
    case Fehlernummer::GeraeteEAFehler:
        return "Geräte-E/A-Fehler";
    case Fehlernummer::DateiExistiertBereits:
        return "Datei existiert bereits";
    case Fehlernummer::KeinSpeicherplatz:
        return "Kein Speicherplatz mehr auf dem Datenträger";
    case Fehlernummer::ZuVieleDateien:
        return "Zu viele Dateien";
    case Fehlernummer::GeraetNichtVerfuegbar:
        return "Gerät nicht verfügbar";
    case Fehlernummer::ZugriffVerweigert:
        return "Zugriff verweigert";
    case Fehlernummer::PfadDateiZugriffsfehler:
        // This case shares the general message returned below the switch, as any value the switch
        // does not list does.
        break;
    case Fehlernummer::PfadNichtGefunden:
        return "Pfad nicht gefunden";
    }
    return "Fehler beim Zugriff auf Pfad/Datei";
}

Fehlernummer NummerAusErrno(int errnoWert, const std::string& pfad)
{
    switch (errnoWert) {
    case ENOENT: {
        struct stat info
        {
        };
        // A missing entry counts as a missing path when the folder that Ordner gives cannot be
        // examined or is not a directory. Otherwise only the file is missing. An empty path is
        // always reported as a missing file.
        if (!pfad.empty() && (::stat(Ordner(pfad).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
            return Fehlernummer::PfadNichtGefunden;
        }
        return Fehlernummer::DateiNichtGefunden;
    }
    case ENOTDIR:
        return Fehlernummer::PfadNichtGefunden;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
        return Fehlernummer::ZugriffVerweigert;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // beyond the file size limit: to the user, the room has run out
        return Fehlernummer::KeinSpeicherplatz;
    case EIO:
        return Fehlernummer::GeraeteEAFehler;
    case ENAMETOOLONG:
    case EILSEQ:
        return Fehlernummer::DateinameFalsch;
    case EMFILE:
    case ENFILE:
        return Fehlernummer::ZuVieleDateien;
    case ENXIO:
    case ENODEV:
        return Fehlernummer::GeraetNichtVerfuegbar;
    case ENOMEM:
        return Fehlernummer::NichtGenuegendSpeicher;
    case EEXIST:
        return Fehlernummer::DateiExistiertBereits;
    default: // EISDIR, ELOOP and whatever else keeps a file from being used
        return Fehlernummer::PfadDateiZugriffsfehler;
    }
}

} // namespace

DateiFehler::DateiFehler(Fehlernummer nummer, int errnoWert, Schritt schritt)
    : m_Nummer(nummer), m_Errno(errnoWert), m_Schritt(schritt), m_Beschreibung(Text(nummer))
{
}

DateiFehler BildeDateiFehler(Fehlernummer nummer)
{
    return DateiFehler(nummer);
}

void PruefeDateiname(const std::string& pfad)
{
    // An embedded NUL would cut off the name that the system calls read through c_str(), so such a
    // name is refused before any call.
    if (pfad.empty() || pfad.find('\0') != std::string::npos) {
        throw BildeDateiFehler(Fehlernummer::DateinameFalsch);
    }
}

DateiFehler FehlerAusErrno(int errnoWert, const std::string& pfad, Schritt schritt)
{
    // The mapped number decides the message, and the raw errno and the step stay available to
    // whoever catches the error.
    return DateiFehler(NummerAusErrno(errnoWert, pfad), errnoWert, schritt);
}

} // namespace velmora
