#!/usr/bin/env bash
# Builds the Windows program's layers and tests (scripts/build_windows.sh) and runs the tests
# under Wine in a fresh prefix with the zh_CN.UTF-8 locale, each step under a time-out. Every Wine
# process of that prefix is ended afterwards, whatever happened.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build_windows.sh

export ORVANEL_WINE="$PWD/build-windows/wine"
source scripts/wine_session.sh
wine_session_end
rm -rf "$ORVANEL_WINE"
trap wine_session_end EXIT

echo "== Windows tests under Wine"
wine_session_make_locale
# The window's tests make real windows on the run's display, as large as at twice the density.
wine_session_start_display 90 2560x1600
wine_session_start_prefix
# Now and then Wine ends a program before it has started (no output, a few milliseconds, about one
# run in three hundred on a loaded machine); such a test runs again, up to three times in all.
timeout 900 ctest --test-dir build-windows -j "$(nproc)" --output-on-failure --timeout 120 \
  --repeat until-pass:3
