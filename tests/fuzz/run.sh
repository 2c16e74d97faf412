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
for ziel in "${ziele[@]}"; do
    korpus=tests/fuzz/corpus/${ziel#fuzz_}
    arbeit=$(mktemp -d)
    echo "== $ziel: ${sekunden}s"
    # New inputs go to a scratch folder so the committed seed corpus stays small.
    "$build/tests/fuzz/$ziel" -max_total_time="$sekunden" -print_final_stats=1 \
        -artifact_prefix="$build/$ziel-" "$arbeit" "$korpus" "$@" 2>&1 |
        grep -E "^(stat::number_of_executed_units|stat::new_units_added)|ERROR|SUMMARY|Done" || true
    rm -rf "$arbeit"
    if ls "$build/$ziel-"* >/dev/null 2>&1; then
        echo "$ziel found a failing input: $(ls "$build/$ziel-"*)" >&2
        exit 1
    fi
done
echo "fuzzing: all targets clean"
