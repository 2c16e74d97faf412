#!/bin/bash
# Sets up a Debian 12 machine for Velmora, builds it, and starts it, packages it or runs every test.
#   ./build.sh run    install what building and running needs, build the program, start it
#   ./build.sh deb    the same, then build velmora_<version>_amd64.deb and check it with lintian
#   ./build.sh test   install everything the tests need, build, run all tests (also under ASan/UBSan)
# `run` and `deb` share the Release folder build-release; `test` uses build, build-asan and
# build-fuzz, so neither makes the other rebuild.
set -euo pipefail
cd "$(dirname "$0")"

# Building and running the program: compiler, CMake, Ninja, Highway's headers (the cipher's
# vector kernels), Qt with its SVG plugins (every icon is SVG), its Wayland plugin and German
# translations, and the fonts: Liberation and the URW script face stand for the design's
# Windows fonts, Symbola draws the editor's stand-ins for a lone CR or LF.
# OpenPGP files go through GpgME (libgpgme-dev; libgpgmepp-dev brings neither its headers nor
# its library link) to gpg and gpg-agent; the passphrase is asked in Velmora's own dialog
# (loopback), so no graphical pinentry is needed.
PAKETE_LAUF=(
    build-essential cmake ninja-build pkg-config libhwy-dev libgpgme-dev
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-wayland qt6-translations-l10n
    fonts-liberation fonts-urw-base35 fonts-symbola
    gnupg gpg-agent
)
# Building the package (dpkg-shlibdeps, file) and checking it.
PAKETE_DEB=(dpkg-dev file lintian)
# Everything the tests use (acl: setfacl and getfacl, for a saved file's ACL; dosfstools and
# fusefat: a FAT image mounted through FUSE, where saving must work as on a USB stick;
# strace: the end-to-end OpenPGP test traces every write for plaintext; lld links the test
# programs faster than ld.bfd).
PAKETE_TEST=(
    pkg-config
    libgtest-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils xclip libx11-dev
    qt6-wayland weston openbox wmctrl
    adwaita-qt6 qt6ct
    at-spi2-core python3-pyatspi dbus-daemon dbus-bin dbus-session-bus-common
    poppler-utils imagemagick desktop-file-utils
    cups-daemon cups-client
    clang libclang-rt-14-dev lld
    appstream groff-base man-db
    wngerman wamerican
    acl
    dosfstools fusefat
    strace
)

als_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

installiere() { # packages...
    local fehlend=() vorhanden
    # One dpkg-query for all: one per package cost seconds on a busy machine.
    # dpkg-query fails for a package it has never heard of, as on a fresh machine.
    vorhanden=" $({ dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null || true; } |
        awk '/ install ok installed$/ { printf "%s ", $1 }')"
    for p in "$@"; do
        if [[ "$vorhanden" != *" $p "* ]]; then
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
    installiere "${PAKETE_LAUF[@]}"
    # The program runs here only: its vector kernels for this machine's instruction set alone.
    VELMORA_BEFEHLSSAETZE=dieser packaging/release-build.sh build-release velmora
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "velmora: Keine grafische Anzeige gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)." >&2
        exit 1
    fi
    exec ./build-release/src/app/velmora
    ;;
deb)
    installiere "${PAKETE_LAUF[@]}" "${PAKETE_DEB[@]}"
    packaging/release-build.sh build-release
    rm -f build-release/velmora_*.deb
    (cd build-release && cpack)
    paket=$(ls build-release/velmora_*_amd64.deb)
    lintian --fail-on error,warning "$paket"
    echo "Paket: $paket"
    ;;
test)
    installiere "${PAKETE_LAUF[@]}" "${PAKETE_DEB[@]}" "${PAKETE_TEST[@]}"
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
    echo "Usage: $0 run|deb|test" >&2
    exit 2
    ;;
esac
