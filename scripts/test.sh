#!/usr/bin/env bash
# Builds and runs the tests.
#
#   scripts/test.sh          everything, as CI runs it: formatting and the layer rules first (they
#                            fail in seconds), then the ci build and every test, the same suite
#                            under AddressSanitizer and UndefinedBehaviorSanitizer, then the
#                            Windows build with its tests under Wine
#   scripts/test.sh quick    formatting and the layer rules, then an incremental dev build and the
#                            unit tests: the loop to run after every change
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-all}
case $mode in
  all | quick) ;;
  *)
    echo "usage: scripts/test.sh [quick]" >&2
    exit 2
    ;;
esac

jobs=$(nproc)
# Tests make their temporary program directories here; a later test loads a library from one,
# so the folder must allow executing files.
export TMPDIR="${TMPDIR:-/tmp}/orvanel-tests"
mkdir -p "$TMPDIR"

if [ "$mode" = all ]; then
  bash scripts/setup.sh
fi

echo "== formatting"
git ls-files -z '*.cpp' '*.h' ':!assets/generated/' |
  xargs -0 -n 40 -P "$jobs" clang-format --dry-run --Werror
echo "formatting: ok"

echo "== layers"
python3 scripts/check_layers.py

# build_and_test PRESET [ctest arguments...]
build_and_test() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" "$@"
}

if [ "$mode" = quick ]; then
  echo "== dev build and unit tests"
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j "$jobs"
  ctest --preset unit -j "$jobs"
  exit 0
fi

echo "== build and test"
build_and_test ci

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
# Leaks are reported for our own code only: the suppressions cover the system libraries.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
build_and_test sanitize

echo "== the Windows build, its tests under Wine"
bash scripts/test_windows.sh
