#!/usr/bin/env bash
# The program's start against a bare Qt Widgets program that shows an empty window: the
# milliseconds from exec to the first window mapped on an X server without a window manager,
# alternating the two, and the ratio of the medians. The program is the one `./build.sh run`
# builds (build-release) unless VELMORA names an executable; runs itself under Xvfb when there
# is no display.
#   bench/start-up.sh [rounds, default 20]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runden=${1:-20}

if [ -z "${DISPLAY:-}" ]; then
    exec bash "$root/tests/e2e/xvfb.sh" bash "$0" "$@"
fi
if [ -z "${VELMORA:-}" ]; then
    "$root/packaging/release-build.sh" "$root/build-release" velmora >/dev/null
    VELMORA="$root/build-release/src/app/velmora"
fi

arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
# shellcheck disable=SC2046 # pkg-config's words are separate flags
c++ -O2 -fPIC -std=c++20 "$root/bench/LeeresQt.cpp" -o "$arbeit/leeres-qt" \
    $(pkg-config --cflags --libs Qt6Widgets)
c++ -O2 -std=c++20 "$root/bench/ErstesFenster.cpp" -o "$arbeit/erstes-fenster" \
    $(pkg-config --cflags --libs x11)

# A first start of each fills the caches (fonts, plugins) that every later one finds warm.
"$arbeit/erstes-fenster" "$VELMORA" >/dev/null
"$arbeit/erstes-fenster" "$arbeit/leeres-qt" >/dev/null
: >"$arbeit/velmora"
: >"$arbeit/leer"
for _ in $(seq 1 "$runden"); do
    "$arbeit/erstes-fenster" "$VELMORA" >>"$arbeit/velmora"
    "$arbeit/erstes-fenster" "$arbeit/leeres-qt" >>"$arbeit/leer"
done
median() { sort -n "$1" | awk '{ w[NR] = $1 } END { printf "%.1f", NR % 2 ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2 }'; }
v=$(median "$arbeit/velmora")
l=$(median "$arbeit/leer")
echo "first window, median of $runden starts: velmora $v ms, bare Qt program $l ms"
echo "ratio $(awk -v v="$v" -v l="$l" 'BEGIN { printf "%.2f", v / l }') (target: at most 1.10; load: $(cut -d' ' -f1-3 /proc/loadavg))"
