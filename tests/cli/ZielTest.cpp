/*
 * Checks where velmora-cli writes when the output name is not an ordinary path: a descriptor name
 * such as /dev/stdout or /proc/self/fd/1 set up by the shell, a symbolic link whose target does
 * not exist yet, and a link in a sticky, world-writable folder owned by another user. Each case
 * runs the program and compares its exit status, its standard error and the resulting file with
 * expectations built from the CliFiles fixture's helpers. It then uses Reste to require that no
 * name containing .velmora- is left anywhere below the folder. Descriptor cases run a /bin/sh
 * script in the folder; link cases build subfolders and links before the run.
 */
#include "Fixtur.h"
#include "Prozess.h"
#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace velmora::test;

namespace {

// No temporary file left anywhere below the folder.
std::vector<std::string> Reste(const TempOrdner& ordner)
{
    // Walks the tree recursively, so a leftover in a subfolder such as unter counts too; full
    // paths make a failure message name the file.
    std::vector<std::string> reste;
    for (const auto& e : std::filesystem::recursive_directory_iterator(ordner.Pfad())) {
        if (e.path().filename().string().find(".velmora-") != std::string::npos) {
            reste.push_back(e.path().string());
        }
    }
    return reste;
}

} // namespace

struct DeskriptorFall
{
    const char* name;
    std::string skript; // v runs velmora-cli on ein.txt with its arguments
    std::string datei;  // the file to look at afterwards
    std::string inhalt; // "@" stands for the ciphertext
    // The status of the whole script, which is that of its last command.
    int status;
    std::string fehler;
};

void PrintTo(const DeskriptorFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class DescriptorAsOutput : public CliFiles, public testing::WithParamInterface<DeskriptorFall>
{
};

// A name for a descriptor the shell opened is that descriptor, not the file behind it: the
// shell's >> and the lines of a { …; } group stay.
TEST_P(DescriptorAsOutput, WritesIntoTheDescriptorLikeStandardOutput)
{
    const auto& fall = GetParam();
    // The shell function v fixes the key, the letter and the input, so each row adds only the
    // output name and its redirections; with the folder as working directory, ein.txt and log are
    // relative names.
    const Ergebnis ergebnis =
        Starte({.skript = "v() { \"$CLI\" encrypt --key GEHEIM --letter K ein.txt \"$@\"; }\n" +
                          fall.skript,
                .ordner = ordner.Pfad()});
    EXPECT_EQ(ergebnis.status, fall.status);
    EXPECT_EQ(ergebnis.fehler, fall.fehler);
    std::string erwartet = fall.inhalt;
    // Only the first @ is replaced; for example, Protokoll\n@ becomes the log line followed by the
    // ciphertext of Klar.
    if (const auto stelle = erwartet.find('@'); stelle != std::string::npos) {
        erwartet.replace(stelle, 1, Erwartet(Klar));
    }
    EXPECT_EQ(Inhalt(ordner / fall.datei), erwartet);
    EXPECT_EQ(Reste(ordner), std::vector<std::string>{});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, DescriptorAsOutput, testing::Values(
    DeskriptorFall{"dev_stdout_appended",
        "printf 'Protokoll\\n' > log; v /dev/stdout >> log", "log", "Protokoll\n@", 0, ""},
    DeskriptorFall{"dev_fd_1_appended",
        "printf 'Protokoll\\n' > log; v /dev/fd/1 >> log", "log", "Protokoll\n@", 0, ""},
    DeskriptorFall{"proc_self_fd_1_appended",
        "printf 'Protokoll\\n' > log; v /proc/self/fd/1 >> log", "log", "Protokoll\n@", 0, ""},
    DeskriptorFall{"proc_pid_fd_1_appended",
        "printf 'Protokoll\\n' > log\n"
        "exec \"$CLI\" encrypt --key GEHEIM --letter K ein.txt /proc/$$/fd/1 >> log",
        "log", "Protokoll\n@", 0, ""},
    DeskriptorFall{"dev_fd_3_appended",
        "printf 'Protokoll\\n' > log; v /dev/fd/3 3>> log", "log", "Protokoll\n@", 0, ""},
    DeskriptorFall{"link_to_dev_stdout_appended",
        "ln -s /dev/stdout verweis; printf 'Protokoll\\n' > log; v verweis >> log",
        "log", "Protokoll\n@", 0, ""},
    DeskriptorFall{"dev_stdout_in_group",
        "{ echo Kopf; v /dev/stdout; echo Fuss; } > log", "log", "Kopf\n@Fuss\n", 0, ""},
    DeskriptorFall{"dev_fd_1_in_group",
        "{ echo Kopf; v /dev/fd/1; echo Fuss; } > log", "log", "Kopf\n@Fuss\n", 0, ""},
    DeskriptorFall{"dev_stderr_in_group",
        "{ echo Kopf >&2; v /dev/stderr; } 2> log", "log", "Kopf\n@", 0, ""},
    // Not the file the shell opened for reading: that would replace the input.
    DeskriptorFall{"dev_stdin_read_only",
        "v /dev/stdin < ein.txt", "ein.txt", "Treffpunkt 7 Uhr, Gleis 3.\r\n", 1,
        "velmora-cli: Ausgabe „/dev/stdin“ kann nicht geschrieben werden: Ungültiger "
        "Dateideskriptor\n"},
    DeskriptorFall{"closed_descriptor",
        "v /dev/fd/9", "aus.cry", "alter Inhalt\r\n", 1,
        "velmora-cli: Ausgabe „/dev/fd/9“ kann nicht geschrieben werden: Ungültiger "
        "Dateideskriptor\n"}
), velmora::test::Zeilenname());
// clang-format on

struct VerweisFall
{
    const char* name;
    std::vector<std::string> ordner;                           // made first
    std::vector<std::pair<std::string, std::string>> verweise; // name, target ("@" = folder)
    std::string ausgabe;
    std::string ziel; // receives the ciphertext; empty: the call fails
    std::string fehler;
};

void PrintTo(const VerweisFall& fall, std::ostream* os)
{
    *os << fall.name;
}

class DanglingLinkAsOutput : public CliFiles, public testing::WithParamInterface<VerweisFall>
{
};

TEST_P(DanglingLinkAsOutput, CreatesTheFileTheLinkNames)
{
    const auto& fall = GetParam();
    for (const auto& name : fall.ordner) {
        // Subfolders must exist before links point into them; mkdir fails if the name already
        // exists, which stops the test.
        ASSERT_EQ(::mkdir((ordner / name).c_str(), 0755), 0);
    }
    for (const auto& [name, ziel] : fall.verweise) {
        // A leading @ becomes the folder's path, so @/neu.cry is an absolute target; any other
        // target stays relative to the link's own folder.
        const std::string wohin = ziel.starts_with("@") ? ordner.Pfad() + ziel.substr(1) : ziel;
        ASSERT_EQ(::symlink(wohin.c_str(), (ordner / name).c_str()), 0);
    }
    const Ergebnis ergebnis =
        Starte({.argumente = Verschluessele({ordner / "ein.txt", ordner / fall.ausgabe})});
    // An empty ziel marks a row that must fail; the message quotes the output name as given, not
    // the link's target.
    if (fall.ziel.empty()) {
        EXPECT_EQ(ergebnis.status, 1);
        EXPECT_EQ(ergebnis.fehler,
                  "velmora-cli: Ausgabe „" + (ordner / fall.ausgabe) + "“ " + fall.fehler + "\n");
    } else {
        EXPECT_EQ(ergebnis.status, 0) << ergebnis.fehler;
        EXPECT_EQ(Inhalt(ordner / fall.ziel), Erwartet(Klar));
    }
    for (const auto& verweis : fall.verweise) {
        // Writing through a link must leave the link in place, not replace it with a regular file.
        EXPECT_TRUE(S_ISLNK(Rechte(ordner / verweis.first))) << verweis.first;
    }
    EXPECT_EQ(Reste(ordner), std::vector<std::string>{});
    // The fixture's existing output file must keep its old content in every row.
    EXPECT_EQ(Inhalt(ordner / "aus.cry"), Alt);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, DanglingLinkAsOutput, testing::Values(
    VerweisFall{"relative", {}, {{"verweis", "neu.cry"}}, "verweis", "neu.cry", ""},
    VerweisFall{"absolute", {}, {{"verweis", "@/neu.cry"}}, "verweis", "neu.cry", ""},
    VerweisFall{"chain_of_links", {}, {{"verweis", "zwischen"}, {"zwischen", "neu.cry"}},
        "verweis", "neu.cry", ""},
    VerweisFall{"into_a_subfolder", {"unter"}, {{"verweis", "unter/neu.cry"}},
        "verweis", "unter/neu.cry", ""},
    // A relative target counts from the link's own folder, not from the caller's.
    VerweisFall{"up_from_a_subfolder", {"unter"}, {{"unter/verweis", "../neu.cry"}},
        "unter/verweis", "neu.cry", ""},
    VerweisFall{"target_folder_missing", {}, {{"verweis", "fehlt/neu.cry"}}, "verweis", "",
        "kann nicht angelegt werden: Datei oder Verzeichnis nicht gefunden"},
    VerweisFall{"loop", {}, {{"hin", "her"}, {"her", "hin"}}, "hin", "",
        "kann nicht geschrieben werden: Zu viele Ebenen aus symbolischen Verknüpfungen"}
), velmora::test::Zeilenname());
// clang-format on

// In /tmp and its like, a link planted by another user must not steer where root writes; the
// kernel's fs.protected_symlinks rule, kept although the program reads the links itself.
TEST_F(CliFiles, StrangersLinkInAStickyFolderIsNotFollowed)
{
    // Giving the link to another user needs lchown, which only root may do here.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    const std::string geteilt = ordner / "tmp";
    ASSERT_EQ(::mkdir(geteilt.c_str(), 0755), 0);
    // 01777 is the mode /tmp has: everyone may write, and the sticky bit is set.
    ASSERT_EQ(::chmod(geteilt.c_str(), 01777), 0);
    // First the link names an existing file, then one that does not exist yet, so both overwriting
    // and creating are covered.
    for (const char* ziel : {"aus.cry", "neu.cry"}) {
        const std::string verweis = geteilt + "/verweis";
        ASSERT_EQ(::symlink((ordner / ziel).c_str(), verweis.c_str()), 0);
        // A uid and gid other than root's, and root owns the folder.
        ASSERT_EQ(::lchown(verweis.c_str(), 4243, 4243), 0);
        Ergebnis ergebnis = Starte({.argumente = Verschluessele({ordner / "ein.txt", verweis})});
        EXPECT_EQ(ergebnis.status, 1) << ziel;
        EXPECT_EQ(ergebnis.fehler, "velmora-cli: Ausgabe „" + verweis +
                                       "“ kann nicht geschrieben werden: Keine Berechtigung\n");
        ErwarteUnberuehrt({"tmp"});

        // The folder's owner may lay links there.
        ASSERT_EQ(::lchown(verweis.c_str(), 0, 0), 0);
        // Once root, the folder's owner, owns the link, the same call must follow it.
        ergebnis = Starte({.argumente = Verschluessele({ordner / "ein.txt", verweis})});
        EXPECT_EQ(ergebnis.status, 0) << ergebnis.fehler;
        EXPECT_EQ(Inhalt(ordner / ziel), Erwartet(Klar));
        ::unlink(verweis.c_str());
        // Restores the files so the second pass starts from the same state.
        LegeAn(ordner / "aus.cry", Alt);
        ::unlink((ordner / "neu.cry").c_str());
    }
}
