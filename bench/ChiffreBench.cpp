/*
 * Measures the cipher's byte throughput against two floors, memcpy and one table lookup per byte,
 * on a made-up text of 32 KiB, 1 MiB and 64 MiB, and on German prose when VELMORA_BENCH_DEUTSCH is
 * set. Text and DeutscherText build each size once and keep it in a function-local map. Benchmarks
 * that cipher in place take their own copy, so the cached text stays unchanged. Lauf gives every
 * cipher row the same key. The UTF-8 rows feed that runner through Utf8Lauf in pieces, and
 * BM_Strom feeds it through reads of a file.
 */
#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"
#include "core/cipher/Utf8Lauf.h"
#include "core/cipher/VektorKern.h"
#include "core/cipher/Windows1252.h"

#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace velmora;

namespace {

const std::vector<char>& Text(std::size_t groesse)
{
    // Mostly letters, some digits, blanks and line breaks, like a typed text. Made once per
    // size: 64 MiB of random choices take longer than the measurement.
    static std::map<std::size_t, std::vector<char>> texte;
    // On the first call for a size, operator[] inserts an empty vector, so its size differs from
    // groesse and the text is built. Later calls return the stored text.
    auto& text = texte[groesse];
    if (text.size() != groesse) {
        static const std::string zeichen = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                           "0123456789 .,\r\n\xE4\xF6\xFC\xDF";
        // Every size is built from the same fixed seed, so the 32 KiB text is the first 32 KiB of
        // the 1 MiB text.
        std::mt19937 zufall(1);
        std::uniform_int_distribution<std::size_t> wahl(0, zeichen.size() - 1);
        text.resize(groesse);
        for (auto& c : text) {
            c = zeichen[wahl(zufall)];
        }
    }
    return text;
}

void Ergebnis(benchmark::State& state)
{
    // Bytes per iteration are range(0), the text size. BM_Strom passes a piece size as its range,
    // so it does its own count.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_Memcpy(benchmark::State& state)
{
    // Only read, so a reference is enough. The cipher rows copy instead, because they write into
    // their text.
    const auto& quelle = Text(state.range(0));
    std::vector<char> ziel(quelle.size());
    for (auto _ : state) {
        std::memcpy(ziel.data(), quelle.data(), quelle.size());
        benchmark::ClobberMemory();
    }
    Ergebnis(state);
}

// One table lookup per byte, in place: the speed of the scalar walks. Kept out of line so
// that the compiler sees an unknown table, as it does in the library.
[[gnu::noinline]] void SchlageNach(unsigned char* p, std::size_t n, const unsigned char* tabelle)
{
    for (std::size_t i = 0; i < n; ++i) {
        p[i] = tabelle[p[i]];
    }
}

// The table is a shuffled identity, a permutation of 0 to 255, with a fixed seed so every run
// looks up the same table.
void BM_Lookup(benchmark::State& state)
{
    auto text = Text(state.range(0));
    alignas(64) static std::array<unsigned char, 256> tabelle{};
    std::iota(tabelle.begin(), tabelle.end(), 0);
    std::shuffle(tabelle.begin(), tabelle.end(), std::mt19937(2));
    for (auto _ : state) {
        SchlageNach(reinterpret_cast<unsigned char*>(text.data()), text.size(), tabelle.data());
        benchmark::ClobberMemory();
    }
    Ergebnis(state);
}

SichererLauf Lauf(Richtung richtung)
{
    Schluessel schluessel;
    BildeSchluessel(schluessel, "VELMORAKEY", 'C');
    return SichererLauf(schluessel, richtung);
}

void BM_Sicher(benchmark::State& state, Richtung richtung)
{
    auto text = Text(state.range(0));
    auto lauf = Lauf(richtung);
    for (auto _ : state) {
        // Ciphers in place, so each iteration works on the output of the one before, not on the
        // original text.
        lauf.Wandle(text.data(), text.size());
        benchmark::ClobberMemory();
    }
    Ergebnis(state);
}

void BM_SicherSkalar(benchmark::State& state)
{
    auto text = Text(state.range(0));
    auto lauf = Lauf(Richtung::Verschluesseln);
    for (auto _ : state) {
        lauf.WandleSkalar(text.data(), text.size());
        benchmark::ClobberMemory();
    }
    Ergebnis(state);
}

void BM_Einfach(benchmark::State& state, Richtung richtung)
{
    auto text = Text(state.range(0));
    for (auto _ : state) {
        WandleEinfach(text.data(), text.size(), richtung);
        benchmark::ClobberMemory();
    }
    Ergebnis(state);
}

// Real German prose beside the made-up mixture above, which has far more digits and umlauts:
// the UTF-8 file that VELMORA_BENCH_DEUTSCH names (run-cipher-bench.sh makes one from
// fortunes-de), repeated to the size, as Windows-1252 bytes and as UTF-8 of the same
// characters. A character that Windows-1252 lacks becomes "?" in both.
struct Prosa
{
    std::string Ansi;
    std::string Utf8;
};

std::string AnsiAlsUtf8(std::string_view ansi)
{
    std::string utf8;
    for (const char c : ansi) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0x9F go through Windows1252Block80, and every other byte is its own code
        // point. For example, 0xE4 is below 0x800 and becomes 0xC3 (0xC0 | 3) followed by 0xA4
        // (0x80 | 0x24).
        const char32_t z = b >= 0x80 && b < 0xA0 ? Windows1252Block80[b - 0x80] : b;
        if (z < 0x80) {
            utf8 += static_cast<char>(z);
        } else if (z < 0x800) {
            utf8 += static_cast<char>(0xC0 | (z >> 6));
            utf8 += static_cast<char>(0x80 | (z & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (z >> 12));
            utf8 += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (z & 0x3F));
        }
    }
    return utf8;
}

std::string Utf8AlsAnsi(std::string_view utf8)
{
    std::string ansi;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t laenge = Utf8Laenge(utf8.substr(i));
        char32_t z = '?';
        if (laenge == 1) {
            z = static_cast<unsigned char>(utf8[i]);
        } else if (laenge > 1) {
            // The lead byte keeps 7 - laenge bits. For C3 A4: 0xC3 & 0x1F is 3, then 3 << 6 | 0x24
            // gives 0xE4.
            z = static_cast<unsigned char>(utf8[i]) & (0x7F >> laenge);
            for (std::size_t k = 1; k < laenge; ++k) {
                z = z << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            }
        }
        // The table is searched first, so its characters map back to their 0x80 to 0x9F byte. Code
        // points below 0x80 and from 0xA0 to 0xFF keep their value, and all others become '?'.
        const auto* block = std::find(Windows1252Block80.begin(), Windows1252Block80.end(), z);
        ansi += block != Windows1252Block80.end()
                    ? static_cast<char>(0x80 + (block - Windows1252Block80.begin()))
                : (z < 0x80 || (z >= 0xA0 && z < 0x100)) ? static_cast<char>(z)
                                                         : '?';
        // A length of 0 still moves on by one byte and writes the '?' set above, so the loop
        // always ends.
        i += laenge == 0 ? 1 : laenge;
    }
    return ansi;
}

const Prosa& DeutscherText(std::size_t groesse)
{
    static std::map<std::size_t, Prosa> texte;
    auto& text = texte[groesse];
    if (text.Ansi.size() != groesse) {
        // Only benchmarks registered while VELMORA_BENCH_DEUTSCH is set reach this call, so getenv
        // returns a path here.
        std::ifstream datei(std::getenv("VELMORA_BENCH_DEUTSCH"), std::ios::binary);
        const std::string ansi = Utf8AlsAnsi(
            std::string(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()));
        // A missing or empty file gives no text. Without this exit, the repeat loop below would
        // never end.
        if (ansi.empty()) {
            std::fprintf(stderr, "VELMORA_BENCH_DEUTSCH: no text\n");
            std::exit(1);
        }
        text.Ansi.clear();
        while (text.Ansi.size() < groesse) {
            text.Ansi += ansi;
        }
        text.Ansi.resize(groesse);
        // Built from the cut Ansi text, so both hold the same characters. Utf8 is longer wherever
        // a character takes two or three bytes.
        text.Utf8 = AnsiAlsUtf8(text.Ansi);
    }
    return text;
}

void BM_SicherDeutsch(benchmark::State& state)
{
    std::string text = DeutscherText(state.range(0)).Ansi;
    auto lauf = Lauf(Richtung::Verschluesseln);
    for (auto _ : state) {
        lauf.Wandle(text.data(), text.size());
        benchmark::ClobberMemory();
    }
    Ergebnis(state);
}

// UTF-8 text through the per-character runner in the pieces velmora-cli reads; its speed
// counts against the byte path on the same characters.
void MissUtf8(benchmark::State& state, std::string_view text, Richtung richtung)
{
    constexpr std::size_t Stueck = 256 << 10;
    auto lauf = Lauf(richtung);
    // One output buffer, sized by Utf8Lauf::Platz for a full piece, serves every piece of every
    // pass.
    const auto aus = std::make_unique_for_overwrite<char[]>(Utf8Lauf::Platz(Stueck));
    std::string rest;
    for (auto _ : state) {
        // Each pass starts a new runner from lauf and closes it with Beende, so no state carries
        // over from one pass to the next.
        auto utf8 = Utf8Lauf::Sicher(lauf);
        for (std::size_t pos = 0; pos < text.size(); pos += Stueck) {
            benchmark::DoNotOptimize(utf8.Wandle(text.substr(pos, Stueck), aus.get()));
        }
        utf8.Beende(rest);
        benchmark::ClobberMemory();
    }
    // Counts range(0), the number of characters, not UTF-8 bytes, so the figure compares per
    // character with the byte rows.
    Ergebnis(state);
}

// The made-up text as UTF-8, umlauts as two bytes each.
void BM_Utf8(benchmark::State& state, Richtung richtung)
{
    const auto& text = Text(state.range(0));
    MissUtf8(state, AnsiAlsUtf8({text.data(), text.size()}), richtung);
}

void BM_Utf8Deutsch(benchmark::State& state)
{
    MissUtf8(state, DeutscherText(state.range(0)).Utf8, Richtung::Verschluesseln);
}

void Groessen(benchmark::internal::Benchmark* b)
{
    // 32 KiB, 1 MiB and 64 MiB, timed in microseconds.
    b->Arg(32 << 10)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMicrosecond);
}

// velmora-cli's loop in one process: 64 MiB from a file in the page cache, read in pieces of
// range(0) bytes, ciphered in place and written to /dev/null. Picks the piece size.
void BM_Strom(benchmark::State& state)
{
    const auto& text = Text(64 << 20);
    char pfad[] = "/tmp/velmora-bench-XXXXXX";
    const int schreib = ::mkstemp(pfad);
    // A short write counts as failure too, because the timed loop needs the whole 64 MiB in the
    // file.
    if (schreib < 0 || ::write(schreib, text.data(), text.size()) != std::ssize(text)) {
        state.SkipWithError("no temporary file");
        return;
    }
    ::close(schreib);
    const int null = ::open("/dev/null", O_WRONLY);
    const auto stueck = static_cast<std::size_t>(state.range(0));
    const auto puffer = std::make_unique_for_overwrite<char[]>(stueck);
    auto lauf = Lauf(Richtung::Verschluesseln);
    for (auto _ : state) {
        // Opened again on each iteration, so reading starts at offset 0. The file was just
        // written, so its pages are likely still cached.
        const int fd = ::open(pfad, O_RDONLY);
        ssize_t n = 0;
        // read returns 0 at the end and -1 on error, and either ends the loop.
        while ((n = ::read(fd, puffer.get(), stueck)) > 0) {
            lauf.Wandle(puffer.get(), static_cast<std::size_t>(n));
            if (::write(null, puffer.get(), static_cast<std::size_t>(n)) != n) {
                state.SkipWithError("write failed");
            }
        }
        ::close(fd);
    }
    ::close(null);
    ::unlink(pfad);
    // Each iteration passes the whole 64 MiB, whatever the piece size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (64 << 20));
}

} // namespace

BENCHMARK(BM_Memcpy)->Apply(Groessen);
BENCHMARK(BM_Lookup)->Apply(Groessen);
BENCHMARK(BM_SicherSkalar)->Apply(Groessen);
BENCHMARK_CAPTURE(BM_Sicher, encrypt, Richtung::Verschluesseln)->Apply(Groessen);
BENCHMARK_CAPTURE(BM_Sicher, decrypt, Richtung::Entschluesseln)->Apply(Groessen);
BENCHMARK_CAPTURE(BM_Einfach, encrypt, Richtung::Verschluesseln)->Apply(Groessen);
BENCHMARK_CAPTURE(BM_Einfach, decrypt, Richtung::Entschluesseln)->Apply(Groessen);
BENCHMARK_CAPTURE(BM_Utf8, encrypt, Richtung::Verschluesseln)->Apply(Groessen);

// The same with the AVX2 kernels, which most desktop processors run: the rows name the
// instruction set.
template <void (*Lauf)(benchmark::State&)> void MitAvx2(benchmark::State& state)
{
    // Limits Highway's dispatch to AVX2 for this run. Passing 0 afterwards returns to all
    // supported targets.
    hwy::SetSupportedTargetsForTest(HWY_AVX2);
    Lauf(state);
    hwy::SetSupportedTargetsForTest(0);
}

// Runs during static initialization, before main. The prose rows exist only when the variable is
// set, and the AVX2 rows only when the processor reports AVX2.
[[maybe_unused]] const bool DeutschAngemeldet = [] {
    if (std::getenv("VELMORA_BENCH_DEUTSCH") == nullptr) {
        return false;
    }
    benchmark::RegisterBenchmark("BM_SicherDeutsch/encrypt", BM_SicherDeutsch)->Apply(Groessen);
    benchmark::RegisterBenchmark("BM_Utf8Deutsch/encrypt", BM_Utf8Deutsch)->Apply(Groessen);
    if ((hwy::SupportedTargets() & HWY_AVX2) != 0) {
        benchmark::RegisterBenchmark("BM_SicherDeutschAvx2/encrypt", MitAvx2<BM_SicherDeutsch>)
            ->Apply(Groessen);
        benchmark::RegisterBenchmark("BM_Utf8DeutschAvx2/encrypt", MitAvx2<BM_Utf8Deutsch>)
            ->Apply(Groessen);
    }
    return true;
}();
// Piece sizes double from 16 KiB to 2 MiB, giving eight rows.
BENCHMARK(BM_Strom)->RangeMultiplier(2)->Range(16 << 10, 2 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Records in the report which instruction set the vector kernel uses.
    benchmark::AddCustomContext("vector kernel", vektor::Befehlssatz());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
