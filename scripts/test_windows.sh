#!/usr/bin/env bash
# Builds the Windows program's layers and tests (scripts/build_windows.sh) and runs the tests
# under Wine in a fresh prefix with the zh_CN.UTF-8 locale, each step under a time-out. Every Wine
# process of that prefix is ended afterwards, whatever happened.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build_windows.sh

export ORVANEL_WINE="$PWD/build-windows/wine"
prefix="$ORVANEL_WINE/prefix"
end_wine() {
  WINEPREFIX="$prefix" timeout 30 wineserver -k 2>/dev/null || true
  # Whatever outlived the server (a program stuck in a system call) is ended by its id.
  for environ in /proc/[0-9]*/environ; do
    if grep -qzx "WINEPREFIX=$prefix" "$environ" 2>/dev/null; then
      pid=${environ#/proc/}
      kill -KILL "${pid%/environ}" 2>/dev/null || true
    fi
  done
}
end_wine
rm -rf "$ORVANEL_WINE"
mkdir -p "$ORVANEL_WINE/locale"
trap end_wine EXIT

echo "== Windows tests under Wine"
localedef -i zh_CN -f UTF-8 "$ORVANEL_WINE/locale/zh_CN.UTF-8"
# One server for the whole run: a program started just as a lingering server exits can hang.
mkdir -p "$prefix"
WINEPREFIX="$prefix" wineserver --persistent
timeout 300 scripts/wine_run.sh wineboot --init
timeout 900 ctest --test-dir build-windows -j "$(nproc)" --output-on-failure --timeout 120
