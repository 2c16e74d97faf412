#!/usr/bin/env bash
# Times velmora-cli on generated text against cat of the same file (the I/O floor) and, for
# the simple rotation, against tr with the matching character ranges, all in the same run and
# all writing to /dev/null, and prints the ratios; the run into an OUTPUT file adds the
# temporary file, fsync and rename. Usage: bench/cli-bench.sh [rounds]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
runden=${1:-5}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DVELMORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j 2 --target velmora-cli >/dev/null
cli="$build/src/cli/velmora-cli"

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/velmora-cli-bench.XXXXXX")
trap 'rm -rf "$arbeit"' EXIT
ein="$arbeit/ein.txt"
aus="$arbeit/aus.txt"
datei="$arbeit/datei.cry"


drehung=(tr 'A-Za-z0-9' 'D-ZA-Cd-za-c3-90-2')
lauf_cat() { cat "$ein" >/dev/null; }
lauf_tr() { "${drehung[@]}" <"$ein" >/dev/null; }
lauf_sicher() { "$cli" encrypt --key VELMORAKEY --letter C "$ein" >/dev/null; }
lauf_einfach() { "$cli" encrypt --simple "$ein" >/dev/null; }
# Into an OUTPUT file: temporary file, fsync and rename on top of the cipher.
lauf_datei() { "$cli" encrypt --key VELMORAKEY --letter C "$ein" "$datei"; }

# Microseconds per call of wall-clock time and of CPU time (user + system of the processes),
# one batch of $1 calls of $2. On a shared machine the CPU time is the steadier of the two.
stapel() {
    local anzahl=$1 befehl=$2 i TIMEFORMAT='%3R %3U %3S'
    { time for ((i = 0; i < anzahl; i++)); do "$befehl"; done; } 2>"$arbeit/zeit"
    awk -v n="$anzahl" '{ printf "%d %d\n", $1 * 1e6 / n, ($2 + $3) * 1e6 / n }' "$arbeit/zeit"
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

werkzeuge=(cat tr sicher einfach datei)
echo "velmora-cli $(git -C "$root" rev-parse --short HEAD 2>/dev/null || true), $runden rounds, median per call"
for groesse in 32768 1048576 67108864; do
    # Letters, digits and line breaks, as base64 of random bytes.
    head -c $((groesse * 3 / 4 + 100)) /dev/urandom | base64 -w 76 >"$ein"
    truncate -s "$groesse" "$ein"
    case $groesse in
    32768) anzahl=200 name="32 KiB" ;;
    1048576) anzahl=20 name="1 MiB" ;;
    *) anzahl=4 name="64 MiB" ;;
    esac

    # The rotation must be the same one tr does, or the comparison says nothing.
    "$cli" encrypt --simple "$ein" >"$arbeit/einfach" && "${drehung[@]}" <"$ein" >"$aus"
    cmp -s "$aus" "$arbeit/einfach" || { echo "velmora-cli --simple and tr differ" >&2; exit 1; }
    "$cli" encrypt --key VELMORAKEY --letter C "$ein" >"$aus"
    "$cli" decrypt --key VELMORAKEY --letter C "$aus" | cmp -s - "$ein" ||
        { echo "secure round trip failed" >&2; exit 1; }

    declare -A wand=() cpu=()
    for ((r = 0; r < runden; r++)); do
        for w in "${werkzeuge[@]}"; do
            read -r x y < <(stapel "$anzahl" "lauf_$w")
            wand[$w]+="$x " cpu[$w]+="$y "
        done
    done
    for art in wall CPU; do
        declare -A m=()
        for w in "${werkzeuge[@]}"; do
            # shellcheck disable=SC2086
            if [ $art = wall ]; then m[$w]=$(median ${wand[$w]}); else m[$w]=$(median ${cpu[$w]}); fi
        done
        awk -v n="$name" -v art="$art" -v cat="${m[cat]}" -v tr="${m[tr]}" -v s="${m[sicher]}" \
            -v e="${m[einfach]}" -v d="${m[datei]}" 'BEGIN {
            printf "%-6s %-4s  cat %7.2f ms  tr %7.2f ms  secure %7.2f ms  simple %7.2f ms  secure into OUTPUT file %7.2f ms\n",
                   n, art, cat / 1000, tr / 1000, s / 1000, e / 1000, d / 1000
            printf "%-6s %-4s  secure/cat %.2f  simple/cat %.2f  simple/tr %.2f  secure/tr %.2f  OUTPUT file/cat %.2f\n",
                   n, art, s / cat, e / cat, e / tr, s / tr, d / cat
            if (n == "64 MiB") {
                printf "target at 64 MiB (%s time): secure <= 1.3x cat %s (%.2f); simple <= 0.4x tr %s (%.2f)\n",
                       art, s / cat <= 1.3 ? "met" : "MISSED", s / cat, e / tr <= 0.4 ? "met" : "MISSED", e / tr
            }
        }'
        unset m
    done
    unset wand cpu
done

# The UTF-8 runner against the byte path on the same characters: German prose (the fortune
# cookies of fortunes-de, extracted at run time) as Windows-1252 and as UTF-8, 64 MiB of
# characters each.
fortunes=/usr/share/games/fortunes/de
if [ ! -d "$fortunes" ]; then
    echo "fortunes-de is not installed: no UTF-8 rows (apt-get install fortunes-de)" >&2
    exit 0
fi
find "$fortunes" -type f ! -name '*.dat' -exec cat {} + | grep -v '^%$' |
    iconv -f utf-8 -t windows-1252//TRANSLIT -c >"$arbeit/prosa"
: >"$arbeit/ansi"
while [ "$(stat -c %s "$arbeit/ansi")" -lt 67108864 ]; do cat "$arbeit/prosa" >>"$arbeit/ansi"; done
truncate -s 67108864 "$arbeit/ansi"
iconv -f windows-1252 -t utf-8 "$arbeit/ansi" >"$arbeit/utf8"
lauf_ansi() { "$cli" encrypt --key VELMORAKEY --letter C "$arbeit/ansi" >/dev/null; }
lauf_utf8() { "$cli" encrypt --encoding utf-8 --key VELMORAKEY --letter C "$arbeit/utf8" >/dev/null; }
# The same characters must come out, or the comparison says nothing.
"$cli" encrypt --key VELMORAKEY --letter C "$arbeit/ansi" >"$aus"
"$cli" encrypt --encoding utf-8 --key VELMORAKEY --letter C "$arbeit/utf8" |
    iconv -f utf-8 -t windows-1252 | cmp -s - "$aus" ||
    { echo "the UTF-8 and the Windows-1252 path give other characters" >&2; exit 1; }
declare -A wand=() cpu=()
for ((r = 0; r < runden; r++)); do
    for w in ansi utf8; do
        read -r x y < <(stapel 4 "lauf_$w")
        wand[$w]+="$x " cpu[$w]+="$y "
    done
done
for art in wall CPU; do
    # shellcheck disable=SC2086
    if [ $art = wall ]; then a=$(median ${wand[ansi]}) u=$(median ${wand[utf8]}); else
        a=$(median ${cpu[ansi]}) u=$(median ${cpu[utf8]}); fi
    awk -v art="$art" -v a="$a" -v u="$u" -v b="$(stat -c %s "$arbeit/utf8")" 'BEGIN {
        printf "German prose, 64 Mi characters (UTF-8 %.1f MiB), %s: Windows-1252 %7.2f ms  UTF-8 %7.2f ms\n",
               b / 1048576, art, a / 1000, u / 1000
        printf "target (%s time): UTF-8 at >= 0.5x the speed of Windows-1252 %s (%.2fx)\n",
               art, (a / u >= 0.5) ? "met" : "MISSED", a / u
    }'
done
