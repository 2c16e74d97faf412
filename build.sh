#!/bin/bash
# Sets up a Debian 12 machine for Velmora, builds it, and starts it or runs every test.
#   ./build.sh run    install what is missing, build, start the program
#   ./build.sh test   install what is missing, build, run all tests (also under ASan/UBSan)
set -euo pipefail
cd "$(dirname "$0")"

PAKETE=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libqt6svg6 qt6-translations-l10n
    libgl-dev fonts-liberation fonts-symbola
    libgtest-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils xclip
    poppler-utils imagemagick desktop-file-utils
    cups-daemon cups-client
    clang libclang-rt-14-dev
)

als_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

installiere() {
    local fehlend=()
    for p in "${PAKETE[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            fehlend+=("$p")
        fi
    done
    if [ ${#fehlend[@]} -gt 0 ]; then
        echo "Installing: ${fehlend[*]}"
        als_root apt-get update -qq
        als_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${fehlend[@]}"
    fi
}

baue() { # dir, cmake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir"
}

case "${1:-}" in
run)
    installiere
    baue build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "velmora: Keine grafische Anzeige gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)." >&2
        exit 1
    fi
    exec ./build/src/app/velmora
    ;;
test)
    installiere
    # A real printing system, for the test of a printer that goes away while the program runs.
    if [ "$(id -u)" -eq 0 ] && ! pgrep -x cupsd >/dev/null; then cupsd || true; fi
    baue build -DCMAKE_BUILD_TYPE=Debug
    (cd build && ctest --output-on-failure -j2 --timeout 600)
    baue build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF
    (cd build-asan &&
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
        LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure -j2 --timeout 900)
    # Each fuzz target for a bounded time, so a regression in the parsers is caught.
    tests/fuzz/run.sh "${VELMORA_FUZZ_SEKUNDEN:-30}"
    ;;
*)
    echo "Usage: $0 run|test" >&2
    exit 2
    ;;
esac
