#pragma once

#include <cstddef>
#include <string>

namespace velmora::cli {

// Standard output, or a file that is replaced as a whole: the bytes go to a temporary file
// in the target's folder, which takes the target's place only when everything is written
// and synced. Until then an existing file keeps its content.
class Ausgabe
{
public:
    // "-" writes to standard output, and so does a name for a descriptor the process already
    // holds (/dev/stdout, /dev/fd/N). A device or pipe is written in place, as no file can be
    // put in its stead. Throws Abbruch.
    explicit Ausgabe(std::string pfad);
    // Removes the temporary file of an output that was not finished.
    ~Ausgabe();
    Ausgabe(const Ausgabe&) = delete;
    Ausgabe& operator=(const Ausgabe&) = delete;

    void Schreibe(const char* daten, std::size_t anzahl);
    // Syncs the temporary file and renames it over the target, or copies it into the target
    // where a new file could not keep the target's owner, group or other names. Throws Abbruch.
    void Schliesse();

private:
    void LegeTempAn();
    void SchreibeAnOrt();
    [[noreturn]] void Scheitere(const char* was, int errnoWert);
    void Verwirf() noexcept;

    std::string m_Pfad;
    std::string m_Ziel;
    std::string m_Temp;
    int m_Fd = 1;
    bool m_Eigen = false;
    // The existing target, open for writing, when it is to be rewritten in place.
    int m_AnOrt = -1;
};

} // namespace velmora::cli
