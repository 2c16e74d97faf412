#pragma once

#include <sys/resource.h>
#include <sys/types.h>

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
    // Runs this with /bin/sh -c instead of velmora-cli, which the script finds as "$CLI";
    // the arguments are the script's $1, $2 and so on.
    std::string skript{};
    // The child's working directory.
    std::optional<std::string> ordner{};
};

struct Ergebnis
{
    int status = -1; // the exit status, or 128 + the number of the signal that ended it
    std::string aus;
    std::string fehler;
};

// Runs velmora-cli and waits for it, feeding and draining its streams at the same time.
Ergebnis Starte(const Aufruf& aufruf);

// velmora-cli left running, reading standard input from a pipe that stays open until
// SchliesseEingabe, so that a test can act while it waits for more.
class Laufend
{
public:
    explicit Laufend(const std::vector<std::string>& argumente);
    // Kills and reaps the child if the test did not wait for it.
    ~Laufend();
    Laufend(const Laufend&) = delete;
    Laufend& operator=(const Laufend&) = delete;

    void Gib(const std::string& daten);
    void SchliesseEingabe();
    void Sende(int signal);
    // The raw wait status.
    int Warte();
    pid_t Pid() const { return m_Kind; }

private:
    pid_t m_Kind = -1;
    int m_Eingabe = -1;
};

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
    // Waits, 20 s at most, until the running velmora-cli holds its new file in the folder.
    bool WarteAufTemp(pid_t kind) const;

private:
    std::string m_Pfad;
};

std::string Inhalt(const std::string& pfad);
void LegeAn(const std::string& pfad, const std::string& inhalt);

} // namespace velmora::test
