#!/usr/bin/env bash
# fuzz.sh SECONDS: the long runs. Each fuzz target for SECONDS under AddressSanitizer and
# UndefinedBehaviorSanitizer (new inputs kept in build-asan/fuzz_long/TARGET, a failing input
# saved there as TARGET-crash-..., TARGET-timeout-... and so on), then, in the release build,
# the soak with a million mixed calls and the reload test, each printing its resident memory.
# Exits non-zero when anything failed, after running everything.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: scripts/fuzz.sh SECONDS}
asan=$root/build-asan
"$root/scripts/build.sh" "$asan" -DCMAKE_BUILD_TYPE=Debug -DQUENTAX_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++ || exit 1
"$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo || exit 1
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
status=0

# run_target NAME PROGRAM SEEDS...: one fuzz target for the given time.
run_target() {
  local name=$1 program=$2
  shift 2
  local work=$asan/fuzz_long/$name
  mkdir -p "$work"
  echo "== $name: $seconds s"
  "$asan/$program" -max_total_time="$seconds" -timeout=120 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$asan/fuzz_long/$name-" "$work" "$@" 2>&1 |
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::|ERROR|SUMMARY|Test unit written|^==[0-9]+==|No such file' ||
    true
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
}

run_target formula quentax_fuzz "$asan/fuzz_seeds"
run_target worksheet quentax_worksheet_fuzz "$root/fuzz/corpus/worksheet"
run_target direct quentax_direct_fuzz "$root/fuzz/corpus/direct"

echo "== soak: a million mixed calls; reload: 1,000 cycles"
QUENTAX_SOAK_CALLS=1000000 QUENTAX_RELOAD_CYCLES=1000 \
  "$root/build-test/quentax_tests" --gtest_filter='Soak.*:Reload.*' | grep -E '^(soak|reload):|OK \]|FAILED|Failure'
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
exit $status
