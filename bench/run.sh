#!/usr/bin/env bash
# Builds and runs the benchmarks. Compare EuroThroughExport with EuroGreeks (within 2x),
# EuroGreeks with TextbookCall (within 1.5x), and CliBatchLine's time per item with
# EuroThroughExport (within 10x).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build-bench" -DCMAKE_BUILD_TYPE=Release -DQUENTAX_TESTS=OFF -DQUENTAX_BENCH=ON
exec "$root/build-bench/quentax_bench" "$@"
