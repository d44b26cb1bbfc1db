#!/usr/bin/env bash
# Builds the native unit tests (build/native) and the Win32 program and tests
# (build/, with build/Velmor.exe). Used by run.sh and test.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/native" -j"$jobs"
cmake -S "$root" -B "$root/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
      -DVELMOR_NATIVE_DIR="$root/build/native" >/dev/null
cmake --build "$root/build" -j"$jobs"
