#!/usr/bin/env bash
# setup.sh [windows]: installs what the build and the tests need on a Debian machine, if it is not
# there yet; with "windows", also the MinGW-w64 cross compilers for 32-bit and 64-bit Windows and
# Wine for both (the 32-bit loader from the i386 architecture).
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev
  python3 python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pandas python3-dask
  python3-distributed python3-pytest python3-scipy
  libreoffice-calc-nogui python3-uno libreoffice-dev libreoffice-dev-common)
if [ "${1:-}" = windows ]; then
  packages+=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ "${1:-}" = windows ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update -qq >&2
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}" >&2
