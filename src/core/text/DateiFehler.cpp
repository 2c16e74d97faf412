/*
 * Turns failure numbers and errno values into DateiFehler exceptions with a German description.
 * BildeDateiFehler looks up the text for a Fehlernummer value and treats any number it does not
 * know as 75. FehlerAusErrno picks such a number for an errno value and builds the error through
 * BildeDateiFehler. PruefeDateiname throws 52 before a path reaches any system call.
 */
#include "core/text/DateiFehler.h"

#include <QFileInfo>

#include <cerrno>

namespace velmora {

DateiFehler BildeDateiFehler(int nummer)
{
    using namespace Fehlernummer;
    // This general text is kept for 75 and for every number the switch does not list.
    const char16_t* text = u"Fehler beim Zugriff auf Pfad/Datei";
    switch (nummer) {
    case Ueberlauf:
        text = u"Überlauf";
        break;
    case NichtGenuegendSpeicher:
        text = u"Nicht genügend Speicher";
        break;
    case DateinameFalsch:
        text = u"Dateiname oder -nummer falsch";
        break;
    case DateiNichtGefunden:
        text = u"Datei nicht gefunden";
        break;
    case GeraeteEAFehler:
        text = u"Geräte-E/A-Fehler";
        break;
    case DateiExistiertBereits:
        text = u"Datei existiert bereits";
        break;
    case KeinSpeicherplatz:
        text = u"Kein Speicherplatz mehr auf dem Datenträger";
        break;
    case ZuVieleDateien:
        text = u"Zu viele Dateien";
        break;
    case GeraetNichtVerfuegbar:
        text = u"Gerät nicht verfügbar";
        break;
    case ZugriffVerweigert:
        text = u"Zugriff verweigert";
        break;
    case PfadNichtGefunden:
        text = u"Pfad nicht gefunden";
        break;
    default:
        // An unknown number is reported as 75, so the number and the text always agree; for
        // example, 99 gives the pair 75 and the general access text.
        nummer = PfadDateiZugriffsfehler;
        break;
    }
    return DateiFehler(nummer, QString::fromUtf16(text));
}

void PruefeDateiname(const QString& pfad)
{
    // The check runs before the name is encoded or handed to the system, so such a name never
    // reaches the file system.
    if (pfad.isEmpty() || pfad.contains(QChar(u'\0'))) {
        throw BildeDateiFehler(Fehlernummer::DateinameFalsch);
    }
}

DateiFehler FehlerAusErrno(int errnoWert, const QString& pfad)
{
    using namespace Fehlernummer;
    switch (errnoWert) {
    case ENOENT:
        // absolutePath is the folder part of pfad, made absolute. For a/b/c.txt this gives 76 when
        // the folder a/b is missing and 53 when a/b exists.
        if (!pfad.isEmpty() && !QFileInfo(QFileInfo(pfad).absolutePath()).isDir()) {
            return BildeDateiFehler(PfadNichtGefunden);
        }
        return BildeDateiFehler(DateiNichtGefunden);
    case ENOTDIR:
        return BildeDateiFehler(PfadNichtGefunden);
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
        return BildeDateiFehler(ZugriffVerweigert);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // beyond the file size limit: to the user, the room has run out
        return BildeDateiFehler(KeinSpeicherplatz);
    case EIO:
        return BildeDateiFehler(GeraeteEAFehler);
    case ENAMETOOLONG:
    case EILSEQ:
        return BildeDateiFehler(DateinameFalsch);
    case EMFILE:
    case ENFILE:
        return BildeDateiFehler(ZuVieleDateien);
    case ENXIO:
    case ENODEV:
        return BildeDateiFehler(GeraetNichtVerfuegbar);
    case ENOMEM:
        return BildeDateiFehler(NichtGenuegendSpeicher);
    case EEXIST:
        return BildeDateiFehler(DateiExistiertBereits);
    default: // EISDIR, ELOOP and whatever else keeps a file from being used
        return BildeDateiFehler(PfadDateiZugriffsfehler);
    }
}

} // namespace velmora
