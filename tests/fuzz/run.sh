#!/bin/bash
# Builds the fuzz targets with clang and runs each for a bounded time on its seed corpus.
#   tests/fuzz/run.sh [seconds per target, default 30] [extra libFuzzer flags...]
set -euo pipefail
cd "$(dirname "$0")/../.."
sekunden=${1:-30}
shift || true
build=build-fuzz
# The file reader's target writes a file per input; memory-backed storage keeps it fast.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
ziele=(fuzz_zerlegetag fuzz_chiffre fuzz_ansi fuzz_lesedatei fuzz_schluesselsuche)
cmake --build "$build" --target "${ziele[@]}"
lauf() { # target: runs it and prints its summary
    local ziel=$1 korpus=tests/fuzz/corpus/${1#fuzz_} arbeit
    arbeit=$(mktemp -d)
    echo "== $ziel: ${sekunden}s"
    # New inputs go to a scratch folder so the committed seed corpus stays small.
    "$build/tests/fuzz/$ziel" -max_total_time="$sekunden" -print_final_stats=1 \
        -artifact_prefix="$build/$ziel-" "$arbeit" "$korpus" "${extra[@]}" 2>&1 |
        grep -E "^(stat::number_of_executed_units|stat::new_units_added)|ERROR|SUMMARY|Done" || true
    rm -rf "$arbeit"
}
extra=("$@")
# One target a core at a time: the same time for each, in a fraction of the wall time.
kerne=$(nproc)
protokolle=$(mktemp -d)
trap 'rm -rf "$protokolle"' EXIT
laufend=0
for ziel in "${ziele[@]}"; do
    if [ "$laufend" -ge "$kerne" ]; then
        wait -n || true
        laufend=$((laufend - 1))
    fi
    lauf "$ziel" >"$protokolle/$ziel" 2>&1 &
    laufend=$((laufend + 1))
done
wait
gescheitert=0
for ziel in "${ziele[@]}"; do
    cat "$protokolle/$ziel"
    if ls "$build/$ziel-"* >/dev/null 2>&1; then
        echo "$ziel found a failing input: $(ls "$build/$ziel-"*)" >&2
        gescheitert=1
    fi
done
[ "$gescheitert" -eq 0 ] || exit 1
echo "fuzzing: all targets clean"
