/*
 * Sends each of a set of signals to a velmora-cli that is encrypting standard input into a file
 * and is blocked waiting for more, once its temporary file is in the folder. For rows marked as
 * ending, the test expects the process to die by that very signal and then runs the fixture's
 * ErwarteUnberuehrt check. For SIGXFSZ, which the program ignores, the test keeps feeding input
 * and expects a normal exit with the whole ciphertext written.
 */
#include "Fixtur.h"
#include "Prozess.h"
#include "Zeilenname.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

using namespace velmora::test;

struct Endsignal
{
    const char* name;
    int signal;
    // False only for SIGXFSZ, which the program must survive.
    bool endet;
};

// Lets gtest name each instance by its short signal name.
void PrintTo(const Endsignal& fall, std::ostream* os)
{
    *os << fall.name;
}

class EndingSignal : public CliFiles, public testing::WithParamInterface<Endsignal>
{
};

// Sent while the program waits for more input, with its temporary file in the folder.
TEST_P(EndingSignal, RemovesTheTemporaryFileAndEndsByTheSignal)
{
    const auto& fall = GetParam();
    Laufend cli(Verschluessele({"-", ordner / "aus.cry"}));
    cli.Gib("Hallo");
    // Sending earlier would not test the removal of a temporary file; WarteAufTemp gives up after
    // 20 s.
    ASSERT_TRUE(ordner.WarteAufTemp(cli.Pid())) << "no temporary file appeared";
    cli.Sende(fall.signal);
    if (!fall.endet) {
        cli.Gib(" Welt");
        cli.SchliesseEingabe();
        const int status = cli.Warte();
        // WEXITSTATUS only means something after WIFEXITED, hence both in one check.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(Inhalt(ordner / "aus.cry"), Erwartet("Hallo Welt"));
        // Besides the fixture's input and the finished output, no temporary file may remain.
        EXPECT_EQ(ordner.Eintraege(), (std::vector<std::string>{"aus.cry", "ein.txt"}));
        return;
    }
    const int status = cli.Warte();
    // If the program exited instead, the message shows the status it chose.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), fall.signal);
    ErwarteUnberuehrt();
}

// SIGTERM: CliFiles.TerminationRemovesTheTemporaryFile.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, EndingSignal, testing::Values(
    Endsignal{"HUP",    SIGHUP,        true},
    Endsignal{"INT",    SIGINT,        true},
    Endsignal{"QUIT",   SIGQUIT,       true},
    Endsignal{"ILL",    SIGILL,        true},
    Endsignal{"TRAP",   SIGTRAP,       true},
    Endsignal{"ABRT",   SIGABRT,       true},
    Endsignal{"BUS",    SIGBUS,        true},
    Endsignal{"FPE",    SIGFPE,        true},
    Endsignal{"USR1",   SIGUSR1,       true},
    Endsignal{"SEGV",   SIGSEGV,       true},
    Endsignal{"USR2",   SIGUSR2,       true},
    Endsignal{"PIPE",   SIGPIPE,       true},
    Endsignal{"ALRM",   SIGALRM,       true},
    Endsignal{"STKFLT", SIGSTKFLT,     true},
    Endsignal{"XCPU",   SIGXCPU,       true},
    Endsignal{"VTALRM", SIGVTALRM,     true},
    Endsignal{"PROF",   SIGPROF,       true},
    Endsignal{"POLL",   SIGPOLL,       true},
    Endsignal{"PWR",    SIGPWR,        true},
    Endsignal{"SYS",    SIGSYS,        true},
    Endsignal{"RTMIN",  SIGRTMIN,      true},
    Endsignal{"RTMIN1", SIGRTMIN + 1,  true},
    Endsignal{"RTMAX",  SIGRTMAX,      true},
    // Ignored on purpose, so that past a file size limit write() fails with EFBIG and the
    // program cleans up itself (FileSizeLimitKeepsTheOldOutput).
    Endsignal{"XFSZ",   SIGXFSZ,       false}
), velmora::test::Zeilenname());
// clang-format on
