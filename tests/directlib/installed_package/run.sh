#!/usr/bin/env bash
# run.sh BUILD_DIR SOURCE_DIR: installs QuentaxDLL from BUILD_DIR into a temporary prefix, then
# builds and runs price_with_quentax.c against it twice: with find_package(QuentaxDLL), and with
# the flags pkg-config gives.
set -euo pipefail
build=$1
source=$2
here=$source/tests/directlib/installed_package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
for file in include/QuentaxDLL.h share/quentax/quentax.py; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done

echo "== find_package(QuentaxDLL)"
cmake -S "$here" -B "$work/with-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" \
  || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/with-cmake" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
"$work/with-cmake/price_with_quentax"

echo "== pkg-config QuentaxDLL"
pc_dir=$(dirname "$(find "$prefix" -name QuentaxDLL.pc)")
export PKG_CONFIG_PATH=$pc_dir
libdir=$(pkg-config --variable=libdir QuentaxDLL)
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Werror "$here/price_with_quentax.c" -o "$work/with-pkg-config" \
  $(pkg-config --cflags --libs QuentaxDLL) -lm -Wl,-rpath,"$libdir"
"$work/with-pkg-config"
