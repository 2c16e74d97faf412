#include "core/cipher/EinfacheChiffre.h"
#include "core/cipher/SichereChiffre.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace velmora;

namespace {

std::vector<char> Text(std::size_t groesse)
{
    // Mostly letters, some digits, blanks and line breaks, like a typed text.
    static const std::string zeichen = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       "0123456789 .,\r\n\xE4\xF6\xFC\xDF";
    std::mt19937 zufall(1);
    std::uniform_int_distribution<std::size_t> wahl(0, zeichen.size() - 1);
    std::vector<char> text(groesse);
    for (auto& c : text) {
        c = zeichen[wahl(zufall)];
    }
    return text;
}

void Ergebnis(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_Memcpy(benchmark::State& state)
{
    const auto quelle = Text(state.range(0));
    std::vector<char> ziel(quelle.size());
    for (auto _ : state) {
        std::memcpy(ziel.data(), quelle.data(), quelle.size());
        benchmark::ClobberMemory();
    }
    Ergebnis(state);
}

// The floor for any byte-wise transform: one table lookup per byte, in place. Kept out of line
// so that the compiler sees an unknown table, as it does in the library; inlined, GCC turns the
// loop into a slower byte-packing form and the reference would flatter the ciphers.
[[gnu::noinline]] void SchlageNach(unsigned char* p, std::size_t n, const unsigned char* tabelle)
{
    for (std::size_t i = 0; i < n; ++i) {
        p[i] = tabelle[p[i]];
    }
}

void BM_Lookup(benchmark::State& state)
{
    auto text = Text(state.range(0));
    // Static and aligned like the library's tables; a table on the stack measured up to 20%
    // slower here, which would again flatter the ciphers.
    alignas(64) static std::array<unsigned char, 256> tabelle{};
    std::iota(tabelle.begin(), tabelle.end(), 0);
    std::shuffle(tabelle.begin(), tabelle.end(), std::mt19937(2));
    for (auto _ : state) {
        SchlageNach(reinterpret_cast<unsigned char*>(text.data()), text.size(), tabelle.data());
        benchmark::ClobberMemory();
    }
    Ergebnis(state);
}

void BM_Sicher(benchmark::State& state)
{
    auto text = Text(state.range(0));
    Schluessel schluessel;
    BildeSchluessel(schluessel, "VELMORAKEY", 'C');
    SichererLauf lauf(schluessel, Richtung::Verschluesseln);
    for (auto _ : state) {
        lauf.Wandle(text.data(), text.size());
        benchmark::ClobberMemory();
    }
    Ergebnis(state);
}

void BM_Einfach(benchmark::State& state)
{
    auto text = Text(state.range(0));
    for (auto _ : state) {
        WandleEinfach(text.data(), text.size(), Richtung::Verschluesseln);
        benchmark::ClobberMemory();
    }
    Ergebnis(state);
}

void Groessen(benchmark::internal::Benchmark* b)
{
    b->Arg(32 << 10)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_Memcpy)->Apply(Groessen);
BENCHMARK(BM_Lookup)->Apply(Groessen);
BENCHMARK(BM_Sicher)->Apply(Groessen);
BENCHMARK(BM_Einfach)->Apply(Groessen);

BENCHMARK_MAIN();
