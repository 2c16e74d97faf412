#!/bin/bash
# How long a newcomer waits: clones this repository afresh, runs `./build.sh run` under an X
# server of its own and stops the clock when the program's first window maps. The packages
# must be installed already (run `./build.sh run` once); no compiler cache is used. Prints the
# wall time, the CPU time of the build, the load average beside it, and the disk use of the
# build folder.
#   bench/first-window.sh
set -euo pipefail
quelle=$(cd "$(dirname "$0")/.." && pwd)
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
git clone -q "$quelle" "$arbeit/velmora"
cd "$arbeit/velmora"
unset CMAKE_CXX_COMPILER_LAUNCHER
export CCACHE_DISABLE=1

messe() {
    local start ende
    start=$(date +%s.%N)
    ./build.sh run >"$arbeit/lauf.log" 2>&1 &
    local lauf=$!
    until xdotool search --onlyvisible --class velmora >/dev/null 2>&1; do
        if ! kill -0 "$lauf" 2>/dev/null; then
            cat "$arbeit/lauf.log" >&2
            echo "first-window.sh: ./build.sh run ended without a window" >&2
            exit 1
        fi
        sleep 0.1
    done
    ende=$(date +%s.%N)
    kill "$lauf" 2>/dev/null || true
    wait "$lauf" 2>/dev/null || true
    echo "first window after $(awk -v a="$start" -v b="$ende" 'BEGIN { printf "%.1f", b - a }') s (load before: $last_load)"
    # The children's user and system time: the build, and the program until it was stopped.
    # Written to a file, since a pipe would run `times` in a subshell of its own.
    times >"$arbeit/zeiten"
    echo "CPU time of build and start (user, system): $(tail -1 "$arbeit/zeiten")"
}

last_load=$(cut -d' ' -f1-3 /proc/loadavg)
bash "$quelle/tests/e2e/xvfb.sh" bash -c "$(declare -f messe); arbeit=$arbeit last_load='$last_load' messe"
echo "disk use of build-release: $(du -sh build-release | cut -f1)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
