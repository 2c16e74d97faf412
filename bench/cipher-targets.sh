#!/usr/bin/env bash
# The ciphers' speed targets in one run: in process against memcpy of the same buffer (1 MiB
# and 64 MiB) and the UTF-8 runner against the byte path on the same characters, and
# velmora-cli as a whole process against cat and tr (64 MiB to /dev/null).
#   bench/cipher-targets.sh [rounds of the process comparison, default 5]
set -euo pipefail

hier=$(cd "$(dirname "$0")" && pwd)
innen=$(mktemp)
aussen=$(mktemp)
trap 'rm -f "$innen" "$aussen"' EXIT

echo "== In process (bench/run-cipher-bench.sh)"
"$hier/run-cipher-bench.sh" '--benchmark_filter=^BM_(Memcpy|Sicher|Einfach|Utf8|SicherDeutsch|Utf8Deutsch|SicherDeutschAvx2|Utf8DeutschAvx2)/(.*/)?(1048576|67108864)$' |
    tee "$innen"
echo
echo "== Whole process (bench/cli-bench.sh)"
"$hier/cli-bench.sh" "${1:-5}" | tee "$aussen"

echo
echo "== Targets"
grep -h "target" "$innen" "$aussen"
