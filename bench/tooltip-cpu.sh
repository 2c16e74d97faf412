#!/usr/bin/env bash
# CPU time of the running program over 10 s while a tooltip shows (the 5 ms poll), and for
# comparison while none shows (the 1000 ms poll), as a percentage of one core. Builds the
# program in Release unless VELMORA names an executable; runs itself under xvfb-run when
# there is no display.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dauer=${DAUER:-10}

if [ -z "${VELMORA:-}" ]; then
    build="$root/build-bench-tooltip"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=ON >/dev/null
    cmake --build "$build" -j 2 --target velmora >/dev/null
    export VELMORA="$build/src/app/velmora"
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

source "$root/tests/e2e/lib.sh"
starte_velmora

# utime + stime of all the program's threads, in clock ticks.
cpu_ticks() { sed 's/^.*) //' "/proc/$VELMORA_PID/stat" | awk '{ print $12 + $13 }'; }

messe() { # prints the share of one core over $dauer seconds
    local vorher nachher
    vorher=$(cpu_ticks)
    sleep "$dauer"
    nachher=$(cpu_ticks)
    awk -v t="$(( nachher - vorher ))" -v hz="$(getconf CLK_TCK)" -v s="$dauer" \
        'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

anzahl_fenster() { fenster_von_velmora | wc -l; }
ohne_tipp=$(anzahl_fenster)

# cmdNew: 6,5 px into the client area below the menu bar, 33 px square.
xdotool mousemove --window "$HAUPT" 22 45
for _ in $(seq 1 50); do
    [ "$(anzahl_fenster)" -gt "$ohne_tipp" ] && break
    sleep 0.1
done
[ "$(anzahl_fenster)" -gt "$ohne_tipp" ] || fehler "no tooltip appeared over cmdNew"
mit=$(messe)
[ "$(anzahl_fenster)" -gt "$ohne_tipp" ] || fehler "the tooltip went away while measuring"

# Bare window surface, right of the key frame: the tooltip hides, the poll slows down.
xdotool mousemove --window "$HAUPT" 500 330
for _ in $(seq 1 30); do
    [ "$(anzahl_fenster)" -eq "$ohne_tipp" ] && break
    sleep 0.1
done
[ "$(anzahl_fenster)" -eq "$ohne_tipp" ] || fehler "the tooltip did not hide"
ohne=$(messe)

echo "CPU of velmora over ${dauer} s, share of one core:"
echo "  tooltip shown (5 ms poll):   ${mit} %  (target <= 1 %)"
echo "  no tooltip (1000 ms poll):   ${ohne} %"
