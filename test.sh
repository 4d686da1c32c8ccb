#!/usr/bin/env bash
# Builds and runs every test: once as released, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; the benchmarks are built (not run) in the first.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"

echo "== tests (release build)"
"$root/scripts/build.sh" "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENTAX_BENCH=ON
(cd "$root/build-test" && ctest -j 2 --output-on-failure)

echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer, clang)"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQUENTAX_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest -j 2 --output-on-failure)
