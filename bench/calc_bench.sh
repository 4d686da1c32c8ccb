#!/usr/bin/env bash
# Builds build-bench (QUENTAX.oxt among its products), then times EURO in a headless Calc against
# Calc's built-in Black-Scholes formula and writes the "## Calc" section of bench/RESULTS.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DQUENTAX_TESTS=OFF -DQUENTAX_BENCH=ON
exec /usr/bin/python3 "$root/bench/calc_bench.py" "$root/build-bench/calc/QUENTAX.oxt" "$root/bench/RESULTS.md"
