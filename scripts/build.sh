#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures (once) and builds the tree in DIR, quietly on success.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$root" -B "$dir" -G Ninja "$@" && cmake --build "$dir" -j 2; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
