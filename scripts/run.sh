#!/usr/bin/env bash
# Builds Velmor and starts it, with an optional file to open.
#   scripts/run.sh [--screenshot FILE.png] [FILE]
# With $DISPLAY set, Velmor runs on that display with your normal Wine set-up.
# Without one, it runs on a private virtual display (Xvfb) in a private Wine
# prefix under build/run-env; --screenshot then saves a picture of the screen
# a few seconds after start and closes the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shot=""
if [ "${1:-}" = "--screenshot" ]; then shot=$(realpath -m "$2"); shift 2; fi
file=${1:-}

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" >/dev/null

winpath() { [ -z "$1" ] && return 0; WINEDEBUG=-all winepath -w "$(realpath -m "$1")" 2>/dev/null; }

if [ -n "${DISPLAY:-}" ] && [ -z "$shot" ]; then
  args=()
  [ -n "$file" ] && args+=("$(winpath "$file")")
  exec wine "$root/build/Velmor.exe" "${args[@]}"
fi

env_dir="$root/build/run-env"
if [ -n "${DISPLAY:-}" ]; then
  echo "Velmor: taking a screenshot on a private virtual display"
else
  echo "Velmor: no DISPLAY set, starting a private virtual display (Xvfb)"
fi
"$root/tests/wineenv.sh" --state "$env_dir" start --keep >/dev/null
# No window manager runs on the private display: with Wine's default of
# managed windows every progress dialog would stall about 2 s. A kept prefix
# from an older run may lack the setting, so it is set on every start.
"$root/tests/wineenv.sh" --state "$env_dir" run wine reg add 'HKCU\Software\Wine\X11 Driver' \
  /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true
trap '"$root/tests/wineenv.sh" --state "$env_dir" stop >/dev/null' EXIT
args=()
if [ -n "$file" ]; then
  args+=("$("$root/tests/wineenv.sh" --state "$env_dir" run winepath -w "$(realpath -m "$file")")")
fi
"$root/tests/wineenv.sh" --state "$env_dir" run wine "$root/build/Velmor.exe" "${args[@]}" &
pid=$!
if [ -n "$shot" ]; then
  # The first start in a fresh prefix shows the first-run notice: confirm it,
  # give the frame time to paint, then save the screen.
  sleep 3
  notice=$("$root/tests/wineenv.sh" --state "$env_dir" run xdotool search --name '^Information$' 2>/dev/null | tail -n 1 || true)
  if [ -n "$notice" ]; then
    "$root/tests/wineenv.sh" --state "$env_dir" run xdotool windowfocus --sync "$notice" key Return || true
    sleep 2
  fi
  "$root/tests/wineenv.sh" --state "$env_dir" run import -window root "$shot"
  echo "Velmor: screenshot saved to $shot"
  kill "$pid" 2>/dev/null || true
else
  echo "Velmor is running on display $(. "$env_dir/env"; echo "$DISPLAY"); press Ctrl+C to stop"
  wait "$pid" || true
fi
