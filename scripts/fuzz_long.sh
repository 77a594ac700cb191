#!/usr/bin/env bash
# The long fuzzing run, by hand: TARGET fuzzed under AFL++ until its campaign has made EXECUTIONS
# runs (default 10 million), in a campaign folder kept outside the build (FUZZ_CAMPAIGNS, default
# ../fuzz-campaigns) and resumed where it stopped when started again. Each target is one process
# with its own binary copy, so a rebuild does not change a running campaign.
#   scripts/fuzz_long.sh TARGET [EXECUTIONS]
# It runs in the background at the lowest priority and leaves the CPU to builds and tests beside
# it: Linux shares the CPU between terminal sessions before it looks at nice values, so the run
# gets a session of its own whose group priority is lowest too. Progress:
#   grep execs_done "$FUZZ_CAMPAIGNS"/TARGET/main/fuzzer_stats
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?"usage: scripts/fuzz_long.sh TARGET [EXECUTIONS]"}
executions=${2:-10000000}
campaigns=${FUZZ_CAMPAIGNS:-$PWD/../fuzz-campaigns}
mkdir -p "$campaigns/bin"
campaigns=$(cd "$campaigns" && pwd)

cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${target}_fuzz"
cp "build-fuzz/fuzz/${target}_fuzz" "$campaigns/bin/${target}_fuzz.new"
mv "$campaigns/bin/${target}_fuzz.new" "$campaigns/bin/${target}_fuzz"

# AFL++ resumes a campaign from its own queue when given "-" for its seeds.
seeds="fuzz/corpus/$target"
if [ -d "$campaigns/$target/main/queue" ]; then
  seeds=-
fi
source scripts/fuzz_environment.sh
# Two campaigns side by side may move between the cores as the scheduler likes.
export AFL_NO_AFFINITY=1
# The group's priority is set from inside the new session, where /proc/self/autogroup is its own.
setsid bash -c '{ echo 19 >/proc/self/autogroup; } 2>/dev/null || true; exec nice -n 19 afl-fuzz "$@"' \
  fuzz_long -M main -E "$executions" -t 5000 -i "$seeds" -o "$campaigns/$target" \
  -- "$campaigns/bin/${target}_fuzz" >"$campaigns/$target.log" 2>&1 &
fuzzer=$!
# AFL++ starts the target in yet another session of its own, whose group would take a fair share
# of the CPU again: it gets the lowest priority too, once it has made its session.
for _ in $(seq 100); do
  target_process=$(pgrep -P "$fuzzer" | head -n 1 || true)
  if [ -n "$target_process" ] && [ "$(ps -o sid= -p "$target_process" | tr -d ' ')" = "$target_process" ]; then
    { echo 19 >"/proc/$target_process/autogroup"; } 2>/dev/null || true
    break
  fi
  sleep 0.3
done
echo "fuzz_long: $target fuzzing in the background (log $campaigns/$target.log)"
