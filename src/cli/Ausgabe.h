#pragma once

#include "core/dokument/Dateiersatz.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace velmora::cli {

// Standard output, or a file replaced as a whole by the document level's writer, with the
// failures said as the tool says them.
class Ausgabe
{
public:
    // "-" writes to standard output, and so does a name for a descriptor the process already
    // holds (/dev/stdout, /dev/fd/N). A device or pipe is written in place, as no file can be
    // put in its stead. Throws Abbruch.
    explicit Ausgabe(std::string pfad);
    Ausgabe(const Ausgabe&) = delete;
    Ausgabe& operator=(const Ausgabe&) = delete;

    // The descriptor that is written straight, not through a new file: standard output, a
    // descriptor of the process, a device or pipe; -1 where a file is replaced.
    int DirekterDeskriptor() const;

    // Whether what this output ends in, written straight or replaced (through its links), is
    // the regular file described by datei.
    bool IstDieselbeDatei(const struct stat& datei) const;

    void Schreibe(const char* daten, std::size_t anzahl);
    // Makes the new content the target's. Throws Abbruch.
    void Schliesse();

private:
    [[noreturn]] void Scheitere(const DateiFehler& fehler) const;

    std::string m_Pfad;
    std::unique_ptr<Dateiersatz> m_Datei; // none for "-"
};

class Eingabe;

// Reading a file while appending to it never ends, and truncating it before reading loses it;
// replacing it is safe but leaves no original to go back to. An output that is the input
// file, by any name, is refused (Falsch) before a byte moves.
void PruefeVerschieden(std::string_view eingabeName, const Eingabe& eingabe,
                       const Ausgabe& ausgabe);

} // namespace velmora::cli
