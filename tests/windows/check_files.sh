#!/usr/bin/env bash
# check_files.sh BUILD_DIR SOURCE_DIR [i686|x86_64]: the Windows files are built for the machine
# named (32-bit, the default, or 64-bit PE32+) and import and export what they should.
# QUENTAX.xll imports only Windows' own DLLs and the host's call library (the callback by ordinal
# 3, nothing else) and exports every built worksheet function, the lifecycle entry points and the
# table of descriptions under their plain names; so does QuentaxDLL.dll (Windows' own DLLs only)
# with the functions of its header. On 32-bit each export is a standard-call function of the
# argument bytes its signature takes.
set -euo pipefail
build=$1
source=$2
arch=${3:-i686}
case "$arch" in
  i686) machine=014c magic="010b (PE32)" ;;
  x86_64) machine=8664 magic="020b (PE32+)" ;;
  *) echo "unknown architecture $arch"; exit 2 ;;
esac
objdump=$arch-w64-mingw32-objdump
addin="$build/QUENTAX.xll"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# check_machine FILE: the file's header names this machine (the 16-bit field after the "PE\0\0"
# signature, whose offset sits at byte 60) and the matching optional header (PE32 or PE32+).
check_machine() {
  local name signature found optional
  name=$(basename "$1")
  signature=$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')
  found=$(od -An -t x2 -j $((signature + 4)) -N 2 "$1" | tr -d ' ')
  [ "$found" = "$machine" ] || fail "$name has machine type $found, want $machine ($arch)"
  optional=$("$objdump" -p "$1" | awk '/^Magic/ {print $2, $3}')
  [ "$optional" = "$magic" ] || fail "$name has optional header $optional, want $magic"
}
for file in "$addin" "$build/QuentaxDLL.dll" "$build/XLCALL32.DLL" "$build/quentax.exe" \
  "$build/quentax_tests.exe" "$build/quentax_dcall.exe"; do
  [ -f "$file" ] && check_machine "$file"
done

headers=$("$objdump" -p "$addin")
imports=$(awk '/DLL Name:/ {print $3}' <<<"$headers" | sort -u)
for dll in $imports; do
  case "${dll^^}" in
    KERNEL32.DLL | USER32.DLL | MSVCRT.DLL | XLCALL32.DLL) ;;
    *) fail "QUENTAX.xll imports $dll" ;;
  esac
done
grep -qx "XLCALL32.DLL" <<<"$imports" || fail "QUENTAX.xll does not import XLCALL32.DLL"
xlcall_entries=$(awk '/DLL Name: XLCALL32.DLL/ {on=1; next} on && /DLL Name:/ {on=0} on && NF == 3 && $1 ~ /^[0-9a-f]+$/ {print $2 + 0, $3}' <<<"$headers")
[ "$xlcall_entries" = "3 <none>" ] || fail "XLCALL32.DLL imports are '$xlcall_entries', want ordinal 3 only"

exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | awk '/^\t\[/ {print $NF}' | sort)
expected=$( (awk '/^QX_ROW\(/ {sub(/^QX_ROW\(/, ""); sub(/,.*/, ""); print}' "$source/addin/registration_rows.inc"
  printf '%s\n' xlAutoOpen xlAutoClose xlAutoRegister xlAutoAdd xlAutoRemove xlAddInManagerInfo QUENTAX_Help QUENTAX_Exit QUENTAX_Describe) | sort)
if [ "$exports" != "$expected" ]; then
  fail "exports differ from the built functions and entry points:"
  diff <(echo "$expected") <(echo "$exports") || true
fi

# Standard call: the compiler names a function taking N bytes of arguments _NAME@N. 64-bit
# Windows has one calling convention and no such decoration.
if [ "$arch" = i686 ]; then
  symbols=$("$objdump" -t "$addin")
  while read -r name letters; do
    bytes=$(( (${#letters} - 1) * 4 ))
    grep -q "_${name}@${bytes}\$" <<<"$symbols" || fail "$name is not a standard-call export of $bytes argument bytes"
  done < <(awk '/^QX_ROW\(/ {sub(/^QX_ROW\(/, ""); gsub(/[",]/, " "); print $1, $2}' "$source/addin/registration_rows.inc")
  for entry in xlAutoOpen@0 xlAutoClose@0 xlAutoAdd@0 xlAutoRemove@0 QUENTAX_Help@0 QUENTAX_Exit@0 xlAutoRegister@4 xlAddInManagerInfo@4 QUENTAX_Describe@4; do
    grep -q "_${entry}\$" <<<"$symbols" || fail "$entry is not a standard-call export"
  done
fi

# Our stand-in for the host's call library serves the callback at ordinal 3.
xlcall_headers=$("$objdump" -p "$build/XLCALL32.DLL")
grep -Eq '\[ *2\] \+base\[ *3\]' <<<"$xlcall_headers" || fail "XLCALL32.DLL has no ordinal 3"

# QuentaxDLL.dll imports only Windows' own DLLs and exports exactly the functions of its header,
# on 32-bit each as a standard-call function (double 8 bytes; int and pointers 4).
dll="$build/QuentaxDLL.dll"
header="$build/include/QuentaxDLL.h"
dll_headers=$("$objdump" -p "$dll")
dll_imports=$(awk '/DLL Name:/ {print $3}' <<<"$dll_headers" | sort -u)
for import in $dll_imports; do
  case "${import^^}" in
    KERNEL32.DLL | MSVCRT.DLL) ;;
    *) fail "QuentaxDLL.dll imports $import" ;;
  esac
done
prototypes=$(sed -n 's/^QX_DLL_API double QX_DLL_CALL \([A-Za-z0-9_]*\)(\(.*\));$/\1 \2/p' "$header")
[ -n "$prototypes" ] || fail "no prototypes in $header"
dll_exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dll_headers" | awk '/^\t\[/ {print $NF}' | sort)
if [ "$dll_exports" != "$(awk '{print $1}' <<<"$prototypes" | sort)" ]; then
  fail "QuentaxDLL.dll exports differ from its header:"
  diff <(awk '{print $1}' <<<"$prototypes" | sort) <(echo "$dll_exports") || true
fi
if [ "$arch" = i686 ]; then
  dll_symbols=$("$objdump" -t "$dll")
  while read -r name params; do
    bytes=$(tr ',' '\n' <<<"$params" | awk '{b += ($1 == "double" && $2 !~ /\*/) ? 8 : 4} END {print b}')
    grep -q "_${name}@${bytes}\$" <<<"$dll_symbols" || fail "$name is not a standard-call export of $bytes argument bytes"
  done <<<"$prototypes"
fi

count=$(wc -l <<<"$exports")
if [ "$failures" -eq 0 ]; then
  echo "QUENTAX.xll ($arch, $magic): $count exports, imports $(echo $imports | tr '\n' ' ')"
  echo "QuentaxDLL.dll: $(wc -l <<<"$dll_exports") exports, imports $(echo $dll_imports | tr '\n' ' ')"
  echo "1 passed, 0 failed"
else
  echo "0 passed, 1 failed"
  exit 1
fi
