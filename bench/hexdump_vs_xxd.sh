#!/usr/bin/env bash
# Velmor's hexdump export against xxd on the same file, both timed alike as
# whole runs of a process (start, read the file, format, write the text, end),
# in the same run, the order rotating round by round:
#   - Velmor:  Velmor.exe /hexdump OUT IN under Wine (the program's own export
#              code; no window: the file is read whole into a byte store and
#              its text at 16 bytes per line written through the export's
#              temporary file, which then replaces OUT);
#   - xxd:     xxd IN > OUT, natively;
#   - floor:   bench_write_text.exe TEXT OUT under Wine: a KERNEL32-only program
#              that starts, maps Velmor's finished text (in the page cache) and
#              writes it (the plain write of the same text; it also prints the
#              write alone);
#   - cat:     cat TEXT > OUT, natively (the same plain write without Wine).
# min / median / max of each and the ratios of the medians are printed. Every
# run writes into a folder in memory (/dev/shm when there is one, else
# build/), so that none waits for the disk's write-back; the input and the
# text are in the page cache after the first round (a warm-up round is not
# counted).
#
#   bash bench/hexdump_vs_xxd.sh [MiB, default 256] [rounds, default 5]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mib=${1:-256}
rounds=${2:-5}
velmor_exe="$root/build/Velmor.exe"
floor_exe="$root/build/bench/bench_write_text.exe"
[ -x "$velmor_exe" ] && [ -x "$floor_exe" ] || bash "$root/scripts/build.sh" >/dev/null
base="$root/build"
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/velmor-hexdump-bench.XXXXXX")
state="$root/build/hexdumpenv"
cleanup() {
    "$root/tests/wineenv.sh" --state "$state" stop >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
"$root/tests/wineenv.sh" --state "$state" start >/dev/null
# shellcheck disable=SC1091
. "$state/env"
head -c $((mib << 20)) /dev/urandom > "$work/input.bin"
winpath() { echo "Z:${1//\//\\}"; }
in_w=$(winpath "$work/input.bin") velmor_w=$(winpath "$work/velmor.txt")
text_w=$(winpath "$work/text.txt") floor_w=$(winpath "$work/floor.txt")

clock() { date +%s.%N; }
run_velmor() { wine "$velmor_exe" /hexdump "$velmor_w" "$in_w" >/dev/null 2>&1; }
run_xxd() { xxd "$work/input.bin" > "$work/xxd.txt"; }
run_floor() { wine "$floor_exe" "$text_w" "$floor_w" | tr -d '\r' | sed -n 's/^write seconds //p' > "$work/write"; }
run_cat() { cat "$work/text.txt" > "$work/cat.txt"; }
sides=(velmor xxd floor cat)
declare -A times=()
run_velmor && cp "$work/velmor.txt" "$work/text.txt"  # warm-up round; the floor's text
for s in "${sides[@]}"; do "run_$s"; done
writes=()
for ((i = 0; i < rounds; i++)); do
    for ((k = 0; k < ${#sides[@]}; k++)); do
        s=${sides[$(((k + i) % ${#sides[@]}))]}
        rm -f "$work/$s.txt"
        t0=$(clock)
        "run_$s" || { echo "$s failed" >&2; exit 1; }
        t1=$(clock)
        times[$s]+="$(echo "$t1 - $t0" | bc -l) "
        [ "$s" = floor ] && writes+=("$(cat "$work/write")")
    done
done
cmp -s "$work/velmor.txt" "$work/text.txt" || { echo "the export's text changed between runs" >&2; exit 1; }
echo "input $mib MiB; velmor text $(stat -c %s "$work/velmor.txt") bytes, xxd text $(stat -c %s "$work/xxd.txt") bytes; $rounds rounds; load: $(uptime | sed 's/.*load/load/')"
stats() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {printf "%.3f / %.3f / %.3f s", v[1], v[int((NR+1)/2)], v[NR]}'; }
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
# shellcheck disable=SC2086
{
echo "Velmor.exe /hexdump, whole run (min / median / max): $(stats ${times[velmor]})"
echo "xxd, whole run                  (min / median / max): $(stats ${times[xxd]})"
echo "floor: write the text (Wine)    (min / median / max): $(stats ${times[floor]}), the write alone $(stats "${writes[@]}")"
echo "cat of the text (native)        (min / median / max): $(stats ${times[cat]})"
vm=$(median ${times[velmor]}); xm=$(median ${times[xxd]}); fm=$(median ${times[floor]}); cm=$(median ${times[cat]})
}
printf 'ratios of the medians: velmor / floor %.2f, velmor / xxd %.2f, xxd / cat %.2f\n' \
    "$(echo "$vm / $fm" | bc -l)" "$(echo "$vm / $xm" | bc -l)" "$(echo "$xm / $cm" | bc -l)"
