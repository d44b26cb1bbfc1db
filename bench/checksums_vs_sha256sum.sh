#!/usr/bin/env bash
# SHA-256 of Checksums under Wine against sha256sum on the same file, in the
# same run: rounds alternate between `wine bench_checksums.exe --once FILE`
# and `sha256sum FILE`, both timed by the shell as whole processes (the Wine
# side includes starting the program under the running wineserver), and the
# program also reports its own time (opening, reading and hashing the file
# in 1 MiB chunks through CNG). The file lies in memory (/dev/shm when there
# is one) and both read it from there. Then the program's breakdown: the
# bare ReadFile loop, SHA-256 and all five checksums in one pass, and each
# checksum alone over bytes in memory.
#
#   bash bench/checksums_vs_sha256sum.sh [MiB, default 1024] [rounds, default 5]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mib=${1:-1024}
rounds=${2:-5}
exe="$root/build/bench/bench_checksums.exe"
[ -x "$exe" ] || { echo "build first: $exe is missing" >&2; exit 2; }
base="$root/build"
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/velmor-checksums-bench.XXXXXX")
state="$root/build/benchenv"
cleanup() {
    "$root/tests/wineenv.sh" --state "$state" stop >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
"$root/tests/wineenv.sh" --state "$state" start >/dev/null
head -c $((mib << 20)) /dev/urandom > "$work/input.bin"
winfile="Z:${work//\//\\}\\input.bin"
run() { "$root/tests/wineenv.sh" --state "$state" run wine "$exe" "$@" | tr -d '\r'; }
run --once "$winfile" >/dev/null  # the first start of the program fills Wine's caches

wine_whole=() wine_inside=() native=()
for ((i = 0; i < rounds; i++)); do
    t0=$(date +%s.%N)
    out=$(run --once "$winfile")
    t1=$(date +%s.%N)
    wine_whole+=("$(echo "$t1 - $t0" | bc -l)")
    wine_inside+=("$(echo "$out" | sed -n 's/^sha256 seconds //p')")
    velmor_digest=$(echo "$out" | sed -n 's/^sha256 \([0-9a-f]*\)$/\1/p')
    t0=$(date +%s.%N)
    native_digest=$(sha256sum "$work/input.bin" | cut -d' ' -f1)
    t1=$(date +%s.%N)
    native+=("$(echo "$t1 - $t0" | bc -l)")
    [ "$velmor_digest" = "$native_digest" ] || { echo "digests differ: $velmor_digest $native_digest" >&2; exit 1; }
done
stats() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {printf "%.3f / %.3f / %.3f s", v[1], v[int((NR+1)/2)], v[NR]}'; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
echo "SHA-256 of $mib MiB, $rounds rounds, digests equal"
echo "wine bench_checksums.exe --once, whole process (min / median / max): $(stats "${wine_whole[@]}")"
echo "  its own time: open, read, hash          (min / median / max): $(stats "${wine_inside[@]}")"
echo "sha256sum, whole process                  (min / median / max): $(stats "${native[@]}")"
nm=$(median "${native[@]}"); ww=$(median "${wine_whole[@]}"); wi=$(median "${wine_inside[@]}")
printf 'speed against sha256sum (medians): whole process %.2f x, reading and hashing alone %.2f x\n' \
    "$(echo "$nm / $ww" | bc -l)" "$(echo "$nm / $wi" | bc -l)"
run "$winfile" 3
