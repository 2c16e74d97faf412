/*
 * Runs velmora-cli encrypt as a separate process against files in the CliFiles fixture's folder,
 * and checks the exit status, the exact German error line and what the folder holds afterwards.
 * Parameterised cases cover inputs that cannot be opened or read. Single tests cover outputs that
 * cannot be created or written, a write cut short by a file size limit, and a full standard
 * output. Others cover an output that resolves to the input, and outputs that are symbolic links,
 * FIFOs or existing files with their own modes. Most tests build arguments with Verschluessele,
 * run them through Starte and read the status and fehler fields of the Ergebnis, then compare
 * files through Inhalt, Rechte and Erwartet.
 */
#include "Fixtur.h"
#include "Prozess.h"
#include "Zeilenname.h"

#include "core/cipher/SichereChiffre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

// One unreadable-input case. The expected message is assembled from eingabe, verb and grund, so
// the three must agree with what the program reports for that path.
struct LeseFall
{
    const char* name;
    std::string eingabe; // "@" stands for the test's folder
    std::string grund;
    // German participle the message puts before the reason: "geöffnet" when opening fails,
    // "gelesen" when opening succeeds and the read fails.
    std::string verb;
};

// gtest calls this overload to print a parameter, so a failure shows the case name instead of a
// byte dump of the struct.
void PrintTo(const LeseFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class UnreadableInput : public CliFiles, public testing::WithParamInterface<LeseFall>
{
};

TEST_P(UnreadableInput, ExitOneAndNoOutputTouched)
{
    const auto& fall = GetParam();
    // A leading "@" becomes the folder path: "@/fehlt.txt" turns into <folder>/fehlt.txt and "@"
    // alone into the folder itself; "/proc/self/mem" passes unchanged.
    const std::string eingabe =
        fall.eingabe.starts_with("@") ? ordner.Pfad() + fall.eingabe.substr(1) : fall.eingabe;
    // aus.cry already exists in the fixture (the permissions test chmods it successfully), while
    // neu.cry does not. The same failure must therefore hold whether the output would be replaced
    // or created.
    for (const char* ziel : {"aus.cry", "neu.cry"}) {
        const Ergebnis ergebnis = Starte({.argumente = Verschluessele({eingabe, ordner / ziel})});
        EXPECT_EQ(ergebnis.status, 1) << ziel;
        // The message quotes the input between „ and “ exactly as given, so the "@" cases show the
        // expanded path, not the "@" form.
        EXPECT_EQ(ergebnis.fehler, "velmora-cli: Eingabe „" + eingabe + "“ kann nicht " +
                                       fall.verb + " werden: " + fall.grund + "\n");
        // Checked inside the loop, so the first target's failed run must leave everything in place
        // before the second run starts.
        ErwarteUnberuehrt();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, UnreadableInput, testing::Values(
    LeseFall{"missing_file",   "@/fehlt.txt",       "Datei oder Verzeichnis nicht gefunden", "geöffnet"},
    LeseFall{"missing_folder", "@/nirgends/x.txt",  "Datei oder Verzeichnis nicht gefunden", "geöffnet"},
    LeseFall{"file_as_folder", "@/ein.txt/x",       "Ist kein Verzeichnis",                  "geöffnet"},
    LeseFall{"directory",      "@",                 "Ist ein Verzeichnis",                   "gelesen"},
    // Opens, but the first read fails: nothing at address 0 of the reader's own memory.
    LeseFall{"read_fails",     "/proc/self/mem",    "Eingabe-/Ausgabefehler",                "gelesen"}
), test::Zeilenname());
// clang-format on

TEST_F(CliFiles, InputWithoutReadPermission)
{
    // Mode 0 does not stop root from reading, so the run would encrypt instead of failing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    ::chmod((ordner / "ein.txt").c_str(), 0);
    const Ergebnis ergebnis =
        Starte({.argumente = Verschluessele({ordner / "ein.txt", ordner / "aus.cry"})});
    EXPECT_EQ(ergebnis.status, 1);
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: Eingabe „" + (ordner / "ein.txt") +
                                   "“ kann nicht geöffnet werden: Keine Berechtigung\n");
    ErwarteUnberuehrt();
}

TEST_F(CliFiles, OutputFolderMissingOrOutputIsAFolder)
{
    // A missing parent folder fails at creation ("angelegt"), while a folder given as the output
    // fails at writing ("geschrieben"). The message tells the two stages apart.
    const std::string fehlt = ordner / "nirgends/aus.cry";
    Ergebnis ergebnis = Starte({.argumente = Verschluessele({ordner / "ein.txt", fehlt})});
    EXPECT_EQ(ergebnis.status, 1);
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: Ausgabe „" + fehlt +
                                   "“ kann nicht angelegt werden: Datei oder Verzeichnis nicht "
                                   "gefunden\n");

    // The output here is the test folder itself, which exists, so the failure moves past creation
    // to the write.
    ergebnis = Starte({.argumente = Verschluessele({ordner / "ein.txt", ordner.Pfad()})});
    EXPECT_EQ(ergebnis.status, 1);
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: Ausgabe „" + ordner.Pfad() +
                                   "“ kann nicht geschrieben werden: Ist ein Verzeichnis\n");
    ErwarteUnberuehrt();
}

TEST_F(CliFiles, UnwritableFolderAndReadOnlyFile)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes anywhere";
    }
    ::chmod((ordner / "aus.cry").c_str(), 0444);
    // A read-only output in a writable folder: the expected failure is at writing, with "Keine
    // Berechtigung" as the reason.
    Ergebnis ergebnis =
        Starte({.argumente = Verschluessele({ordner / "ein.txt", ordner / "aus.cry"})});
    EXPECT_EQ(ergebnis.status, 1);
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: Ausgabe „" + (ordner / "aus.cry") +
                                   "“ kann nicht geschrieben werden: Keine Berechtigung\n");
    ErwarteUnberuehrt();

    ::chmod((ordner / "aus.cry").c_str(), 0644);
    ::chmod(ordner.Pfad().c_str(), 0555);
    // The file is writable again (0644) but the folder is 0555. The expected error is about
    // creation, so the program needs a new entry in the folder even to replace an existing output.
    // The folder's mode is restored before the checks run.
    ergebnis = Starte({.argumente = Verschluessele({ordner / "ein.txt", ordner / "aus.cry"})});
    ::chmod(ordner.Pfad().c_str(), 0755);
    EXPECT_EQ(ergebnis.status, 1);
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: Ausgabe „" + (ordner / "aus.cry") +
                                   "“ kann nicht angelegt werden: Keine Berechtigung\n");
    ErwarteUnberuehrt();
}

// A file size limit lets the first bytes through and then fails the write, as a full disk does.
TEST_F(CliFiles, FileSizeLimitKeepsTheOldOutput)
{
    // 1 << 20 bytes is 1 MiB, sixteen times the first run's 64 KiB limit and a quarter of the
    // second run's 4 << 20 (4 MiB) limit.
    const std::string gross(1 << 20, 'x');
    LegeAn(ordner / "ein.txt", gross);

    const Ergebnis ergebnis =
        Starte({.argumente = Verschluessele({ordner / "ein.txt", ordner / "aus.cry"}),
                .dateiGrenze = 64 * 1024});
    EXPECT_EQ(ergebnis.status, 1);
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: Ausgabe „" + (ordner / "aus.cry") +
                                   "“ kann nicht geschrieben werden: Datei zu groß\n");
    ErwarteUnberuehrt();

    // The same call under a limit above the size goes through, so the limit was the cause.
    const Ergebnis genug =
        Starte({.argumente = Verschluessele({ordner / "ein.txt", ordner / "aus.cry"}),
                .dateiGrenze = 4 << 20});
    EXPECT_EQ(genug.status, 0) << genug.fehler;
    // EXPECT_TRUE on == instead of EXPECT_EQ keeps gtest from printing two strings of about a
    // megabyte when they differ.
    EXPECT_TRUE(Inhalt(ordner / "aus.cry") == Erwartet(gross));
}

TEST_F(CliFiles, FullStandardOutput)
{
    // Every write to /dev/full fails with ENOSPC. The message then names standard output instead
    // of a path.
    const Ergebnis ergebnis =
        Starte({.argumente = Verschluessele({ordner / "ein.txt"}), .ausgabeDatei = "/dev/full"});
    EXPECT_EQ(ergebnis.status, 1);
    EXPECT_EQ(ergebnis.fehler, "velmora-cli: Standardausgabe kann nicht geschrieben werden: Auf "
                               "dem Gerät ist kein Speicherplatz mehr verfügbar\n");
}

TEST_F(CliFiles, ReplacedFileKeepsItsPermissions)
{
    // ASSERT, because the mode check further down means nothing if the chmod failed.
    ASSERT_EQ(::chmod((ordner / "aus.cry").c_str(), 0640), 0);
    const Ergebnis ergebnis =
        Starte({.argumente = Verschluessele({ordner / "ein.txt", ordner / "aus.cry"})});
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_EQ(Inhalt(ordner / "aus.cry"), Erwartet(Klar));
    // Rechte yields the full mode including type bits, as the S_ISLNK check in a later test shows.
    // Masking with 07777 keeps the permission and special bits only.
    EXPECT_EQ(Rechte(ordner / "aus.cry") & 07777, 0640u);
    // Exactly the two original names remain, so nothing the program wrote beside the output
    // survives a successful run.
    EXPECT_EQ(ordner.Eintraege(), (std::vector<std::string>{"aus.cry", "ein.txt"}));
}

TEST_F(CliFiles, NewFileFollowsTheUmask)
{
    // The umask belongs to a process and is inherited by the child Starte runs, so it is set just
    // around that call. If the program creates with 0666, 0666 & ~027 gives the expected 0640.
    const mode_t maske = ::umask(027);
    const Ergebnis ergebnis =
        Starte({.argumente = Verschluessele({ordner / "ein.txt", ordner / "neu.cry"})});
    ::umask(maske);
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_EQ(Rechte(ordner / "neu.cry") & 07777, 0640u);
    EXPECT_EQ(Inhalt(ordner / "neu.cry"), Erwartet(Klar));
}

// Appending to the input would read what it appends until the disk is full; truncating it
// would lose it; replacing it leaves no original. Refused by any name, as cat refuses it,
// before a byte moves.
TEST_F(CliFiles, AnOutputWrittenIntoTheInputIsRefused)
{
    const std::string ein = ordner / "ein.txt";
    const std::string vorher = Inhalt(ein);
    struct Fall
    {
        const char* name;
        std::string skript;
    };
    // A hard link reaches the same inode under a second name, so a check that compares names alone
    // would miss it.
    ASSERT_EQ(::link(ein.c_str(), (ordner / "zweiter-name.txt").c_str()), 0);
    // A relative target, resolved inside the folder, so it points at ein.txt wherever the folder
    // lies.
    ASSERT_EQ(::symlink("ein.txt", (ordner / "verweis.txt").c_str()), 0);
    const Fall faelle[] = {
        {"named as output", "\"$CLI\" encrypt --simple \"$1\" \"$1\""},
        {"through a hard link", "\"$CLI\" encrypt --simple \"$1\" \"${1%/*}/zweiter-name.txt\""},
        {"through a symbolic link", "\"$CLI\" encrypt --simple \"$1\" \"${1%/*}/verweis.txt\""},
        {"appended by the shell", "\"$CLI\" encrypt --simple \"$1\" >> \"$1\""},
        {"appended, from standard input", "\"$CLI\" encrypt --simple < \"$1\" >> \"$1\""},
        {"through /dev/fd", "\"$CLI\" encrypt --simple \"$1\" /dev/fd/3 3>> \"$1\""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // A tool that reads what it appends would never stop: the limit ends it soon.
        const Ergebnis ergebnis =
            Starte({.argumente = {ein}, .dateiGrenze = 1 << 20, .skript = f.skript});
        // Status 2 is the status the argument errors in FindeSchluesselTest.cpp expect, not the 1
        // of a failed read or write.
        EXPECT_EQ(ergebnis.status, 2);
        EXPECT_NE(ergebnis.fehler.find("Eingabe und Ausgabe sind dieselbe Datei"),
                  std::string::npos)
            << ergebnis.fehler;
        // And says what to do instead.
        EXPECT_NE(ergebnis.fehler.find("--in-place"), std::string::npos) << ergebnis.fehler;
        // This holds for the >> cases too: the shell opens for appending without truncating, so
        // the file changes only if the program writes.
        EXPECT_EQ(Inhalt(ein), vorher);
    }
}

TEST_F(CliFiles, SymbolicLinkStaysALink)
{
    ASSERT_EQ(::symlink("aus.cry", (ordner / "verweis").c_str()), 0);
    const Ergebnis ergebnis =
        Starte({.argumente = Verschluessele({ordner / "ein.txt", ordner / "verweis"})});
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    // S_ISLNK true means Rechte did not follow the link, and the program wrote through it instead
    // of replacing the link with a regular file.
    EXPECT_TRUE(S_ISLNK(Rechte(ordner / "verweis")));
    EXPECT_EQ(Inhalt(ordner / "aus.cry"), Erwartet(Klar));
    EXPECT_EQ(ordner.Eintraege(), (std::vector<std::string>{"aus.cry", "ein.txt", "verweis"}));
}

TEST_F(CliFiles, FifoAsOutputIsWrittenInPlace)
{
    const std::string fifo = ordner / "rohr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading first, so that the program's open for writing does not wait; the
    // few bytes fit into the pipe's buffer.
    const int leser = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leser, 0);
    const Ergebnis ergebnis = Starte({.argumente = Verschluessele({ordner / "ein.txt", fifo})});
    char puffer[4096];
    // Read after the program has finished, so its bytes sit in the pipe buffer. With O_NONBLOCK an
    // empty pipe returns -1 or 0 instead of blocking, which the n > 0 guard turns into an empty
    // string.
    const ssize_t n = ::read(leser, puffer, sizeof puffer);
    ::close(leser);
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_EQ(std::string(puffer, n > 0 ? static_cast<std::size_t>(n) : 0), Erwartet(Klar));
    // The name is still a FIFO, not a regular file put in its place.
    EXPECT_TRUE(S_ISFIFO(Rechte(fifo)));
}

// Ended by a signal while it waits for more input, it takes its temporary file with it.
TEST_F(CliFiles, TerminationRemovesTheTemporaryFile)
{
    // "-" reads standard input, so after "Hallo" the program stays running, waiting for more input
    // or its end.
    Laufend cli(Verschluessele({"-", ordner / "aus.cry"}));
    cli.Gib("Hallo");
    // The signal goes out only once a temporary file for this pid exists, so the test exercises
    // removal and not a run that never made one.
    ASSERT_TRUE(ordner.WarteAufTemp(cli.Pid())) << "no temporary file appeared";
    cli.Sende(SIGTERM);
    const int status = cli.Warte();
    // Death by SIGTERM itself is required. Whatever removes the file must end the process with
    // that signal, not with an ordinary exit status.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    ErwarteUnberuehrt();
}

// A save of the input that was cut short left its complete new version beside it: ciphering
// the input as it is would go on with bytes its user meant to replace.
TEST_F(CliFiles, AnInputWithANewerVersionBesideItIsRefused)
{
    LegeAn(ordner / "ein.txt.velmora-neu", "Treffpunkt 9 Uhr, Gleis 5.\r\n");
    // Index 0 is the access time, left alone with UTIME_OMIT; index 1 sets the modification time
    // an hour (3600 s) back. The side file written just before is then the newer one.
    const timespec zeiten[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (ordner / "ein.txt").c_str(), zeiten, 0), 0);
    // Both the two-name form and in-place (-i) must refuse before touching anything.
    for (const bool anOrt : {false, true}) {
        const Ergebnis ergebnis =
            Starte({.argumente = anOrt ? Verschluessele({"-i", ordner / "ein.txt"})
                                       : Verschluessele({ordner / "ein.txt", ordner / "aus.cry"})});
        EXPECT_EQ(ergebnis.status, 1);
        EXPECT_EQ(ergebnis.fehler, "velmora-cli: Eingabe „" + (ordner / "ein.txt") +
                                       "“: daneben liegt eine neuere, vollständige Fassung „" +
                                       (ordner / "ein.txt.velmora-neu") +
                                       "“ aus einem abgebrochenen Speichern; diese bitte erst "
                                       "prüfen und umbenennen oder löschen\n");
        EXPECT_EQ(Inhalt(ordner / "ein.txt"), Klar);
        // The side file the test created is passed to the check, since it is expected to remain.
        ErwarteUnberuehrt({"ein.txt.velmora-neu"});
    }
}
