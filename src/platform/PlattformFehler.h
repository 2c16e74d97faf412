#pragma once

#include <QString>

#include <exception>
#include <string>

namespace velmora {

// A failure of the printer, a dialog or a value the platform refuses, numbered as the
// classic run-time errors and described in German for the message box.
class PlattformFehler : public std::exception
{
public:
    PlattformFehler(int nummer, QString beschreibung);

    int Nummer() const noexcept { return m_Nummer; }
    const QString& Beschreibung() const noexcept { return m_Beschreibung; }

    // The description in UTF-8.
    const char* what() const noexcept override { return m_Utf8.c_str(); }

private:
    int m_Nummer;
    QString m_Beschreibung;
    std::string m_Utf8;
};

namespace PlattformFehlernummer {
inline constexpr int UngueltigerEigenschaftswert = 380;
inline constexpr int Druckerfehler = 482;
} // namespace PlattformFehlernummer

enum class DruckerProblem {
    KeinDrucker,        // none installed
    AuftragAbgelehnt,   // the printer or the spooler refused the job
    DialogGehtNichtAuf, // the print dialog could not be shown
};

PlattformFehler BildeDruckerFehler(DruckerProblem problem);

// A font value that the editor cannot take.
PlattformFehler BildeWertFehler();

} // namespace velmora
