#!/bin/bash
# Configures and builds a Release tree as the Debian package and `./build.sh run` use it: no
# tests or benchmarks, Debian's hardening flags, and a unity build (a few large compilation units
# instead of one per file), which makes a first build about twice as fast.
#   packaging/release-build.sh FOLDER [TARGET...]
# VELMORA_BEFEHLSSAETZE=dieser builds the vector kernels for this machine's instruction set alone
# (`./build.sh run`); the default, alle, for every one, as a package needs them.
set -euo pipefail
ordner=$(realpath -m "$1")
shift
cd "$(dirname "$0")/.."
# Debug information would only be stripped from the package again.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cmake -S . -B "$ordner" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON \
    -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF \
    -DVELMORA_BEFEHLSSAETZE="${VELMORA_BEFEHLSSAETZE:-alle}" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$ordner" ${1:+--target "$@"}
