#!/usr/bin/env bash
# run_suite.sh PROGRAM: runs a Windows test program under Wine and passes on its output and status.
set -uo pipefail
source "$(dirname "$0")/wine_env.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run_wine "$work/out" "$work/err" "$1" </dev/null
status=$?
cat "$work/out" "$work/err"
exit $status
