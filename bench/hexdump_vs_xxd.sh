#!/usr/bin/env bash
# Velmor's hexdump export against xxd on the same file, in the same run:
# rounds alternate between the two, each writing its text of a 256 MiB file
# into the same folder, and min / median / max of both and the ratio of the
# medians are printed. Velmor's side is timed inside the program (the export
# alone: formatting, writing through the temporary file, replacing the
# target), xxd's by the shell (xxd reads the file from the page cache).
#
# Both write into a folder in memory (/dev/shm when there is one, else
# build/), so that neither waits for the disk's write-back.
#
#   bash bench/hexdump_vs_xxd.sh [MiB, default 256] [rounds, default 5]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mib=${1:-256}
rounds=${2:-5}
exe="$root/build/bench/bench_values.exe"
[ -x "$exe" ] || bash "$root/scripts/build.sh" >/dev/null
base="$root/build"
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/velmor-hexdump-bench.XXXXXX")
state="$root/build/benchenv"
cleanup() {
    "$root/tests/wineenv.sh" --state "$state" stop >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
"$root/tests/wineenv.sh" --state "$state" start >/dev/null
head -c $((mib << 20)) /dev/urandom > "$work/input.bin"
winpath() { echo "Z:${1//\//\\}"; }

velmor=() xxdtimes=()
for ((i = 0; i < rounds; i++)); do
    line=$("$root/tests/wineenv.sh" --state "$state" run wine "$exe" hexdump "$(winpath "$work/input.bin")" \
        "$(winpath "$work/velmor.txt")" 1 | tr -d '\r' | grep '^export seconds')
    velmor+=("${line#export seconds }")
    t0=$(date +%s.%N)
    xxd "$work/input.bin" > "$work/xxd.txt"
    t1=$(date +%s.%N)
    xxdtimes+=("$(echo "$t1 - $t0" | bc -l)")
done
# Sizes and one more run of the program for its breakdown.
"$root/tests/wineenv.sh" --state "$state" run wine "$exe" hexdump "$(winpath "$work/input.bin")" \
    "$(winpath "$work/velmor.txt")" 0 | tr -d '\r' | grep '^text'
echo "input $mib MiB; velmor text $(stat -c %s "$work/velmor.txt") bytes, xxd text $(stat -c %s "$work/xxd.txt") bytes"
stats() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {printf "%.3f / %.3f / %.3f s", v[1], v[int((NR+1)/2)], v[NR]}'; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
echo "velmor export  (min / median / max): $(stats "${velmor[@]}")"
echo "xxd            (min / median / max): $(stats "${xxdtimes[@]}")"
vm=$(median "${velmor[@]}"); xm=$(median "${xxdtimes[@]}")
printf 'speed ratio velmor / xxd (medians): %.1f x; input MB/s: velmor %.0f, xxd %.0f\n' \
    "$(echo "$xm / $vm" | bc -l)" "$(echo "$mib * 1.048576 / $vm" | bc -l)" "$(echo "$mib * 1.048576 / $xm" | bc -l)"
