// --encoding auto, the default: the window's rule on an input it could open, the first MiB of a
// longer one, and a long stream ciphered as it comes rather than held back.
#include "Fixtur.h"
#include "Prozess.h"
#include "Zeilenname.h"

#include "cli/Eingabe.h"
#include "cli/Kodierung.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr std::size_t V = cli::Vorschau;
const Chiffre Geheim{"secure", "B", 'A'};

std::string Ascii(std::size_t laenge)
{
    std::string text;
    while (text.size() < laenge) {
        text += "Treffen am Tor, Gleis drei.\r\n";
    }
    text.resize(laenge);
    return text;
}

struct AutoFall
{
    const char* name;
    std::string text;
    Kodierung kodierung; // what the tool must take it for
};

} // namespace

class CliAuto : public testing::TestWithParam<AutoFall>
{
};

// Each row holds a digit, which the two encodings cipher to different bytes, so the output
// shows which one was taken; the same from a file as from a pipe, in both directions.
TEST_P(CliAuto, TakesTheEncodingTheWindowWouldOpen)
{
    const AutoFall& fall = GetParam();
    const TempOrdner ordner;
    LegeAn(ordner / "ein.txt", fall.text);
    for (const Richtung richtung : {Richtung::Verschluesseln, Richtung::Entschluesseln}) {
        const char* befehl = richtung == Richtung::Verschluesseln ? "encrypt" : "decrypt";
        const std::string erwartet =
            fall.kodierung == Kodierung::Utf8
                ? Geheim.Utf8(fall.text, richtung)
                : (richtung == Richtung::Verschluesseln ? Geheim.Ver(fall.text)
                                                        : Geheim.Ent(fall.text));
        const Ergebnis rohr = Starte({.argumente = Geheim.Argumente(befehl), .eingabe = fall.text});
        ASSERT_EQ(rohr.status, 0) << befehl << ": " << rohr.fehler;
        EXPECT_TRUE(rohr.aus == erwartet) << befehl << " from a pipe";
        const Ergebnis datei =
            Starte({.argumente = Mit(Geheim.Argumente(befehl), {ordner / "ein.txt"})});
        ASSERT_EQ(datei.status, 0) << befehl << ": " << datei.fehler;
        EXPECT_TRUE(datei.aus == erwartet) << befehl << " from a file";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, CliAuto, testing::Values(
    AutoFall{"ascii_with_digits", "Treffen um 23 Uhr\r\n", Kodierung::Windows1252},
    AutoFall{"windows1252_umlaut", "K\xE4se f\xFCr 12\r\n", Kodierung::Windows1252},
    AutoFall{"utf8_umlaut", "K\u00e4se f\u00fcr 12\n", Kodierung::Utf8},
    AutoFall{"byte_order_mark_before_ascii", "\xEF\xBB\xBF" "Brief 1\r\n", Kodierung::Utf8},
    AutoFall{"utf8_cut_at_the_end", "K\u00e4se 12 \xC3", Kodierung::Windows1252},
    // The editor shows a lone LF as this very character: the window keeps such a file in
    // Windows-1252, so that every byte of it survives.
    AutoFall{"utf8_with_the_editors_stand_in", "K\u00e4se \u240a 12\n", Kodierung::Windows1252},
    // Up to a MiB the whole input counts, also beyond what the window opens.
    AutoFall{"umlaut_at_the_end_of_the_lookahead", Ascii(V - 6) + "7 \u00e4!", Kodierung::Utf8},
    AutoFall{"invalid_byte_at_the_end_of_the_lookahead", "\u00e4 " + Ascii(V - 9) + "7 \xFF!", Kodierung::Windows1252},
    // Past it only the first MiB: what follows passes as the documentation says.
    AutoFall{"umlaut_only_past_the_lookahead", Ascii(V) + "7 \u00e4", Kodierung::Windows1252},
    AutoFall{"invalid_byte_past_the_lookahead", "\u00e4 " + Ascii(V) + "7 \xFF", Kodierung::Utf8},
    AutoFall{"character_cut_by_the_lookahead", "\u00e4 " + Ascii(V - 4) + "\u00e4 7", Kodierung::Utf8},
    // A cut character alone is no sign of UTF-8.
    AutoFall{"only_a_cut_character_in_the_lookahead", Ascii(V - 1) + "\u00e4 7", Kodierung::Windows1252}
), test::Zeilenname());
// clang-format on

// A stream longer than the look-ahead is not held back until its end: the output of the
// first MiB arrives while the input is still open.
TEST(CliAutoStream, OutputBeginsBeforeTheInputEnds)
{
    const TempOrdner ordner;
    const std::string rohr = ordner / "aus";
    ASSERT_EQ(::mkfifo(rohr.c_str(), 0600), 0);
    std::string text;
    while (text.size() < V + 3 * cli::StueckGroesse) {
        text += "Gr\u00fc\u00dfe aus K\u00f6ln, 17 Uhr\n";
    }
    const int fd = ::open(rohr.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    Laufend cli(Mit(Geheim.Argumente("encrypt"), {"-", rohr}));
    std::atomic<bool> zu = false;
    std::thread geber([&] {
        cli.Gib(text);
        zu = true;
        cli.SchliesseEingabe();
    });

    // Reads what has come until there is mindestens, the writer is gone, or 20 s passed.
    std::string aus;
    const auto lies = [&](std::size_t mindestens) {
        const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (aus.size() < mindestens && std::chrono::steady_clock::now() < frist) {
            pollfd warte{fd, POLLIN, 0};
            if (::poll(&warte, 1, 100) <= 0) {
                continue;
            }
            char puffer[65536];
            const ssize_t n = ::read(fd, puffer, sizeof puffer);
            if (n > 0) {
                aus.append(puffer, static_cast<std::size_t>(n));
            } else if (n == 0 && (warte.revents & POLLHUP) != 0) {
                return;
            }
        }
    };
    lies(V);
    const bool frueh = aus.size() >= V && !zu;
    lies(std::string::npos);
    geber.join();
    ::close(fd);
    const int status = cli.Warte();
    EXPECT_TRUE(frueh) << aus.size() << " bytes before the end of the input";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(aus == Geheim.Utf8(text, Richtung::Verschluesseln));
}
