#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: native unit
# tests (ASan + UBSan), Win32 tests under Wine and end-to-end tests of the real
# program, all through one CTest run in a private Wine prefix and X display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
cd "$root/build"
# CTest's own fixture starts and stops the test environment; this trap only
# catches an interrupted run.
trap 'for s in testenv testenv-campaigns; do "$root/tests/wineenv.sh" --state "$root/build/$s" stop >/dev/null 2>&1 || true; done' EXIT
ctest --output-on-failure -j"$(nproc 2>/dev/null || echo 2)" "$@"
