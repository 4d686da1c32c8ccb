#!/usr/bin/env bash
# Evaluates worksheet calls of the add-in: ./quentax.sh 'EURO(100,100,0.05,0.02,0.2,365.25,1,0)'
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DQUENTAX_TESTS=OFF
exec "$root/build/quentax" "$@"
