#!/usr/bin/env bash
# Runs one fuzz target: run.sh BINARY [libFuzzer options...]
#
# The test run gives each target a bounded run from a fixed seed, starting
# from the kept inputs in tests/fuzz/corpus/<target>/ (inputs that once found
# a fault stay there as regression cases). FUZZ_RUNS, FUZZ_SECONDS and
# FUZZ_SEED change the bounds; a longer run is, for example,
#   FUZZ_RUNS=-1 FUZZ_SECONDS=600 FUZZ_SEED=0 bash tests/fuzz/run.sh build/native/fuzz/fuzz_bytetext_decode
set -euo pipefail
bin=$1
shift
name=$(basename "$bin")
here=$(cd "$(dirname "$0")" && pwd)
work=$(dirname "$bin")/work/$name
rm -rf "$work/corpus"
mkdir -p "$work/corpus" "$work/artifacts"
seeds=()
[ -d "$here/corpus/$name" ] && seeds+=("$here/corpus/$name")
exec "$bin" -runs="${FUZZ_RUNS:-150000}" -max_total_time="${FUZZ_SECONDS:-5}" -seed="${FUZZ_SEED:-1}" \
  -max_len=4096 -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$@" "$work/corpus" "${seeds[@]}"
