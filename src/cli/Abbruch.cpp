/*
 * Builds the exception that ends a command-line run along with its exit status, and the texts its
 * messages use: a German reason for an errno value and a name for a file or a standard stream.
 * Grund maps a fixed set of errno values to fixed German texts and hands any other value to
 * strerror. Benenne quotes a path through Zitat from the argument helpers, so control characters
 * in a name are escaped.
 */
#include "cli/Abbruch.h"

#include "cli/Argumente.h"

#include <cerrno>
#include <cstring>

namespace velmora::cli {

// The message becomes what(), and the status is kept for Wert().
Abbruch::Abbruch(Status status, const std::string& meldung)
    : std::runtime_error(meldung), m_Status(status)
{
}

std::string Grund(int errnoWert)
{
    // The wording of the German system messages, so that the reason reads the same on a
    // machine without German locale data.
    switch (errnoWert) {
    case ENOENT:
        return "Datei oder Verzeichnis nicht gefunden";
    case EACCES:
        return "Keine Berechtigung";
    case EPERM:
        return "Die Operation ist nicht erlaubt";
    case ENOSPC:
        return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case EDQUOT:
        return "Der zugewiesene Plattenplatz (Quota) ist überschritten";
    case EFBIG:
        return "Datei zu groß";
    case EISDIR:
        return "Ist ein Verzeichnis";
    case ENOTDIR:
        return "Ist kein Verzeichnis";
    case EROFS:
        return "Dateisystem nur lesbar";
    case EIO:
        return "Eingabe-/Ausgabefehler";
    case ENAMETOOLONG:
        return "Der Dateiname ist zu lang";
    case ELOOP:
        return "Zu viele Ebenen aus symbolischen Verknüpfungen";
    // The per-process and the system-wide limit share one text.
    case EMFILE:
    case ENFILE:
        return "Zu viele offene Dateien";
    case EPIPE:
        return "Datenübergabe unterbrochen (broken pipe)";
    case EBADF:
        return "Ungültiger Dateideskriptor";
    case EINVAL:
        return "Das Argument ist ungültig";
    case ETXTBSY:
        return "Das Programm kann nicht ausgeführt oder verändert werden (busy)";
    case ENXIO:
        return "Kein solches Gerät oder keine solche Adresse";
    case EAGAIN:
        return "Die Ressource ist zur Zeit nicht verfügbar";
    case ENOMEM:
        return "Nicht genügend Hauptspeicher verfügbar";
    case EXDEV:
        return "Ungültiger Link über Gerätegrenzen hinweg";
    default:
        // Only values not listed above reach strerror, whose wording follows the locale.
        return std::strerror(errnoWert);
    }
}

std::string Benenne(const std::string& pfad, const char* art, const char* standardName)
{
    // "-" stands for the standard stream, so it gets the caller's name and is not quoted. For
    // example, Benenne("-", "Datei", name) returns name, and Benenne("a.txt", "Datei", name)
    // returns "Datei „a.txt“".
    if (pfad == "-") {
        return standardName;
    }
    return std::string(art) + " " + Zitat(pfad);
}

} // namespace velmora::cli
