/*
 * Runs the CLI binary as a child process for the tests in two ways. Starte runs it to completion,
 * feeding optional standard input and collecting standard output and error through one poll loop.
 * Laufend keeps it running behind a stdin pipe, so a test can write to it, signal it and reap it.
 * TempOrdner makes a private folder under TMPDIR or /tmp, lists it, watches a child's open
 * descriptors for a temporary file in it and removes it on destruction. Inhalt and LegeAn read and
 * write whole files in binary mode and throw on failure.
 */
#include "Prozess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora::test {

namespace {

// Throws with the failed call's name and the errno number, e.g. "fork: 11".
[[noreturn]] void Scheitere(const char* was)
{
    throw std::runtime_error(std::string(was) + ": " + std::to_string(errno));
}

// Resetting to -1 makes a second call harmless and lets the poll loop tell open descriptors from
// closed ones.
void SchliesseWennOffen(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

Ergebnis Starte(const Aufruf& aufruf)
{
    // A child that ends before it read all its input must not end the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> teile = {VELMORA_CLI};
    // With a script the child is /bin/sh -c, with "sh" as $0, so the arguments become $1 and
    // onwards.
    if (!aufruf.skript.empty()) {
        teile = {"/bin/sh", "-c", aufruf.skript, "sh"};
    }
    teile.insert(teile.end(), aufruf.argumente.begin(), aufruf.argumente.end());
    std::vector<char*> argv;
    for (auto& t : teile) {
        argv.push_back(t.data());
    }
    argv.push_back(nullptr);
    // Added after the inherited environment so a script can reach the binary as $CLI.
    std::string cli = std::string("CLI=") + VELMORA_CLI;
    std::vector<char*> umgebung;
    for (char** e = environ; *e != nullptr; ++e) {
        umgebung.push_back(*e);
    }
    umgebung.push_back(cli.data());
    umgebung.push_back(nullptr);

    int ein[2] = {-1, -1};
    int aus[2] = {-1, -1};
    int fehler[2] = {-1, -1};
    // A stdin pipe is only made when input is given; otherwise the child reads /dev/null.
    // O_CLOEXEC keeps every pipe end out of the executed program except the copies dup2 puts on 0,
    // 1 and 2.
    if ((aufruf.eingabe && ::pipe2(ein, O_CLOEXEC) != 0) || ::pipe2(aus, O_CLOEXEC) != 0 ||
        ::pipe2(fehler, O_CLOEXEC) != 0) {
        Scheitere("pipe2");
    }
    int eingabeFd = aufruf.eingabe ? ein[0] : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int ausgabeFd = aus[1];
    // Standard output then goes to a truncated file with mode 0644; the unused stdout pipe's read
    // end is closed after the fork.
    if (aufruf.ausgabeDatei) {
        ausgabeFd =
            ::open(aufruf.ausgabeDatei->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (ausgabeFd < 0) {
            Scheitere("open");
        }
    }

    const pid_t kind = ::fork();
    if (kind < 0) {
        Scheitere("fork");
    }
    if (kind == 0) {
        // Only calls that are safe between fork and exec.
        ::dup2(eingabeFd, 0);
        ::dup2(ausgabeFd, 1);
        ::dup2(fehler[1], 2);
        // With SIGXFSZ ignored, a write past the size limit fails with EFBIG instead of killing
        // the child.
        if (aufruf.dateiGrenze) {
            const rlimit grenze{*aufruf.dateiGrenze, *aufruf.dateiGrenze};
            ::setrlimit(RLIMIT_FSIZE, &grenze);
            ::signal(SIGXFSZ, SIG_IGN);
        }
        // Signals that dump core end the child without writing one.
        const rlimit keinKern{0, 0};
        ::setrlimit(RLIMIT_CORE, &keinKern);
        // Exit codes 126 (chdir failed) and 127 (exec failed) come back to the test as the status.
        if (aufruf.ordner && ::chdir(aufruf.ordner->c_str()) != 0) {
            ::_exit(126);
        }
        ::signal(SIGPIPE, SIG_DFL);
        ::execve(argv[0], argv.data(), umgebung.data());
        ::_exit(127);
    }

    // The parent closes its copies of the child's write ends; otherwise reading stdout and stderr
    // would never see end of file.
    SchliesseWennOffen(eingabeFd);
    if (ausgabeFd != aus[1]) {
        SchliesseWennOffen(ausgabeFd);
    }
    SchliesseWennOffen(aus[1]);
    SchliesseWennOffen(fehler[1]);
    if (aufruf.ausgabeDatei) {
        SchliesseWennOffen(aus[0]);
    }

    Ergebnis ergebnis;
    int schreiben = aufruf.eingabe ? ein[1] : -1;
    std::size_t geschrieben = 0;
    // A non-blocking write end keeps a child that stops reading from stalling the parent while its
    // output pipes fill. Empty input closes the pipe at once, so the child sees end of file.
    if (schreiben >= 0) {
        ::fcntl(schreiben, F_SETFL, O_NONBLOCK);
        if (aufruf.eingabe->empty()) {
            SchliesseWennOffen(schreiben);
        }
    }
    char puffer[65536];
    // poll ignores entries whose descriptor is negative, so closed streams simply drop out until
    // all three are done.
    while (schreiben >= 0 || aus[0] >= 0 || fehler[0] >= 0) {
        pollfd fds[3] = {{schreiben, POLLOUT, 0}, {aus[0], POLLIN, 0}, {fehler[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            Scheitere("poll");
        }
        if (schreiben >= 0 && fds[0].revents != 0) {
            const ssize_t n = ::write(schreiben, aufruf.eingabe->data() + geschrieben,
                                      aufruf.eingabe->size() - geschrieben);
            if (n > 0) {
                geschrieben += static_cast<std::size_t>(n);
            }
            // A write error such as EPIPE from a child that has exited stops the feeding; SIGPIPE
            // was ignored above.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) ||
                geschrieben == aufruf.eingabe->size()) {
                SchliesseWennOffen(schreiben);
            }
        }
        for (int i = 1; i <= 2; ++i) {
            if (fds[i].fd >= 0 && fds[i].revents != 0) {
                // A read of 0 is end of file and closes that stream.
                const ssize_t n = ::read(fds[i].fd, puffer, sizeof puffer);
                if (n > 0) {
                    (i == 1 ? ergebnis.aus : ergebnis.fehler).append(puffer, n);
                } else if (n == 0 || errno != EINTR) {
                    SchliesseWennOffen(i == 1 ? aus[0] : fehler[0]);
                }
            }
        }
    }

    int status = 0;
    while (::waitpid(kind, &status, 0) < 0) {
        if (errno != EINTR) {
            Scheitere("waitpid");
        }
    }
    // A normal exit gives its code; a signal gives 128 plus its number, e.g. SIGKILL (9) gives
    // 137.
    ergebnis.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return ergebnis;
}

// Only stdin is redirected; output, error and the environment are inherited from the test process.
Laufend::Laufend(const std::vector<std::string>& argumente)
{
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> teile = {VELMORA_CLI};
    teile.insert(teile.end(), argumente.begin(), argumente.end());
    std::vector<char*> argv;
    for (auto& t : teile) {
        argv.push_back(t.data());
    }
    argv.push_back(nullptr);
    int rohr[2];
    if (::pipe2(rohr, O_CLOEXEC) != 0) {
        Scheitere("pipe2");
    }
    m_Kind = ::fork();
    if (m_Kind < 0) {
        Scheitere("fork");
    }
    if (m_Kind == 0) {
        ::dup2(rohr[0], 0);
        const rlimit keinKern{0, 0};
        ::setrlimit(RLIMIT_CORE, &keinKern);
        ::signal(SIGPIPE, SIG_DFL);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(rohr[0]);
    m_Eingabe = rohr[1];
}

// Warte sets m_Kind to -1, so a child that was already reaped is not killed or waited for again.
Laufend::~Laufend()
{
    SchliesseEingabe();
    if (m_Kind > 0) {
        ::kill(m_Kind, SIGKILL);
        Warte();
    }
}

void Laufend::Gib(const std::string& daten)
{
    // The pipe blocks, so this waits for the child to read; a short or failed write throws.
    if (::write(m_Eingabe, daten.data(), daten.size()) != static_cast<ssize_t>(daten.size())) {
        Scheitere("write");
    }
}

void Laufend::SchliesseEingabe()
{
    SchliesseWennOffen(m_Eingabe);
}

void Laufend::Sende(int signal)
{
    ::kill(m_Kind, signal);
}

// Returns the raw waitpid status, not Starte's decoded number.
int Laufend::Warte()
{
    int status = 0;
    while (::waitpid(m_Kind, &status, 0) < 0) {
        if (errno != EINTR) {
            Scheitere("waitpid");
        }
    }
    m_Kind = -1;
    return status;
}

TempOrdner::TempOrdner()
{
    const char* basis = std::getenv("TMPDIR");
    // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed.
    std::string muster = std::string(basis && *basis ? basis : "/tmp") + "/velmora-cli-test.XXXXXX";
    if (::mkdtemp(muster.data()) == nullptr) {
        Scheitere("mkdtemp");
    }
    m_Pfad = muster;
}

TempOrdner::~TempOrdner()
{
    std::error_code fehler;
    // Folders a test made unwritable must open up again to be removed.
    std::filesystem::permissions(m_Pfad, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, fehler);
    // The error_code overloads keep the destructor from throwing. Owner rights are added to every
    // real directory so remove_all can empty it.
    for (const auto& eintrag : std::filesystem::recursive_directory_iterator(m_Pfad, fehler)) {
        if (eintrag.is_directory(fehler) && !eintrag.is_symlink(fehler)) {
            std::filesystem::permissions(eintrag.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, fehler);
        }
    }
    std::filesystem::remove_all(m_Pfad, fehler);
}

std::vector<std::string> TempOrdner::Eintraege() const
{
    std::vector<std::string> namen;
    for (const auto& eintrag : std::filesystem::directory_iterator(m_Pfad)) {
        namen.push_back(eintrag.path().filename().string());
    }
    std::sort(namen.begin(), namen.end());
    return namen;
}

// Checks /proc/<pid>/fd every 5 ms for up to 20 seconds for a descriptor that points into this
// folder at a name starting with "#", or at a dot name containing ".velmora-". Returns false on
// timeout.
bool TempOrdner::WarteAufTemp(pid_t kind) const
{
    // The new file has no name until it is complete: the child's descriptors show it.
    const std::string fds = "/proc/" + std::to_string(kind) + "/fd";
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        std::error_code fehler;
        for (const auto& fd : std::filesystem::directory_iterator(fds, fehler)) {
            const std::string ziel = std::filesystem::read_symlink(fd.path(), fehler).string();
            if (ziel.starts_with(m_Pfad + "/#") ||
                (ziel.starts_with(m_Pfad + "/.") && ziel.find(".velmora-") != std::string::npos)) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < frist);
    return false;
}

std::string Inhalt(const std::string& pfad)
{
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei) {
        throw std::runtime_error("cannot read " + pfad);
    }
    // Reads until end of file; a file that cannot be opened throws.
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

void LegeAn(const std::string& pfad, const std::string& inhalt)
{
    std::ofstream datei(pfad, std::ios::binary | std::ios::trunc);
    datei.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    // Creates or truncates the file; a failed open or write throws.
    if (!datei) {
        throw std::runtime_error("cannot write " + pfad);
    }
}

} // namespace velmora::test
