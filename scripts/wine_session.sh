# shellcheck shell=bash
# Sourced, not run: what every script that runs Windows programs under Wine shares (the tests,
# the installer's test, the benchmarks). A run has a Wine folder of its own, $ORVANEL_WINE, with
# the prefix and the zh_CN.UTF-8 locale that scripts/wine_run.sh runs programs with, and an Xvfb
# display of its own started before Wine's desktop (which keeps the display it started with).
# wine_session_end ends every Wine process of the prefix and the display, whatever happened.
#   export ORVANEL_WINE=<folder>; source scripts/wine_session.sh

wine_session_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
wine_session_xvfb=""

wine_run() { "$wine_session_root/scripts/wine_run.sh" "$@"; }

# A Wine folder of the caller's own in $1 (a fresh prefix), borrowing the locale already made
# in the run's Wine folder ($ORVANEL_WINE until now, else the build's) instead of making it again.
wine_session_own_folder() {
  local run_wine=${ORVANEL_WINE:-$wine_session_root/build-windows/wine}
  export ORVANEL_WINE="$1/wine"
  mkdir -p "$ORVANEL_WINE"
  ln -s "$run_wine/locale" "$ORVANEL_WINE/locale"
}

# The locale Wine is run with, made into the run's Wine folder, so nothing is written outside it.
wine_session_make_locale() {
  mkdir -p "$ORVANEL_WINE/locale"
  localedef -i zh_CN -f UTF-8 "$ORVANEL_WINE/locale/zh_CN.UTF-8"
}

# An X server of the run's own on the first free display from $1, its screen $2 (1280x1024
# unless said), exported as DISPLAY.
wine_session_start_display() {
  local display=$1 screen=${2:-1280x1024}
  while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
    display=$((display + 1))
  done
  Xvfb ":$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
  wine_session_xvfb=$!
  export DISPLAY=":$display"
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && return 0
    sleep 0.1
  done
  echo "wine_session: Xvfb did not start on $DISPLAY" >&2
  return 1
}

# The prefix made, with one server for the whole run: a program started just as a lingering
# server exits can hang.
wine_session_start_prefix() {
  mkdir -p "$ORVANEL_WINE/prefix"
  WINEPREFIX="$ORVANEL_WINE/prefix" wineserver --persistent
  timeout 300 "$wine_session_root/scripts/wine_run.sh" wineboot --init >/dev/null 2>&1
}

# Ends the prefix's server and whatever outlived it (a program stuck in a system call), by its
# id, only this prefix's; then the display, when the session started one.
wine_session_end() {
  local prefix="$ORVANEL_WINE/prefix" environ pid
  WINEPREFIX="$prefix" timeout 30 wineserver -k 2>/dev/null || true
  for environ in /proc/[0-9]*/environ; do
    if grep -qzx "WINEPREFIX=$prefix" "$environ" 2>/dev/null; then
      pid=${environ#/proc/}
      kill -KILL "${pid%/environ}" 2>/dev/null || true
    fi
  done
  if [ -n "$wine_session_xvfb" ]; then
    kill "$wine_session_xvfb" 2>/dev/null || true
    wine_session_xvfb=""
  fi
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# wait_for SECONDS COMMAND...: until the command succeeds.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The program an end-to-end test started in the background, its process id in $pid: ended as
# Windows asks a program to end, with WM_CLOSE to its window.
program_ended() { ! kill -0 "$pid" 2>/dev/null; }
close_program() {
  wine_run taskkill /im orvanel.exe >/dev/null 2>&1 || true
  wait_for 30 program_ended || fail "the program did not end when its window was closed"
  wait "$pid" || true
  pid=""
}

# Shown windows only: Wine may make a window's X window before the program shows it.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
has_window() { [ -n "$(window_named "$1")" ]; }
has_no_window() { ! has_window "$1"; }
