#!/bin/bash
# How long a newcomer waits: clones this repository afresh, runs `./build.sh run` under an X
# server of its own and stops the clock when the program's first window maps. No compiler
# cache is used. Prints the wall time, the part of it spent installing packages, the CPU time,
# the load average beside it, and the disk use of the build folder.
#   bench/first-window.sh          packages already installed (run `./build.sh run` once)
#   bench/first-window.sh --fresh  a fresh Debian 12: a minimal system (debootstrap --variant=
#                                  minbase) unpacked anew for each run, as root; `./build.sh run`
#                                  installs every package from the network, nothing cached. The
#                                  minimal system itself is made once and kept in
#                                  ${VELMORA_FRISCH:-/var/tmp/velmora-bookworm.tar}.
set -euo pipefail
quelle=$(cd "$(dirname "$0")/.." && pwd)
frisch=
if [ "${1:-}" = "--fresh" ]; then frisch=1; fi
arbeit=$(mktemp -d)
wurzel=
haengt=()
aufraeumen() {
    local i
    for ((i = ${#haengt[@]} - 1; i >= 0; i--)); do umount -l "${haengt[i]}" 2>/dev/null || true; done
    rm -rf --one-file-system "$arbeit"
}
trap aufraeumen EXIT

if [ -n "$frisch" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "first-window.sh --fresh: needs root (chroot, mounts)" >&2
        exit 1
    fi
    abbild=${VELMORA_FRISCH:-/var/tmp/velmora-bookworm.tar}
    if [ ! -f "$abbild" ]; then
        command -v debootstrap >/dev/null || apt-get install -y --no-install-recommends debootstrap
        echo "Making a minimal Debian 12 once, in $abbild"
        debootstrap --variant=minbase bookworm "$arbeit/abbild" http://deb.debian.org/debian
        tar -C "$arbeit/abbild" -cf "$abbild" .
        rm -rf --one-file-system "$arbeit/abbild"
    fi
    wurzel=$arbeit/wurzel
    mkdir "$wurzel"
    tar -C "$wurzel" -xf "$abbild"
    cp /etc/resolv.conf "$wurzel/etc/resolv.conf"
    # The X server runs outside; its socket is all the program needs of it.
    for pfad in /proc /sys /dev /dev/pts /tmp/.X11-unix; do
        mkdir -p "$wurzel$pfad" "$pfad"
        mount --bind "$pfad" "$wurzel$pfad"
        haengt+=("$wurzel$pfad")
    done
    ziel=$wurzel/root/velmora
else
    ziel=$arbeit/velmora
fi
git clone -q "$quelle" "$ziel"
cd "$ziel"
unset CMAKE_CXX_COMPILER_LAUNCHER
export CCACHE_DISABLE=1

messe() {
    local start ende pakete=
    start=$(date +%s.%N)
    if [ -n "$wurzel" ]; then
        chroot "$wurzel" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
            LANG=C.UTF-8 DISPLAY="$DISPLAY" bash -c 'cd /root/velmora && exec ./build.sh run' \
            >"$arbeit/lauf.log" 2>&1 &
    else
        ./build.sh run >"$arbeit/lauf.log" 2>&1 &
    fi
    local lauf=$!
    until xdotool search --onlyvisible --class velmora >/dev/null 2>&1; do
        if ! kill -0 "$lauf" 2>/dev/null; then
            cat "$arbeit/lauf.log" >&2
            echo "first-window.sh: ./build.sh run ended without a window" >&2
            exit 1
        fi
        # CMake's first line: the packages are in.
        if [ -z "$pakete" ] && grep -q "^-- The CXX compiler" "$arbeit/lauf.log"; then
            pakete=$(date +%s.%N)
        fi
        sleep 0.1
    done
    ende=$(date +%s.%N)
    kill "$lauf" 2>/dev/null || true
    wait "$lauf" 2>/dev/null || true
    echo "first window after $(awk -v a="$start" -v b="$ende" 'BEGIN { printf "%.1f", b - a }') s (load before: $last_load)"
    if [ -n "$pakete" ]; then
        echo "  of which packages: $(awk -v a="$start" -v b="$pakete" 'BEGIN { printf "%.1f", b - a }') s," \
            "configure, build and start: $(awk -v a="$pakete" -v b="$ende" 'BEGIN { printf "%.1f", b - a }') s"
    fi
    # The children's user and system time: the build, and the program until it was stopped.
    # Written to a file, since a pipe would run `times` in a subshell of its own.
    times >"$arbeit/zeiten"
    echo "CPU time of packages, build and start (user, system): $(tail -1 "$arbeit/zeiten")"
}

last_load=$(cut -d' ' -f1-3 /proc/loadavg)
bash "$quelle/tests/e2e/xvfb.sh" bash -c "$(declare -f messe); arbeit=$arbeit wurzel=$wurzel last_load='$last_load' messe"
echo "disk use of build-release: $(du -sh build-release | cut -f1)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
