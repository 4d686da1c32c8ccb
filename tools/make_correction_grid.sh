#!/usr/bin/env bash
# Regenerates models/asian/correction_grid.cpp (about a minute); prints the grid's figures.
# make_correction_grid.sh --check compares the accurate price with a Monte Carlo instead.
# make_correction_grid.sh --linear-in-a carries the residual linearly in a between the stored rows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"${CXX:-c++}" -std=c++20 -O2 -I"$root" -o "$work/make_correction_grid" "$root/tools/make_correction_grid.cpp"
if [[ "${1:-}" == "--check" ]]; then
  "$work/make_correction_grid" --check
else
  "$work/make_correction_grid" "$@" >"$work/correction_grid.cpp"
  mv "$work/correction_grid.cpp" "$root/models/asian/correction_grid.cpp"
fi
