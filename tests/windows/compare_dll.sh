#!/usr/bin/env bash
# compare_dll.sh NATIVE_DCALL NATIVE_LIBRARY WINDOWS_DCALL WINDOWS_DLL TWINS: the same direct
# calls (every point of the twins file and the refusal table built from each) through the native
# library and through QuentaxDLL.dll under Wine (one Wine start) must print the same value and
# status: identical, or numbers within 1e-9 relative (1e-6 on a twins line marked "#~").
set -uo pipefail
source "$(dirname "$0")/wine_env.sh"
native=$1
native_library=$2
windows=$3
windows_library=$4
twins=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grep -v '^[[:space:]]*#' "$twins" | grep -v '^[[:space:]]*$' > "$work/points"
awk '{print $1}' "$work/points" > "$work/batch"
awk '{print (/#~[[:space:]]*$/ ? 1e-6 : 1e-9)}' "$work/points" > "$work/tolerance"
if ! "$native" --refusals < "$work/points" > "$work/refusals"; then
  echo "0 passed, 1 failed"
  exit 1
fi
cat "$work/refusals" >> "$work/batch"
sed 's/.*/1e-9/' "$work/refusals" >> "$work/tolerance"

"$native" "$native_library" - < "$work/batch" > "$work/native" 2>"$work/native.err"
run_wine "$work/windows.raw" "$work/windows.err" "$windows" "$windows_library" - < "$work/batch"
tr -d '\r' < "$work/windows.raw" > "$work/windows"

batch_lines=$(wc -l < "$work/batch")
if [ "$(wc -l < "$work/native")" != "$batch_lines" ] || [ "$(wc -l < "$work/windows")" != "$batch_lines" ]; then
  echo "line counts differ: batch $batch_lines, native $(wc -l < "$work/native"), windows $(wc -l < "$work/windows")"
  cat "$work/native.err" "$work/windows.err"
  echo "0 passed, 1 failed"
  exit 1
fi

paste -d '\t' "$work/tolerance" "$work/native" "$work/windows" "$work/batch" | awk -F '\t' '
  function numeric(s) { return s ~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/ }
  function abs(x) { return x < 0 ? -x : x }
  function near(a, b, tol,   scale) {
    if (a == b) return 1
    if (!numeric(a) || !numeric(b)) return 0
    scale = abs(a) > abs(b) ? abs(a) : abs(b)
    return scale < 1e-300 || abs(a - b) <= tol * scale
  }
  {
    lines++
    if ($2 == $3) { identical++; next }
    split($2, n, " "); split($3, w, " ")
    if (n[2] == w[2] && near(n[1], w[1], $1)) { close_enough++; next }
    bad++
    printf "DIFFERS: %s\n  native:  %s\n  windows: %s\n", $4, $2, $3
  }
  END {
    printf "%d direct calls: %d bit-identical, %d within tolerance, %d different\n", lines, identical, close_enough, bad
    if (ENVIRON["QUENTAX_BATCH_SUMMARY"] != "") printf "QuentaxDLL native vs Windows (%s): %d calls, %d bit-identical, %d within tolerance, %d different\n", ENVIRON["WINEARCH"], lines, identical, close_enough, bad >> ENVIRON["QUENTAX_BATCH_SUMMARY"]
    if (bad > 0 || lines == 0) { print "0 passed, 1 failed"; exit 1 }
    print "1 passed, 0 failed"
  }'
