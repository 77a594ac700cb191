#!/usr/bin/env bash
# Builds the Windows program's layers and tests (scripts/build_windows.sh) and runs the tests
# under Wine in a fresh prefix with the zh_CN.UTF-8 locale, each step under a time-out. Every Wine
# process of that prefix is ended afterwards, whatever happened.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build_windows.sh

export ORVANEL_WINE="$PWD/build-windows/wine"
prefix="$ORVANEL_WINE/prefix"
xvfb_pid=""
end_wine() {
  WINEPREFIX="$prefix" timeout 30 wineserver -k 2>/dev/null || true
  # Whatever outlived the server (a program stuck in a system call) is ended by its id.
  for environ in /proc/[0-9]*/environ; do
    if grep -qzx "WINEPREFIX=$prefix" "$environ" 2>/dev/null; then
      pid=${environ#/proc/}
      kill -KILL "${pid%/environ}" 2>/dev/null || true
    fi
  done
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
end_wine
rm -rf "$ORVANEL_WINE"
mkdir -p "$ORVANEL_WINE/locale"
trap end_wine EXIT

echo "== Windows tests under Wine"
localedef -i zh_CN -f UTF-8 "$ORVANEL_WINE/locale/zh_CN.UTF-8"
# An X server of the run's own from before Wine's desktop starts: the desktop keeps the display
# it was started with, and the window's tests make real windows on it.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
# One server for the whole run: a program started just as a lingering server exits can hang.
mkdir -p "$prefix"
WINEPREFIX="$prefix" wineserver --persistent
timeout 300 scripts/wine_run.sh wineboot --init
# Now and then Wine ends a program before it has started (no output, a few milliseconds, about one
# run in three hundred on a loaded machine); such a test runs again, up to three times in all.
timeout 900 ctest --test-dir build-windows -j "$(nproc)" --output-on-failure --timeout 120 \
  --repeat until-pass:3
