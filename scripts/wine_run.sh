#!/usr/bin/env bash
# Runs a Windows program under Wine as a Chinese Windows would: a Wine prefix of the build's own,
# and the zh_CN.UTF-8 locale, which gives Wine's code page 936 and its Chinese font faces (made by
# scripts/test_windows.sh into the same folder, so nothing is written outside the build).
#   ORVANEL_WINE=<folder> scripts/wine_run.sh program.exe [arguments...]
set -euo pipefail
wine_root=${ORVANEL_WINE:-$(cd "$(dirname "$0")/.." && pwd)/build-windows/wine}
export WINEPREFIX="$wine_root/prefix" LOCPATH="$wine_root/locale" WINEARCH=win64 WINEDEBUG=-all
# No browser or .NET runtime to offer to install when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The locale only for Wine: this shell cannot load it before LOCPATH is in its environment.
exec env LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 wine "$@"
