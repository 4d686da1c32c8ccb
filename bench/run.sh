#!/usr/bin/env bash
# bench/run.sh [benchmark options...]: builds the benchmarks as released, with QuantLib beside
# them (Debian's libquantlib0-dev, installed here if missing: the benchmarks alone use it), runs
# them once with repetitions interleaved at random, and writes the table of medians and ratios to
# bench/RESULTS.md (the raw run to build-bench/results.json, a short excerpt for the README to
# build-bench/excerpt.md). Options are passed to the benchmark executable and come after the
# defaults, so they can override them; with a --benchmark_filter the table holds only what ran.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
missing=()
for p in libquantlib0-dev python3; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >&2
fi
build="$root/build-bench"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DQUENTAX_TESTS=OFF -DQUENTAX_BENCH=ON
"$build/quentax_bench_calls" >"$build/calls.txt"
"$build/quentax_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.1 --benchmark_out="$build/results.json" --benchmark_out_format=json "$@"
/usr/bin/python3 "$root/bench/make_results.py" "$build/results.json" "$build/calls.txt" \
  "$root/bench/RESULTS.md" "$build/excerpt.md"
echo "wrote bench/RESULTS.md" >&2
