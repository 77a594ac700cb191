#!/usr/bin/env bash
# Builds everything and runs every test: first the layer rules, then a normal build, then the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows build with
# its tests under Wine, then the formatting check.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

echo "== layers"
python3 scripts/check_layers.py

jobs=$(nproc)
# Tests make their temporary program directories here; a later test loads a library from one,
# so the folder must allow executing files.
export TMPDIR="${TMPDIR:-/tmp}/orvanel-tests"
mkdir -p "$TMPDIR"

build_and_test() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANEL_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

echo "== build and test"
build_and_test build

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
# Leaks are reported for our own code only: the suppressions cover the system libraries.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
build_and_test build-sanitize -DORVANEL_SANITIZE=address,undefined

echo "== the Windows build, its tests under Wine"
bash scripts/test_windows.sh

echo "== formatting"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' | grep -v '^assets/generated/')
clang-format --dry-run --Werror "${sources[@]}"
echo "formatting: ok"
