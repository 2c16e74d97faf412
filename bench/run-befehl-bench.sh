#!/usr/bin/env bash
# Builds the command benchmark in Release and prints the encrypt command's time on a whole
# editor text against a bare setPlainText of the same text, measured in the same run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench-befehl"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 2 --target velmora_bench_befehl >/dev/null

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/velmora_bench_befehl" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_out="$csv" --benchmark_out_format=csv "$@"

echo
echo "Encrypt command / setPlainText, median times (target: <= 1.2)"
awk -F, '
    /^"BM_(Verschluesseln|SetPlainText)\/[0-9]+_median"/ {
        split($1, teil, "/"); name = substr(teil[1], 5); groesse = teil[2] + 0
        zeit[name, groesse] = $3; groessen[groesse] = 1
    }
    END {
        for (g in groessen) {
            v = zeit["Verschluesseln", g]; s = zeit["SetPlainText", g]
            printf "%8d KiB: %.2f ms / %.2f ms = %.2f %s\n", g / 1024, v, s, v / s,
                   (v / s <= 1.2 ? "target met" : "target missed")
        }
    }' "$csv" | sort -n
