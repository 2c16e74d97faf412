// Starts a program and prints the milliseconds until its first top-level window maps, then
// ends it. Without a window manager, a top-level window is a child of the root window, so its
// mapping arrives as a substructure event there.
//
//   velmora_erstes_fenster PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_erstes_fenster PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* anzeige = XOpenDisplay(nullptr);
    if (anzeige == nullptr) {
        std::fprintf(stderr, "velmora_erstes_fenster: no X display\n");
        return 2;
    }
    XSelectInput(anzeige, DefaultRootWindow(anzeige), SubstructureNotifyMask);
    XSync(anzeige, False);
    const auto start = std::chrono::steady_clock::now();
    const pid_t kind = fork();
    if (kind == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    const auto frist = start + std::chrono::seconds(30);
    pollfd pfd{ConnectionNumber(anzeige), POLLIN, 0};
    int status = 0;
    while (std::chrono::steady_clock::now() < frist) {
        while (XPending(anzeige) > 0) {
            XEvent e;
            XNextEvent(anzeige, &e);
            if (e.type == MapNotify) {
                const auto ms = std::chrono::duration<double, std::milli>(
                    std::chrono::steady_clock::now() - start);
                std::printf("%.1f\n", ms.count());
                kill(kind, SIGTERM);
                waitpid(kind, &status, 0);
                return 0;
            }
        }
        if (waitpid(kind, &status, WNOHANG) == kind) {
            std::fprintf(stderr, "velmora_erstes_fenster: %s ended without a window\n", argv[1]);
            return 1;
        }
        poll(&pfd, 1, 50);
    }
    kill(kind, SIGKILL);
    waitpid(kind, &status, 0);
    std::fprintf(stderr, "velmora_erstes_fenster: no window within 30 s\n");
    return 1;
}
