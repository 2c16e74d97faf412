#pragma once

#include <QString>

#include <exception>
#include <string>

namespace velmora {

// A failure of the printer, a dialog or a value the platform refuses, with the German
// description the message box shows.
class PlattformFehler : public std::exception
{
public:
    explicit PlattformFehler(QString beschreibung);

    const QString& Beschreibung() const noexcept { return m_Beschreibung; }
    // The description in UTF-8.
    const char* what() const noexcept override { return m_Utf8.c_str(); }

private:
    QString m_Beschreibung;
    std::string m_Utf8;
};
enum class DruckerProblem {
    KeinDrucker,        // none installed
    AuftragAbgelehnt,   // the printer or the spooler refused the job
    DialogGehtNichtAuf, // the print dialog could not be shown
};

PlattformFehler BildeDruckerFehler(DruckerProblem problem);

// No printer is installed: Print and printer set-up offer a PDF file instead.
class KeinDruckerFehler : public PlattformFehler
{
public:
    KeinDruckerFehler();
};

// A font value that the editor cannot take.
PlattformFehler BildeWertFehler();

} // namespace velmora
