/*
 * Checks that velmora-cli enciphers and deciphers byte for byte like the cipher engine, for the
 * simple cipher and for secure keys of one, six and ten letters. Inputs built by Bytes go through
 * standard streams, through files, as empty input, across the tool's piece borders, and through a
 * FIFO. The expected bytes come from the engine through Chiffre's Ver and Ent, or from
 * VerschluesseleSicher. One test ties the tool to the program's own file functions, SchreibeDatei
 * and LeseDatei.
 */
#include "Fixtur.h"
#include "Prozess.h"
#include "Zeilenname.h"

#include "cli/Eingabe.h"
#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"
#include "core/cipher/Ziffern.h"
#include "core/dokument/Datei.h"

#include <gtest/gtest.h>


#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Every byte value, the digit table characters many times over, then random bytes.
std::string Bytes(std::size_t laenge, unsigned seed)
{
    std::string text;
    for (int c = 0; c < 256; ++c) {
        text += static_cast<char>(c);
    }
    // Fifty rounds of the digit table make those bytes frequent, not just once each as in the
    // first block.
    for (int i = 0; i < 50; ++i) {
        for (const auto z : ZiffernTabelle) {
            text += static_cast<char>(z);
        }
    }
    // A fixed seed gives the same random tail on every run, so a failure can be repeated.
    std::mt19937 zufall(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    while (text.size() < laenge) {
        text += static_cast<char>(byte(zufall));
    }
    // Truncates when laenge is shorter than the fixed prefix, so a short request may not hold
    // every byte value.
    text.resize(laenge);
    return text;
}

} // namespace

class CliCipher : public testing::TestWithParam<Chiffre>
{
};

TEST_P(CliCipher, RoundTripThroughStreamsMatchesTheEngine)
{
    const auto& chiffre = GetParam();
    const std::string klar = Bytes(300'001, 7);

    const Ergebnis hin = Starte({.argumente = chiffre.Argumente("encrypt"), .eingabe = klar});
    ASSERT_EQ(hin.status, 0) << hin.fehler;
    EXPECT_EQ(hin.fehler, "");
    // The cipher keeps the length, so a size mismatch is reported and stops the test before 300 KB
    // of content are compared.
    ASSERT_EQ(hin.aus.size(), klar.size());
    // EXPECT_TRUE with == rather than EXPECT_EQ keeps GoogleTest from printing both large strings
    // when they differ.
    EXPECT_TRUE(hin.aus == chiffre.Ver(klar)) << "encrypt differs from the engine";

    const Ergebnis zurueck =
        Starte({.argumente = chiffre.Argumente("decrypt"), .eingabe = hin.aus});
    ASSERT_EQ(zurueck.status, 0) << zurueck.fehler;
    EXPECT_TRUE(zurueck.aus == klar) << "decrypt(encrypt(x)) differs from x";
}

TEST_P(CliCipher, RoundTripThroughFiles)
{
    const auto& chiffre = GetParam();
    const TempOrdner ordner;
    const std::string klar = Bytes(70'000, 11);
    LegeAn(ordner / "klar.bin", klar);

    const Ergebnis hin = Starte(
        {.argumente = Mit(chiffre.Argumente("encrypt"), {ordner / "klar.bin", ordner / "g.cry"})});
    ASSERT_EQ(hin.status, 0) << hin.fehler;
    EXPECT_EQ(hin.aus, "") << "nothing on standard output when writing a file";
    EXPECT_TRUE(Inhalt(ordner / "g.cry") == chiffre.Ver(klar));

    const Ergebnis zurueck =
        Starte({.argumente = Mit(chiffre.Argumente("decrypt"), {ordner / "g.cry", "-"})});
    ASSERT_EQ(zurueck.status, 0) << zurueck.fehler;
    EXPECT_TRUE(zurueck.aus == klar);
}

TEST_P(CliCipher, EmptyInputGivesEmptyOutput)
{
    const auto& chiffre = GetParam();
    const TempOrdner ordner;
    // An existing empty file must still yield an output file with no bytes in it.
    LegeAn(ordner / "leer.txt", "");
    const Ergebnis ergebnis = Starte(
        {.argumente = Mit(chiffre.Argumente("encrypt"), {ordner / "leer.txt", ordner / "aus"})});
    EXPECT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    EXPECT_EQ(Inhalt(ordner / "aus"), "");
    // Empty standard input to decrypt: status 0 and nothing written.
    const Ergebnis strom = Starte({.argumente = chiffre.Argumente("decrypt"), .eingabe = ""});
    EXPECT_EQ(strom.status, 0);
    EXPECT_EQ(strom.aus, "");
}

// The program saves what its editor holds followed by CR LF, and shows a file's bytes as read.
TEST_P(CliCipher, SameBytesAsTheProgramSavesAndShows)
{
    const auto& chiffre = GetParam();
    const TempOrdner ordner;
    const std::string text = "Sehr geehrte Frau M\xFCller,\r\nam 14.03. um 09:30 Uhr im "
                             "B\xFCro 2\xB6.\r\n\xC4rger \xFC"
                             "ber Stra\xDF"
                             "e 7\tZ\r\nEnde";

    const std::string gespeichert = ordner / "programm.cry";
    // The reference file is written by the program's own SchreibeDatei, not by the test.
    SchreibeDatei(gespeichert, chiffre.Ver(text));

    // The tool's input gets the CR LF that the program's save adds, so both files should hold the
    // same ciphertext.
    LegeAn(ordner / "klar.txt", text + "\r\n");
    const Ergebnis hin = Starte({.argumente = Mit(chiffre.Argumente("encrypt"),
                                                  {ordner / "klar.txt", ordner / "cli.cry"})});
    ASSERT_EQ(hin.status, 0) << hin.fehler;
    EXPECT_TRUE(Inhalt(ordner / "cli.cry") == Inhalt(gespeichert));

    // What the program would show: the saved file read back with LeseDatei and deciphered by the
    // engine.
    const std::string gezeigt = chiffre.Ent(LeseDatei(gespeichert));
    const Ergebnis zurueck =
        Starte({.argumente = Mit(chiffre.Argumente("decrypt"), {gespeichert})});
    ASSERT_EQ(zurueck.status, 0) << zurueck.fehler;
    EXPECT_TRUE(zurueck.aus == gezeigt);
    // Also pins the result to the text plus its trailing CR LF, not only to agreement with the
    // engine.
    EXPECT_TRUE(zurueck.aus == text + "\r\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, CliCipher, testing::Values(
    Chiffre{"secure_one_letter",   "B",          'A'},
    Chiffre{"secure_six_letters",  "GEHEIM",     'K'},
    Chiffre{"secure_ten_letters",  "ZYXWVUTSRQ", 'C'},
    Chiffre{"simple",              "",           0}
), test::Zeilenname());
// clang-format on

// The key period of a ten-letter word is 11, which does not divide the piece size, so every
// piece border falls inside a period.
struct Laenge
{
    const char* name;
    std::size_t bytes;
};

class ChunkBorders : public testing::TestWithParam<Laenge>
{
};

TEST_P(ChunkBorders, SameBytesAsOneCallOfTheEngine)
{
    // Guards the test's premise: if StueckGroesse became a multiple of 11, the borders would fall
    // on period starts and the test would prove nothing.
    static_assert(cli::StueckGroesse % 11 != 0);
    const Chiffre chiffre{"ten", "VELMORAKEY", 'D'};
    const std::string klar = Bytes(GetParam().bytes, 3);
    const std::string erwartet = chiffre.Ver(klar);

    const TempOrdner ordner;
    LegeAn(ordner / "klar.bin", klar);
    // The lengths around StueckGroesse put the end of the input just before, at or just after a
    // piece border.
    const Ergebnis datei = Starte(
        {.argumente = Mit(chiffre.Argumente("encrypt"), {ordner / "klar.bin", ordner / "g.cry"})});
    ASSERT_EQ(datei.status, 0) << datei.fehler;
    EXPECT_TRUE(Inhalt(ordner / "g.cry") == erwartet) << "from a file";

    // A pipe hands over smaller, uneven pieces.
    const Ergebnis strom = Starte({.argumente = chiffre.Argumente("encrypt"), .eingabe = klar});
    ASSERT_EQ(strom.status, 0) << strom.fehler;
    EXPECT_TRUE(strom.aus == erwartet) << "from a pipe";

    // Deciphering the expected bytes crosses the same borders in the other direction.
    const Ergebnis zurueck =
        Starte({.argumente = chiffre.Argumente("decrypt"), .eingabe = erwartet});
    EXPECT_TRUE(zurueck.aus == klar) << "back";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, ChunkBorders, testing::Values(
    Laenge{"one_byte_short_of_a_piece",  cli::StueckGroesse - 1},
    Laenge{"one_piece",                  cli::StueckGroesse},
    Laenge{"one_byte_past_a_piece",      cli::StueckGroesse + 1},
    Laenge{"three_pieces_and_a_part",    3 * cli::StueckGroesse + 12'345}
), test::Zeilenname());
// clang-format on

TEST(CliStreams, FifoIsReadAsAStream)
{
    const TempOrdner ordner;
    const std::string fifo = ordner / "rohr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Just over a million bytes, so the writer below needs many uneven pieces.
    const std::string klar = Bytes(1'000'003, 5);

    // Uneven pieces, so that reads end at arbitrary places.
    std::thread schreiber([&] {
        // Opening a FIFO for writing blocks until a reader opens it, so this thread waits for the
        // tool or for the release below.
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        std::size_t pos = 0;
        // Piece sizes run 1, 7, 49, 343, 2401, 16807, then 117649 mod 65521 = 52128 and so on;
        // because 65521 is prime, the size never becomes 0.
        for (std::size_t stueck = 1; fd >= 0 && pos < klar.size(); stueck = stueck * 7 % 65'521) {
            const std::size_t n = std::min(stueck, klar.size() - pos);
            // write may take fewer bytes than offered, and pos advances only by what was taken.
            const ssize_t w = ::write(fd, klar.data() + pos, n);
            // Stops once the reader has gone or an error occurs, so the thread cannot spin.
            if (w <= 0) {
                break;
            }
            pos += static_cast<std::size_t>(w);
        }
        ::close(fd);
    });
    // The FIFO is given as a file name rather than as standard input, and the output goes to a
    // regular file.
    const Ergebnis ergebnis = Starte(
        {.argumente = {"encrypt", "--key", "FIFO", "--letter", "Q", fifo, ordner / "aus.cry"}});
    // Should the program not have opened the FIFO, this releases the writer.
    ::close(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    // Joined only after the release, so a writer still blocked in open cannot hang the test.
    schreiber.join();
    ASSERT_EQ(ergebnis.status, 0) << ergebnis.fehler;
    Schluessel schluessel;
    // The reference is the engine's result for key FIFO and letter Q over the whole input in one
    // call.
    EXPECT_TRUE(Inhalt(ordner / "aus.cry") == VerschluesseleSicher(schluessel, klar, "FIFO", 'Q'));
}
