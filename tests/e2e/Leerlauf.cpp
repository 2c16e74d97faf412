// Waits until a program has handled every X event that reached it before: sends
// _NET_WM_PING to one of its windows and waits for the answer on the root window. Qt answers
// in its event loop, after the keys and clicks queued ahead of the ping.
//
//   velmora_leerlauf WINDOW [SECONDS]
//
// Exit status 0 when answered, 1 when no answer came in time, 2 when the window is gone.
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

bool g_Fehler = false;

int MerkeFehler(Display*, XErrorEvent*)
{
    g_Fehler = true;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_leerlauf WINDOW [SECONDS]\n");
        return 2;
    }
    const Window fenster = std::stoul(argv[1], nullptr, 0);
    const auto frist = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) * 1000 : 10000);
    Display* anzeige = XOpenDisplay(nullptr);
    if (anzeige == nullptr) {
        std::fprintf(stderr, "velmora_leerlauf: no X display\n");
        return 2;
    }
    XSetErrorHandler(MerkeFehler);
    const Window wurzel = DefaultRootWindow(anzeige);
    const Atom protokolle = XInternAtom(anzeige, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(anzeige, "_NET_WM_PING", False);
    // Qt sends its answer for structure events on the root, others for substructure events.
    XSelectInput(anzeige, wurzel, StructureNotifyMask | SubstructureNotifyMask);
    // The ping's time stamp comes back unchanged: ours tells our answer from another's.
    const long marke = static_cast<long>(std::random_device{}() & 0xFFFFFF) + 1;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = fenster;
    e.xclient.message_type = protokolle;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(ping);
    e.xclient.data.l[1] = marke;
    e.xclient.data.l[2] = static_cast<long>(fenster);
    XSendEvent(anzeige, fenster, False, NoEventMask, &e);
    XSync(anzeige, False);
    if (g_Fehler) {
        return 2;
    }
    while (true) {
        while (XPending(anzeige) > 0) {
            XEvent antwort;
            XNextEvent(anzeige, &antwort);
            const XClientMessageEvent& c = antwort.xclient;
            if (antwort.type == ClientMessage && c.message_type == protokolle &&
                c.data.l[0] == static_cast<long>(ping) && c.data.l[1] == marke) {
                return 0;
            }
        }
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            frist - std::chrono::steady_clock::now());
        if (rest.count() <= 0) {
            return 1;
        }
        pollfd p{ConnectionNumber(anzeige), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(rest.count()));
    }
}
