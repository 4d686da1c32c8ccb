#!/usr/bin/env bash
# Builds the benchmarks and the Python package in build-bench, then times the Python package on
# a book of a million rows against the same C++ loop and against numpy/SciPy (bench/book_bench.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DQUENTAX_TESTS=OFF -DQUENTAX_BENCH=ON
PYTHONPATH="$root/build-bench/python" exec /usr/bin/python3 "$root/bench/book_bench.py" "$root/build-bench/quentax_bench"
