#!/usr/bin/env bash
# A private Wine environment for one test run: its own Xvfb display, its own
# fresh WINEPREFIX and one persistent wineserver, stopped again by process id.
#   wineenv.sh --state DIR start        create it (removes an older one in DIR)
#   wineenv.sh --state DIR start --keep   the same, but keeps an existing prefix
#   wineenv.sh --state DIR run CMD...   run CMD inside it
#   wineenv.sh --state DIR stop         stop what start started
set -u
state=""
if [ "${1:-}" = "--state" ]; then state=$(realpath -m "$2"); shift 2; fi
[ -n "$state" ] || { echo "wineenv: --state DIR is required" >&2; exit 2; }
action=${1:-}; shift || true

stop_env() {
  [ -f "$state/env" ] || return 0
  # shellcheck disable=SC1091
  . "$state/env"
  if [ -f "$state/keeper.pid" ]; then kill "$(cat "$state/keeper.pid")" 2>/dev/null || true; fi
  WINEPREFIX=$WINEPREFIX wineserver -k >/dev/null 2>&1 || true
  if [ -f "$state/xvfb.pid" ]; then
    pid=$(cat "$state/xvfb.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$state/xvfb.pid"
  fi
}

case "$action" in
start)
  stop_env
  keep=0
  [ "${1:-}" = "--keep" ] && [ -d "$state/prefix" ] && keep=1
  if [ $keep = 1 ]; then
    rm -f "$state/env" "$state/keeper.fifo" "$state/keeper.pid"
  else
    rm -rf "$state"
  fi
  mkdir -p "$state" "$state/home"
  # A display number nobody uses.
  # VELMOR_DISPLAY_BASE and _SPAN keep parallel runs on displays of their own.
  # Environments started at the same moment may pick the same number: the
  # display is ours once the X lock file names our server's process; a
  # server that lost the race exits, and the next number is tried.
  d=$((${VELMOR_DISPLAY_BASE:-100} + RANDOM % ${VELMOR_DISPLAY_SPAN:-800}))
  for _ in $(seq 20); do
    while [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ]; do d=$((d + 1)); done
    Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$state/xvfb.log" 2>&1 &
    xvfb=$!
    echo $xvfb >"$state/xvfb.pid"
    ours=0
    for _ in $(seq 200); do
      if [ -e "/tmp/.X11-unix/X$d" ] && [ "$(tr -d ' \n' <"/tmp/.X$d-lock" 2>/dev/null)" = "$xvfb" ]; then
        ours=1
        break
      fi
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.05
    done
    [ $ours = 1 ] && break
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    d=$((d + 1))
  done
  cat >"$state/env" <<ENV
export DISPLAY=:$d
export WINEPREFIX=$state/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export VELMOR_TESTENV=$state
# The prefix's shell folders (Desktop, Documents, ...) are made from HOME and
# the XDG folders: point them into this state, never at the user's own.
export HOME=$state/home
export XDG_CONFIG_HOME=$state/home/.config
export XDG_DATA_HOME=$state/home/.local/share
ENV
  . "$state/env"
  if [ $keep = 0 ]; then
    wineboot -i >"$state/wineboot.log" 2>&1
    # Without a window manager, unmanaged windows are destroyed quickly.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  fi
  # One wineserver for the whole run keeps each program start cheap.
  wineserver -p </dev/null >/dev/null 2>&1
  # Wine's system processes (services.exe and friends) live while any program
  # of the prefix runs. A keeper program that waits on its own pipe holds them
  # for the whole run, so they never start from a test and never inherit a
  # test's output pipe (which would keep CTest waiting).
  mkfifo "$state/keeper.fifo"
  ( exec <>"$state/keeper.fifo"; exec wine cmd.exe ) </dev/null >/dev/null 2>&1 &
  echo $! >"$state/keeper.pid"
  sleep 0.5
  echo "wineenv: display :$d, prefix $WINEPREFIX"
  ;;
run)
  [ -f "$state/env" ] || { echo "wineenv: no environment in $state (run start first)" >&2; exit 2; }
  . "$state/env"
  exec "$@"
  ;;
stop)
  stop_env
  echo "wineenv: stopped"
  ;;
*)
  echo "usage: wineenv.sh --state DIR start|run CMD...|stop" >&2
  exit 2
  ;;
esac
