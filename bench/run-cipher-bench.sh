#!/usr/bin/env bash
# Builds the cipher benchmark in Release and prints each cipher's speed against memcpy of the
# same buffer and against a one-lookup-per-byte loop, measured in the same run.
#   bench/run-cipher-bench.sh [benchmark flags...]
# Without a --benchmark_filter it leaves out BM_Strom (velmora-cli's read-cipher-write loop per
# piece size); run it with --benchmark_filter=BM_Strom to choose that size.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target velmora_bench_cipher >/dev/null

filter=(--benchmark_filter='^BM_(Memcpy|Lookup|Sicher|Einfach|Utf8)')

csv=$(mktemp)
deutsch=$(mktemp)
trap 'rm -f "$csv" "$deutsch"' EXIT
# German prose for the UTF-8 runner beside the made-up text: the fortune cookies of
# fortunes-de, extracted at run time, never copied into the repository.
fortunes=/usr/share/games/fortunes/de
if [ -d "$fortunes" ]; then
    find "$fortunes" -type f ! -name '*.dat' -exec cat {} + | grep -v '^%$' >"$deutsch"
    export VELMORA_BENCH_DEUTSCH=$deutsch
else
    echo "fortunes-de is not installed: no rows for German prose (apt-get install fortunes-de)" >&2
fi
for a in "$@"; do [[ $a == --benchmark_filter=* ]] && filter=(); done

# Medians of five runs of CPU time: the machine may be shared, and neither one slow run nor
# the time spent waiting for a core should decide.
"$build/bench/velmora_bench_cipher" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$csv" --benchmark_out_format=csv "${filter[@]}" "$@"

echo
echo "Speed against memcpy of the same buffer (memcpy time / cipher time) and against one lookup per byte, medians"
awk -F, '
    /^"BM_.*_median"/ {
        name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/^BM_/, "", name)
        n = split(name, teil, "/"); groesse = teil[n] + 0
        art = teil[1]; for (i = 2; i < n; i++) art = art " " teil[i]
        zeit[art, groesse] = $4
        if (!(groesse in gesehen)) { gesehen[groesse] = 1; groessen[++ng] = groesse }
        if (!(art in bekannt)) { bekannt[art] = 1; arten[++na] = art }
    }
    END {
        for (i = 1; i <= ng; i++) {
            g = groessen[i]
            if (!((("Memcpy"), g) in zeit)) continue
            label = g >= 1048576 ? (g / 1048576) " MiB" : (g / 1024) " KiB"
            ziel = g == 67108864 ? 0.5 : g == 1048576 ? 0.3 : 0
            for (j = 1; j <= na; j++) {
                a = arten[j]
                if (a == "Memcpy" || !((a, g) in zeit)) continue
                m = zeit["Memcpy", g] / zeit[a, g]
                l = (("Lookup", g) in zeit) ? sprintf("  %5.2fx lookup", zeit["Lookup", g] / zeit[a, g]) : ""
                urteil = ""
                if (ziel > 0 && (a ~ /^(Sicher|Einfach) /))
                    urteil = sprintf("  target >= %.1fx memcpy %s", ziel, m >= ziel ? "met" : "MISSED")
                # The same characters as Windows-1252 bytes through the secure cipher.
                byte = a; sub(/^Utf8/, "Sicher", byte)
                if (a ~ /^Utf8/ && ((byte, g) in zeit)) {
                    w = zeit[byte, g] / zeit[a, g]
                    urteil = sprintf("  %.2fx the Windows-1252 path, target >= 0.5x %s", w, w >= 0.5 ? "met" : "MISSED")
                }
                printf "%-20s %7s: %5.2fx memcpy%s%s\n", a, label, m, l, urteil
            }
        }
    }' "$csv"
