#pragma once

#include <sys/resource.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

struct Aufruf
{
    std::vector<std::string> argumente{};
    // Fed to standard input through a pipe; without it standard input is /dev/null.
    std::optional<std::string> eingabe{};
    // Standard output goes into this file instead of being collected.
    std::optional<std::string> ausgabeDatei{};
    // RLIMIT_FSIZE for the child, which then ignores SIGXFSZ.
    std::optional<rlim_t> dateiGrenze{};
};

struct Ergebnis
{
    int status = -1; // the exit status, or 128 + the number of the signal that ended it
    std::string aus;
    std::string fehler;
};

// Runs velmora-cli and waits for it, feeding and draining its streams at the same time.
Ergebnis Starte(const Aufruf& aufruf);

// A fresh folder under the temporary directory, removed with everything in it.
class TempOrdner
{
public:
    TempOrdner();
    ~TempOrdner();
    TempOrdner(const TempOrdner&) = delete;
    TempOrdner& operator=(const TempOrdner&) = delete;

    const std::string& Pfad() const { return m_Pfad; }
    std::string operator/(const std::string& name) const { return m_Pfad + "/" + name; }
    // The names in the folder, sorted.
    std::vector<std::string> Eintraege() const;

private:
    std::string m_Pfad;
};

std::string Inhalt(const std::string& pfad);
void LegeAn(const std::string& pfad, const std::string& inhalt);

} // namespace velmora::test
