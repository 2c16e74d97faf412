#!/usr/bin/env bash
# The editor at its size limit, for each shape a text can take there (one line of words,
# one word, short lines):
#  1. the editor benchmark (offscreen): wall and CPU time of one key press, one encryption,
#     and an undo with its redo;
#  2. the real program under Xvfb: CPU of the idle program over 10 s while the cursor
#     blinks (target <= 1 % of a core), and the CPU one key press costs, from 20 keys typed
#     with pauses (target <= 50 ms). CPU comes from /proc, so that other load on the
#     machine does not count.
# Builds in Release unless VELMORA and EDITOR_BENCH name the executables.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dauer=${DAUER:-10}

if [ -z "${VELMORA:-}" ] || [ -z "${EDITOR_BENCH:-}" ]; then
    build="$root/build-bench-editor"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j 2 --target velmora velmora_bench_editor >/dev/null
    export VELMORA="$build/src/app/velmora"
    export EDITOR_BENCH="$build/bench/velmora_bench_editor"
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

echo "== Editor benchmark: one key press, one encryption, undo and redo (0: one line of" \
    "words, 1: one word, 2: short lines)"
"$EDITOR_BENCH" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
echo

source "$root/tests/e2e/lib.sh"
starte_velmora

# utime + stime of all the program's threads, in clock ticks.
cpu_ticks() { sed 's/^.*) //' "/proc/$VELMORA_PID/stat" | awk '{ print $12 + $13 }'; }
hz=$(getconf CLK_TCK)

# text FORM BYTES: a text of that many bytes as saved (a line break counts two).
text() {
    python3 - "$1" "$2" <<'PY'
import sys
form, n = sys.argv[1], int(sys.argv[2])
stueck = {"worte": "Der Schluessel oeffnet jede Tuer. ", "wort": "Schluesseltuer",
          "zeilen": "Der Schluessel oeffnet jede Tuer.\r\n"}[form]
text = (stueck * (n // len(stueck) + 1))[:n]
if text.endswith("\r"):
    text = text[:-1] + "x"
sys.stdout.write(text)
PY
}

# The text replaces the editor's by pasting; the editor's bytes are read back to be sure.
lade() {
    text "$1" "$2" | xclip -selection clipboard
    klicke_in_editor
    taste ctrl+a shift+Insert
    sleep 1
    local gelesen
    gelesen=$(editor_text | wc -c)
    klicke_in_editor
    taste ctrl+End
    echo "$gelesen"
}

echo "== The program under Xvfb with a text one byte short of the limit"
printf '%-10s %12s %14s %16s\n' "text" "bytes" "idle CPU" "CPU per key"
for form in worte wort zeilen; do
    # One byte short of the limit, so that every key typed is taken.
    gelesen=$(lade "$form" 32766)
    sleep 2
    vorher=$(cpu_ticks)
    sleep "$dauer"
    nachher=$(cpu_ticks)
    leer=$(awk -v t="$((nachher - vorher))" -v hz="$hz" -v s="$dauer" \
        'BEGIN { printf "%.2f %%", 100 * t / hz / s }')

    vorher=$(cpu_ticks)
    for _ in $(seq 1 10); do
        xdotool key x
        sleep 0.3
        xdotool key BackSpace
        sleep 0.3
    done
    nachher=$(cpu_ticks)
    # Less the idle share of the same 6 s, so that only the keys' own work counts.
    taste_ms=$(awk -v t="$((nachher - vorher))" -v hz="$hz" -v leer="${leer% %}" \
        'BEGIN { printf "%.1f ms", (1000 * t / hz - leer / 100 * 6000) / 20 }')
    # Editor text read back with LF breaks: short lines count one byte less per break.
    printf '%-10s %12s %14s %16s\n' "$form" "$gelesen" "$leer" "$taste_ms"
done
echo "targets: idle <= 1 % of a core, a key <= 50 ms"
