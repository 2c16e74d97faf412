#pragma once

#include "core/dokument/DateiFehler.h"
#include "core/dokument/Ziel.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace velmora {

// The one way both tools write a file: the bytes go to a new file beside the target, unnamed
// until it is complete where the file system allows, which takes the target's place only when
// everything is written and synced; until then an existing file keeps its content, and a
// failure or a kill leaves nothing behind. The new file gets the old one's owner, group, mode,
// ACL and extended attributes; where it cannot (no right to give files away, an attribute the
// file system will not set), or where a new file would split the target from its other hard
// links or the folder will not let it take the old one's place, the complete new file is
// copied into the target itself, with the ending signals held back and, until the copy is
// done, the new content kept under a name of its own beside it.
//
// A symbolic link is followed to its target (created where missing), except another user's
// link in a world-writable sticky folder. Throws DateiFehler with the step that failed.
class Dateiersatz
{
public:
    struct Regeln
    {
        // A FIFO, terminal or other device is opened and written; otherwise it is refused.
        bool Geraete = false;
        // A name for a descriptor this process holds (/dev/stdout, /dev/fd/N) writes to it.
        bool Deskriptoren = false;
        // Where no new file can be made beside the target (a folder the user may not write
        // in, no room left for a second copy), the bytes, kept in memory, are written into the
        // target itself; the old bytes they cover are put back should that fail.
        bool AnOrtOhneNeueDatei = false;
    };

    explicit Dateiersatz(const std::string& pfad, Regeln regeln);
    explicit Dateiersatz(const std::string& pfad) : Dateiersatz(pfad, Regeln{}) {}
    // Removes a new file that was not finished.
    ~Dateiersatz();
    Dateiersatz(const Dateiersatz&) = delete;
    Dateiersatz& operator=(const Dateiersatz&) = delete;

    // The descriptor written straight (a device, pipe or descriptor of the process); -1 where
    // a file is replaced.
    int DirekterDeskriptor() const { return m_Weg == Weg::Direkt ? m_Fd : -1; }

    void Schreibe(std::string_view bytes);
    void Schliesse();

private:
    enum class Weg { Direkt, Ersetzen, AnOrt, AnOrtAusSpeicher };

    bool LegeNeueDateiAn();
    void VerwirfNeueDatei() noexcept;
    bool UebertrageAttribute();
    void Ersetze();
    void KopiereAnOrt();
    void SchreibeAusSpeicherAnOrt();
    std::string BenenneNeueDatei();
    [[noreturn]] void Scheitere(int errnoWert, Schritt schritt);
    void Verwirf() noexcept;

    std::string m_Pfad;
    std::string m_Ziel;
    Regeln m_Regeln;
    Weg m_Weg = Weg::Ersetzen;
    int m_Fd = -1; // where the bytes go
    bool m_Eigen = false;
    int m_AltFd = -1; // the existing target, open for writing
    bool m_AltLesbar = false;
    bool m_AltDa = false;
    struct stat m_Alt
    {
    };
    bool m_Unbenannt = false; // the new file has no name yet (O_TMPFILE)
    std::string m_Name;       // the new file's name, once it has one
    std::string m_Speicher;   // AnOrtAusSpeicher
};

// Makes bytes the whole content of the file at pfad, as Dateiersatz does; a file that no new
// file can stand beside is written in place. A pipe, device or folder is refused.
void SchreibeBytes(const std::string& pfad, std::string_view bytes);

} // namespace velmora
