#!/usr/bin/env bash
# Builds the cipher benchmark in Release and prints the cipher's time against memcpy and a
# one-lookup-per-byte loop measured in the same run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target velmora_bench_cipher >/dev/null

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
# Medians of five runs: the machine may be shared, and one slow run should not decide.
"$build/bench/velmora_bench_cipher" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$csv" --benchmark_out_format=csv "$@"

echo
echo "Ratios of median times (time / time of the reference; speed = 1 / ratio; target: secure speed >= 0.5x lookup)"
awk -F, '
    /^"BM_[A-Za-z]+\/[0-9]+_median"/ {
        split($1, teil, "/"); name = substr(teil[1], 5); groesse = teil[2] + 0
        zeit[name, groesse] = $3
        if (!((groesse) in gesehen)) { gesehen[groesse] = 1; liste[++n] = groesse }
    }
    END {
        for (i = 1; i <= n; i++) {
            g = liste[i]
            label = g >= 1048576 ? (g / 1048576) " MiB" : (g / 1024) " KiB"
            for (c = 1; c <= 2; c++) {
                chiffre = c == 1 ? "Sicher" : "Einfach"
                r = zeit[chiffre, g] / zeit["Lookup", g]
                m = zeit[chiffre, g] / zeit["Memcpy", g]
                ziel = chiffre == "Sicher" ? (1 / r >= 0.5 ? "  target met" : "  TARGET MISSED") : ""
                printf "%-7s %7s: cipher/lookup %.2f (speed %.2fx)  cipher/memcpy %.2f%s\n",
                       chiffre, label, r, 1 / r, m, ziel
            }
        }
    }' "$csv"
