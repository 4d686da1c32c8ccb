#!/usr/bin/env bash
# Builds and runs every test: natively as released, natively under AddressSanitizer and
# UndefinedBehaviorSanitizer (with short fuzzing runs), the threads test under ThreadSanitizer,
# and as the real 32-bit and 64-bit Windows files under Wine, each in its own Wine prefix (the
# test suite, the files' machine type, imports and exports, and the native and Windows command
# lines on the same formulas).
# The benchmarks are built (not run) in the first, and the Python package is built and tested
# (pytest, through ctest) there only; so is QUENTAX.oxt, which the first lane also installs into a
# private headless LibreOffice Calc (tests/calc/*.py: every formula of tests/data/formulas against
# the command line, with inline arrays and with the arrays in cells, the wizard texts, the .ods and
# .xlsx round trip).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" windows
passed=0

# run_ctest DIR: runs the tests of a build folder and adds up the passes.
run_ctest() {
  local log
  log=$(mktemp)
  (cd "$1" && ctest -j 2 --output-on-failure) | tee "$log"
  local status=${PIPESTATUS[0]}
  passed=$((passed + $(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)))
  rm -f "$log"
  return "$status"
}

echo "== tests (release build)"
"$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENTAX_BENCH=ON
run_ctest "$root/build-test"

echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer, clang)"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQUENTAX_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$root/build-asan"

echo "== threads (ThreadSanitizer, clang): four threads on every direct export and its model routines"
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENTAX_TSAN=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build-tsan" -j 2 --target quentax_threads >/dev/null
(cd "$root/build-tsan" && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -R '^direct_threads$') |
  tee "$root/build-tsan/ctest.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
passed=$((passed + 1))

# windows_lane BITS BUILD_DIR TOOLCHAIN WINEARCH: cross-builds the Windows files and runs their
# tests under Wine, in a prefix of the lane's own.
windows_lane() {
  local build=$root/$2
  echo "== tests ($1-bit Windows files under Wine)"
  "$root/scripts/build.sh" "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$3" \
    -DCMAKE_BUILD_TYPE=Release -DQUENTAX_NATIVE_CLI="$root/build-test/quentax"
  export QUENTAX_WINEARCH=$4
  export QUENTAX_WINEPREFIX="$build/wineprefix"
  export QUENTAX_BATCH_SUMMARY="$build/batch_summary.txt"
  rm -f "$QUENTAX_BATCH_SUMMARY"
  source "$root/tests/windows/wine_env.sh"
  # Prepare the prefix once, before the tests share it.
  run_wine "$build/wineboot.out" "$build/wineboot.err" wineboot --init </dev/null
  local status=0
  run_ctest "$build" || status=$?
  wineserver -k 2>/dev/null || true
  cat "$QUENTAX_BATCH_SUMMARY" 2>/dev/null || true
  return "$status"
}

windows_lane 32 build-win mingw-i686.cmake win32
windows_lane 64 build-win64 mingw-x86_64.cmake win64
echo "total: $passed passed, 0 failed"
