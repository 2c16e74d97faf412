#pragma once

#include <stdexcept>
#include <string>

namespace velmora::cli {

// The exit statuses scripts can test.
enum Status : int { Erfolg = 0, EinAusgabeFehler = 1, Aufruffehler = 2, KeinSchluessel = 3 };

// Ends the run: what() is the one German line for standard error, Status() the exit status.
class Abbruch : public std::runtime_error
{
public:
    Abbruch(Status status, const std::string& meldung);

    Status Wert() const noexcept { return m_Status; }

private:
    Status m_Status;
};

// The reason for an errno value in German, whatever the locale; unknown values fall back to
// the system's own text.
std::string Grund(int errnoWert);

// "art „name“" for a file, or the German name of the standard stream for "-".
std::string Benenne(const std::string& pfad, const char* art, const char* standardName);

} // namespace velmora::cli
