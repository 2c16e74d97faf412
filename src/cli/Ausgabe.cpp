/*
 * Wraps the output a command writes to: standard output for "-", otherwise a Dateiersatz built by
 * the constructor. Every DateiFehler it raises becomes an Abbruch with status EinAusgabeFehler
 * through Scheitere. Callers construct it, may test it against the input with PruefeVerschieden,
 * call Schreibe any number of times and finish with Schliesse, which does nothing for "-".
 */
#include "cli/Ausgabe.h"

#include "cli/Abbruch.h"
#include "cli/Argumente.h"
#include "cli/Eingabe.h"

#include <cerrno>
#include <unistd.h>

namespace velmora::cli {

namespace {

// Maps the step a DateiFehler failed at to the verb of the message; Ziel and Schreiben share the
// write wording.
const char* Was(Schritt schritt)
{
    switch (schritt) {
    case Schritt::Oeffnen:
        return "kann nicht geöffnet werden";
    case Schritt::Anlegen:
        return "kann nicht angelegt werden";
    case Schritt::Sichern:
        return "kann nicht gesichert werden";
    case Schritt::Ersetzen:
        return "kann nicht ersetzt werden";
    case Schritt::Ziel:
    case Schritt::Schreiben:
        break;
    }
    return "kann nicht geschrieben werden";
}

} // namespace

Ausgabe::Ausgabe(std::string pfad) : m_Pfad(std::move(pfad))
{
    if (m_Pfad == "-") {
        return;
    }
    try {
        m_Datei = std::make_unique<Dateiersatz>(
            m_Pfad, Dateiersatz::Regeln{.Geraete = true, .Deskriptoren = true});
    } catch (const DateiFehler& fehler) {
        Scheitere(fehler);
    }
}

int Ausgabe::DirekterDeskriptor() const
{
    // 1 is standard output, used for "-", where no Dateiersatz exists.
    return m_Datei ? m_Datei->DirekterDeskriptor() : 1;
}

bool Ausgabe::IstDieselbeDatei(const struct stat& datei) const
{
    struct stat aus
    {
    };
    const int fd = DirekterDeskriptor();
    // With no direct descriptor the name is stat'ed, following its links, so a file to be replaced
    // is compared by what it leads to now; a missing output counts as different.
    const bool da = fd >= 0 ? ::fstat(fd, &aus) == 0 : ::stat(m_Pfad.c_str(), &aus) == 0;
    // Only two regular files can match, so a pipe or terminal shared by input and output is never
    // refused here.
    return da && S_ISREG(datei.st_mode) && S_ISREG(aus.st_mode) && datei.st_dev == aus.st_dev &&
           datei.st_ino == aus.st_ino;
}

void PruefeVerschieden(std::string_view eingabeName, const Eingabe& eingabe, const Ausgabe& ausgabe)
{
    if (ausgabe.IstDieselbeDatei(eingabe.Info())) {
        Falsch("Eingabe und Ausgabe sind dieselbe Datei" +
               (eingabeName == "-" ? std::string() : " " + Zitat(eingabeName)) +
               ": das Ergebnis bitte in eine andere Datei schreiben oder die Datei mit "
               "--in-place (-i) ersetzen");
    }
}

void Ausgabe::Schreibe(const char* daten, std::size_t anzahl)
{
    try {
        if (m_Datei) {
            m_Datei->Schreibe({daten, anzahl});
            return;
        }
        // write() may take fewer bytes than asked; the loop advances past what it took and retries
        // after a signal interruption.
        while (anzahl > 0) {
            const ssize_t n = ::write(1, daten, anzahl);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw DateiFehler(Fehlernummer::PfadDateiZugriffsfehler, errno, Schritt::Schreiben);
            }
            daten += n;
            anzahl -= static_cast<std::size_t>(n);
        }
    } catch (const DateiFehler& fehler) {
        Scheitere(fehler);
    }
}

void Ausgabe::Schliesse()
{
    if (!m_Datei) {
        return;
    }
    try {
        m_Datei->Schliesse();
    } catch (const DateiFehler& fehler) {
        Scheitere(fehler);
    }
}

void Ausgabe::Scheitere(const DateiFehler& fehler) const
{
    const std::string name = Benenne(m_Pfad, "Ausgabe", "Standardausgabe");
    // A non-empty Rest means the target was left partly written, and it names where the complete
    // result lies, which the message passes on.
    if (!fehler.Rest().empty()) {
        throw Abbruch(EinAusgabeFehler,
                      name + " ist nur zum Teil geschrieben: " + Grund(fehler.Errno()) +
                          "; das vollständige Ergebnis liegt in " + ZitatGanz(fehler.Rest()));
    }
    throw Abbruch(EinAusgabeFehler, name + " " + Was(fehler.Bei()) + ": " + Grund(fehler.Errno()));
}

} // namespace velmora::cli
