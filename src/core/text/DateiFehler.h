#pragma once

#include <QString>

#include <exception>
#include <string>

namespace velmora {

// A failed file operation, numbered as the classic run-time errors so that a command can
// test the few numbers it treats apart (6: too large for the editor) and show the rest.
class DateiFehler : public std::exception
{
public:
    DateiFehler(int nummer, QString beschreibung);

    int Nummer() const noexcept { return m_Nummer; }
    const QString& Beschreibung() const noexcept { return m_Beschreibung; }

    // The description in UTF-8.
    const char* what() const noexcept override { return m_Utf8.c_str(); }

private:
    int m_Nummer;
    QString m_Beschreibung;
    std::string m_Utf8;
};

namespace Fehlernummer {
inline constexpr int Ueberlauf = 6;
inline constexpr int NichtGenuegendSpeicher = 7;
inline constexpr int DateinameFalsch = 52;
inline constexpr int DateiNichtGefunden = 53;
inline constexpr int GeraeteEAFehler = 57;
inline constexpr int DateiExistiertBereits = 58;
inline constexpr int KeinSpeicherplatz = 61;
inline constexpr int ZuVieleDateien = 67;
inline constexpr int GeraetNichtVerfuegbar = 68;
inline constexpr int ZugriffVerweigert = 70;
inline constexpr int PfadDateiZugriffsfehler = 75;
inline constexpr int PfadNichtGefunden = 76;
} // namespace Fehlernummer

// The failure with the given number and its German description.
DateiFehler BildeDateiFehler(int nummer);

// Maps an errno value of a failed call on pfad. ENOENT names the missing file (53) when
// the folder of pfad exists and the missing folder (76) otherwise; without a path it is 53.
DateiFehler FehlerAusErrno(int errnoWert, const QString& pfad = {});

} // namespace velmora
