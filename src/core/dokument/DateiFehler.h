#pragma once

#include <exception>
#include <string>

namespace velmora {

// The failures of file operations, numbered as the classic run-time errors, so that a command
// can test the few it treats apart.
enum class Fehlernummer : int {
    Ueberlauf = 6, // too large for the editor
    NichtGenuegendSpeicher = 7,
    DateinameFalsch = 52,
    DateiNichtGefunden = 53,
    GeraeteEAFehler = 57,
    DateiExistiertBereits = 58,
    KeinSpeicherplatz = 61,
    ZuVieleDateien = 67,
    GeraetNichtVerfuegbar = 68,
    ZugriffVerweigert = 70,
    PfadDateiZugriffsfehler = 75,
    PfadNichtGefunden = 76,
};

// The step of a write that failed, for a tool that names it.
enum class Schritt {
    Ziel,      // the name leads nowhere that can be written
    Oeffnen,   // a device or pipe could not be opened
    Anlegen,   // no new file beside the target
    Schreiben, // the bytes did not all go
    Sichern,   // the bytes did not reach the disk
    Ersetzen,  // the new file could not take the old one's place
};

// A failed file operation: its number and German description, and, where the system said why,
// the errno value.
class DateiFehler : public std::exception
{
public:
    DateiFehler(Fehlernummer nummer, int errnoWert = 0, Schritt schritt = Schritt::Ziel);

    Fehlernummer Nummer() const noexcept { return m_Nummer; }
    int Errno() const noexcept { return m_Errno; }
    Schritt Bei() const noexcept { return m_Schritt; }
    // In UTF-8.
    const std::string& Beschreibung() const noexcept { return m_Beschreibung; }
    const char* what() const noexcept override { return m_Beschreibung.c_str(); }

    // Where a write in place failed half-way: the file that holds the whole new content.
    const std::string& Rest() const noexcept { return m_Rest; }
    void SetzeRest(std::string pfad) { m_Rest = std::move(pfad); }

private:
    Fehlernummer m_Nummer;
    int m_Errno;
    Schritt m_Schritt;
    std::string m_Beschreibung;
    std::string m_Rest;
};

DateiFehler BildeDateiFehler(Fehlernummer nummer);

// Throws DateinameFalsch for a name that cannot name a file: an empty one, or one with a NUL,
// which would cut the name short and name another file.
void PruefeDateiname(const std::string& pfad);

// Maps an errno value of a failed call on pfad. ENOENT names the missing file when the folder
// of pfad exists and the missing folder otherwise; without a path it is the missing file.
DateiFehler FehlerAusErrno(int errnoWert, const std::string& pfad = {},
                           Schritt schritt = Schritt::Ziel);

} // namespace velmora
