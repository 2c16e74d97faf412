#pragma once

#include "core/dokument/DateiFehler.h"
#include "core/dokument/Ziel.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace velmora {

// The one way both tools write a file. Which way the bytes go, and what a failure or a kill
// leaves behind:
//
//   target                              way          a failure leaves    a kill -9 leaves
//   ----------------------------------  -----------  ------------------  ---------------------
//   none yet, or a regular file that    Ersetzen     the old file        the old file, or the
//   a new file can stand in for                                          new one; in the
//                                                                        instant between naming
//                                                                        and renaming also
//                                                                        "<target>.velmora-neu"
//   the same where the file system has  Ersetzen     the old file        the same, and while
//   no unnamed files (FAT, no /proc)                                     the bytes are written
//                                                                        a hidden, unfinished
//                                                                        ".<target>.velmora-*"
//   a file with further hard links, an  AnOrt        the old file, or    the old or new file,
//   owner, group, mode or attribute a                one partly new      or one partly new,
//   new file cannot keep, or a folder                beside the named    with the complete new
//   that refuses the rename (sticky)                 complete version    version beside it as
//                                                                        "<target>.velmora-neu"
//   no room or right for a new file     AnOrtAus-    the old file (its   new bytes followed by
//   beside it (AnOrtOhneNeueDatei)      Speicher     bytes put back)     the old tail
//   a device or pipe (Geraete), a       Direkt       what was written    what was written
//   descriptor of the process
//   (Deskriptoren)
//
// Ersetzen: the bytes go to a new file beside the target, unnamed until it is complete where
// the file system allows (O_TMPFILE), which takes the target's place by rename only when
// everything is written and synced; it gets the old file's owner, group, mode, ACL and
// extended attributes first. A mode or owner the file system cannot hold at all (FAT, through
// FUSE or the kernel) is no failure where the new file shows the old one's anyway.
// AnOrt: the complete, synced new file is copied into the target itself with the ending
// signals held back; until the copy is done it keeps the visible name "<target>.velmora-neu"
// and a time ahead of the target's, so that FindeNeueFassung offers it after a kill.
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
