#!/usr/bin/env bash
# run.sh BUILD_DIR SOURCE_DIR [TOOLCHAIN_FILE]: installs QuentaxDLL from BUILD_DIR into a
# temporary prefix, then builds and runs price_with_quentax.c against it twice: with
# find_package(QuentaxDLL), and with the flags pkg-config gives. With a Windows toolchain file
# (32-bit or 64-bit) the program is cross-built and runs under Wine beside QuentaxDLL.dll.
set -euo pipefail
build=$1
source=$2
toolchain=${3:-}
here=$source/tests/directlib/installed_package
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
for file in include/QuentaxDLL.h share/quentax/quentax.py; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
pc_dir=$(dirname "$(find "$prefix" -name QuentaxDLL.pc)")
export PKG_CONFIG_PATH=$pc_dir
libdir=$(pkg-config --variable=libdir QuentaxDLL)

if [ -n "$toolchain" ]; then
  source "$source/tests/windows/wine_env.sh"
  configure=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  # cmake/mingw-<machine>.cmake builds with <machine>-w64-mingw32-gcc-posix.
  machine=$(basename "$toolchain" .cmake)
  cc=("${machine#mingw-}-w64-mingw32-gcc-posix")
  link=()
  program=price_with_quentax.exe
  run() {
    cp "$prefix/bin/QuentaxDLL.dll" "$(dirname "$1")/"
    local status=0
    run_wine "$work/out" "$work/err" "$1" </dev/null || status=$?
    tr -d '\r' <"$work/out"
    cat "$work/err"
    return $status
  }
else
  configure=()
  cc=(cc)
  link=(-Wl,-rpath,"$libdir")
  program=price_with_quentax
  run() { "$1"; }
fi

echo "== find_package(QuentaxDLL)"
cmake -S "$here" -B "$work/with-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "${configure[@]}" \
  >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/with-cmake" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
run "$work/with-cmake/$program"

echo "== pkg-config QuentaxDLL"
mkdir "$work/with-pkg-config"
# shellcheck disable=SC2046
"${cc[@]}" -std=c99 -Wall -Wextra -Werror "$here/price_with_quentax.c" \
  -o "$work/with-pkg-config/$program" $(pkg-config --cflags --libs QuentaxDLL) -lm "${link[@]}"
run "$work/with-pkg-config/$program"
