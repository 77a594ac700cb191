#!/usr/bin/env bash
# Builds every fuzz target for AFL++ (GCC's edge calls, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes each for SECONDS (default 20) from its seed corpus.
# Fails when a crash is found; its input is kept in build-fuzz/findings/<target>/default/crashes.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(picture progressive_jpeg exif prescaled_block skin_file settings http_text codepage
           batch_line)
fi
bash scripts/setup.sh

cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

source scripts/fuzz_environment.sh
failed=0
mkdir -p build-fuzz/findings
for target in "${targets[@]}"; do
  out="build-fuzz/findings/$target"
  rm -rf "$out"
  afl-fuzz -V "$seconds" -t 5000 -i "fuzz/corpus/$target" -o "$out" \
    -- "build-fuzz/fuzz/${target}_fuzz" >"$out.log" 2>&1 || true
  stats="$out/default/fuzzer_stats"
  if [ ! -f "$stats" ]; then
    echo "$target: the fuzzer did not run (see $out.log)"
    failed=1
    continue
  fi
  value() { awk -v key="$1" '$1 == key { print $3 }' "$stats"; }
  echo "$target: $(value execs_done) runs, $(value corpus_count) inputs in the corpus," \
       "$(value saved_crashes) crashes, $(value saved_hangs) hangs"
  if [ "$(value saved_crashes)" != "0" ]; then
    failed=1
  fi
done
exit $failed
