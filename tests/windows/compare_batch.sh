#!/usr/bin/env bash
# compare_batch.sh NATIVE_CLI WINDOWS_CLI FORMULA_DIR: the same batch of formulas through the
# native command line and through the Windows one under Wine (one Wine start for the batch) must
# print the same lines: errors identical, numbers identical or within 1e-9 relative (1e-6 for a
# line marked "#~" at its end, an output made by differences of bumped values; 1e-2 for "#~~",
# a second difference over a whole quadrature valuation with a 2^-15 step, where the last bits of
# the platform's exp and log weigh 1/h^2 = 2^30 times).
set -uo pipefail
source "$(dirname "$0")/wine_env.sh"
native=$1
windows=$2
formulas=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One formula per line; the tolerance mark is taken off before the formula is evaluated.
cat "$formulas"/*.txt | grep -v '^[[:space:]]*#' | grep -v '^[[:space:]]*$' > "$work/lines"
sed 's/[[:space:]]*#~~*[[:space:]]*$//' "$work/lines" > "$work/batch"
awk '{print (/#~~[[:space:]]*$/ ? 1e-2 : /#~[[:space:]]*$/ ? 1e-6 : 1e-9)}' "$work/lines" > "$work/tolerance"

# Every registered function must be in the batch.
missing=0
while read -r name; do
  if ! grep -qi "^=\?${name}(" "$work/batch"; then
    echo "no formula in $formulas calls $name"
    missing=1
  fi
done < <("$native" --list | sed 's/(.*//')
if [ "$missing" -ne 0 ]; then
  echo "0 passed, 1 failed"
  exit 1
fi

"$native" - < "$work/batch" > "$work/native" 2>"$work/native.err"
run_wine "$work/windows.raw" "$work/windows.err" "$windows" - < "$work/batch"
tr -d '\r' < "$work/windows.raw" > "$work/windows"

paste -d '\t' "$work/tolerance" "$work/native" "$work/windows" "$work/batch" | awk -F '\t' '
  function numeric(s) { return s ~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/ }
  function abs(x) { return x < 0 ? -x : x }
  {
    lines++
    if ($2 == $3) { identical++; next }
    if (numeric($2) && numeric($3)) {
      scale = abs($2) > abs($3) ? abs($2) : abs($3)
      if (scale < 1e-300 || abs($2 - $3) <= $1 * scale) { close_enough++; next }
    }
    bad++
    printf "DIFFERS: %s\n  native:  %s\n  windows: %s\n", $4, $2, $3
  }
  END {
    summary = sprintf("%d formulas: %d bit-identical, %d within tolerance, %d different", lines, identical, close_enough, bad)
    print summary
    if (ENVIRON["QUENTAX_BATCH_SUMMARY"] != "") print "native vs Windows (" ENVIRON["WINEARCH"] "): " summary >> ENVIRON["QUENTAX_BATCH_SUMMARY"]
    if (bad > 0 || lines == 0) { print "0 passed, 1 failed"; exit 1 }
    print "1 passed, 0 failed"
  }'
status=$?
native_lines=$(wc -l < "$work/native")
windows_lines=$(wc -l < "$work/windows")
batch_lines=$(wc -l < "$work/batch")
if [ "$native_lines" != "$batch_lines" ] || [ "$windows_lines" != "$batch_lines" ]; then
  echo "line counts differ: batch $batch_lines, native $native_lines, windows $windows_lines"
  cat "$work/windows.err"
  exit 1
fi
exit $status
