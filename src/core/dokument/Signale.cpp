#include "core/dokument/Signale.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace velmora {

namespace {

// What the signal handler reads: fixed storage, written only while the signals wait.
char g_Temp[PATH_MAX];
volatile std::sig_atomic_t g_HatTemp = 0;
struct sigaction g_Vorher[NSIG];

// Every signal whose default action ends the process and that a handler can catch. The
// faults among them come from the kernel as a rule, but kill(1) can send them as well.
template <typename Tu> void FuerJedesEndsignal(Tu tu)
{
    for (const int s : {
             SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
             SIGFPE,    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,
             SIGXCPU,   SIGXFSZ, SIGSYS,  SIGPROF, SIGVTALRM,
#ifdef SIGSTKFLT
             SIGSTKFLT,
#endif
#ifdef SIGPOLL
             SIGPOLL,
#endif
#ifdef SIGPWR
             SIGPWR,
#endif
         }) {
        tu(s);
    }
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
        tu(s);
    }
}

bool IstFehler(int signal)
{
    switch (signal) {
    case SIGILL:
    case SIGTRAP:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
    case SIGSYS:
        return true;
    default:
        return false;
    }
}

// Only calls that are safe in a signal handler.
extern "C" void RaeumeAufUndEnde(int signal, siginfo_t* info, void*)
{
    const int gesichert = errno;
    if (g_HatTemp != 0) {
        ::unlink(g_Temp);
    }
    if (IstFehler(signal) && info != nullptr && info->si_code > 0) {
        // A fault of the program itself repeats as soon as the handler returns; whoever
        // handled it before (a sanitizer's report) gets it then.
        ::sigaction(signal, &g_Vorher[signal], nullptr);
    } else {
        struct sigaction standard
        {
        };
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        ::sigaction(signal, &standard, nullptr);
        // Blocked until the handler returns, then it ends the process with the signal's own
        // exit status.
        ::raise(signal);
    }
    errno = gesichert;
}

sigset_t Endsignale()
{
    sigset_t menge;
    sigemptyset(&menge);
    FuerJedesEndsignal([&](int s) { sigaddset(&menge, s); });
    return menge;
}

void RichteEin()
{
    struct sigaction aktion
    {
    };
    aktion.sa_sigaction = RaeumeAufUndEnde;
    aktion.sa_flags = SA_SIGINFO;
    sigfillset(&aktion.sa_mask);
    FuerJedesEndsignal([&](int s) {
        // A signal the caller chose to ignore stays ignored.
        if (::sigaction(s, nullptr, &g_Vorher[s]) == 0 &&
            ((g_Vorher[s].sa_flags & SA_SIGINFO) != 0 || g_Vorher[s].sa_handler != SIG_IGN)) {
            ::sigaction(s, &aktion, nullptr);
        }
    });
}

} // namespace

Sperre::Sperre()
{
    const sigset_t menge = Endsignale();
    ::pthread_sigmask(SIG_BLOCK, &menge, &m_Vorher);
}

Sperre::~Sperre()
{
    ::pthread_sigmask(SIG_SETMASK, &m_Vorher, nullptr);
}

void RichteEndsignaleEin()
{
    static bool eingerichtet = false;
    if (!eingerichtet) {
        RichteEin();
        eingerichtet = true;
    }
}

void MeldeTemp(const std::string& pfad)
{
    RichteEndsignaleEin();
    if (pfad.size() < sizeof g_Temp) {
        std::memcpy(g_Temp, pfad.c_str(), pfad.size() + 1);
        g_HatTemp = 1;
    }
}

void VergissTemp() noexcept
{
    g_HatTemp = 0;
}

} // namespace velmora
