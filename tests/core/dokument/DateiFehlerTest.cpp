/*
 * Checks the mapping from POSIX errno values to the tool's error numbers and German descriptions,
 * and that an error built from a number carries its text. For ENOENT with a path, the test expects
 * the existing parent folder to decide between a missing file and a missing path.
 */
#include "core/dokument/DateiFehler.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace velmora {
namespace {

// One table row: the errno value that goes in, and the number and description expected back.
struct ErrnoFall
{
    int errnoWert;
    Fehlernummer nummer;
    const char* beschreibung;
};

TEST(DateiFehler, ClassicNumbersAndGermanDescriptions)
{
    using enum Fehlernummer;
    // clang-format off
    const ErrnoFall faelle[] = {
        {ENOENT,       DateiNichtGefunden,      "Datei nicht gefunden"},
        {ENOTDIR,      PfadNichtGefunden,       "Pfad nicht gefunden"},
        {EACCES,       ZugriffVerweigert,       "Zugriff verweigert"},
        {EPERM,        ZugriffVerweigert,       "Zugriff verweigert"},
        {EROFS,        ZugriffVerweigert,       "Zugriff verweigert"},
        {ENOSPC,       KeinSpeicherplatz,       "Kein Speicherplatz mehr auf dem Datenträger"},
        {EDQUOT,       KeinSpeicherplatz,       "Kein Speicherplatz mehr auf dem Datenträger"},
        {EFBIG,        KeinSpeicherplatz,       "Kein Speicherplatz mehr auf dem Datenträger"},
        {EIO,          GeraeteEAFehler,         "Geräte-E/A-Fehler"},
        {ENAMETOOLONG, DateinameFalsch,         "Dateiname oder -nummer falsch"},
        {EMFILE,       ZuVieleDateien,          "Zu viele Dateien"},
        {EISDIR,       PfadDateiZugriffsfehler, "Fehler beim Zugriff auf Pfad/Datei"},
        {ELOOP,        PfadDateiZugriffsfehler, "Fehler beim Zugriff auf Pfad/Datei"},
        {EPROTO,       PfadDateiZugriffsfehler, "Fehler beim Zugriff auf Pfad/Datei"},
    };
    // clang-format on
    for (const ErrnoFall& f : faelle) {
        // Several rows expect the same number, so the trace names the errno of a failing row.
        SCOPED_TRACE(f.errnoWert);
        const DateiFehler fehler = FehlerAusErrno(f.errnoWert);
        EXPECT_EQ(fehler.Nummer(), f.nummer);
        // The original errno stays next to the mapped number, so EACCES, EPERM and EROFS can still
        // be told apart.
        EXPECT_EQ(fehler.Errno(), f.errnoWert);
        EXPECT_EQ(fehler.Beschreibung(), f.beschreibung);
    }
    EXPECT_STREQ(BildeDateiFehler(Ueberlauf).what(), "Überlauf");
    // The numeric value is pinned, so reordering the enumeration fails here.
    EXPECT_EQ(static_cast<int>(Ueberlauf), 6);
}

TEST(DateiFehler, MissingFileOrMissingFolder)
{
    // mkdtemp fills in the XXXXXX in place, so muster holds the new folder's path.
    char muster[] = "/tmp/velmora-fehler-XXXXXX";
    ASSERT_NE(::mkdtemp(muster), nullptr);
    const std::string ordner = muster;
    // The folder exists and only the file is missing.
    EXPECT_EQ(FehlerAusErrno(ENOENT, ordner + "/fehlt.txt").Nummer(),
              Fehlernummer::DateiNichtGefunden);
    // The folder in the path does not exist, so the path itself counts as missing.
    EXPECT_EQ(FehlerAusErrno(ENOENT, ordner + "/fehlt/a.txt").Nummer(),
              Fehlernummer::PfadNichtGefunden);
    // A bare name with no folder part is expected to count as a missing file.
    EXPECT_EQ(FehlerAusErrno(ENOENT, "bloss.txt").Nummer(), Fehlernummer::DateiNichtGefunden);
    ::rmdir(muster);
}

} // namespace
} // namespace velmora
