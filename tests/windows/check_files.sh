#!/usr/bin/env bash
# check_files.sh BUILD_DIR SOURCE_DIR: the Windows files import and export what they should.
# QUENTAX.xll imports only Windows' own DLLs and the host's call library (the callback by ordinal
# 3, nothing else), exports every built worksheet function and the lifecycle entry points under
# their plain names, each as a standard-call function taking four bytes per argument; so does
# QuentaxDLL.dll with the functions of its header.
set -euo pipefail
build=$1
source=$2
objdump=i686-w64-mingw32-objdump
addin="$build/QUENTAX.xll"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

headers=$("$objdump" -p "$addin")
imports=$(awk '/DLL Name:/ {print $3}' <<<"$headers" | sort -u)
for dll in $imports; do
  case "${dll^^}" in
    KERNEL32.DLL | USER32.DLL | MSVCRT.DLL | XLCALL32.DLL) ;;
    *) fail "QUENTAX.xll imports $dll" ;;
  esac
done
grep -qx "XLCALL32.DLL" <<<"$imports" || fail "QUENTAX.xll does not import XLCALL32.DLL"
xlcall_entries=$(awk '/DLL Name: XLCALL32.DLL/ {on=1; next} on && /DLL Name:/ {on=0} on && NF == 3 && $1 ~ /^[0-9a-f]+$/ {print $2, $3}' <<<"$headers")
[ "$xlcall_entries" = "3 <none>" ] || fail "XLCALL32.DLL imports are '$xlcall_entries', want ordinal 3 only"

exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | awk '/^\t\[/ {print $NF}' | sort)
expected=$( (awk '/^QX_ROW\(/ {sub(/^QX_ROW\(/, ""); sub(/,.*/, ""); print}' "$source/addin/registration_rows.inc"
  printf '%s\n' xlAutoOpen xlAutoClose xlAutoRegister xlAutoAdd xlAutoRemove xlAddInManagerInfo QUENTAX_Help QUENTAX_Exit) | sort)
if [ "$exports" != "$expected" ]; then
  fail "exports differ from the built functions and entry points:"
  diff <(echo "$expected") <(echo "$exports") || true
fi

# Standard call: the compiler names a function taking N bytes of arguments _NAME@N.
symbols=$("$objdump" -t "$addin")
while read -r name letters; do
  bytes=$(( (${#letters} - 1) * 4 ))
  grep -q "_${name}@${bytes}\$" <<<"$symbols" || fail "$name is not a standard-call export of $bytes argument bytes"
done < <(awk '/^QX_ROW\(/ {sub(/^QX_ROW\(/, ""); gsub(/[",]/, " "); print $1, $2}' "$source/addin/registration_rows.inc")
for entry in xlAutoOpen@0 xlAutoClose@0 xlAutoAdd@0 xlAutoRemove@0 QUENTAX_Help@0 QUENTAX_Exit@0 xlAutoRegister@4 xlAddInManagerInfo@4; do
  grep -q "_${entry}\$" <<<"$symbols" || fail "$entry is not a standard-call export"
done

# Our stand-in for the host's call library serves the callback at ordinal 3.
xlcall_headers=$("$objdump" -p "$build/XLCALL32.DLL")
grep -Eq '\[ *2\] \+base\[ *3\]' <<<"$xlcall_headers" || fail "XLCALL32.DLL has no ordinal 3"

# QuentaxDLL.dll imports only Windows' own DLLs and exports exactly the functions of its header,
# each as a standard-call function (double 8 bytes; int and pointers 4).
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
dll_symbols=$("$objdump" -t "$dll")
while read -r name params; do
  bytes=$(tr ',' '\n' <<<"$params" | awk '{b += ($1 == "double" && $2 !~ /\*/) ? 8 : 4} END {print b}')
  grep -q "_${name}@${bytes}\$" <<<"$dll_symbols" || fail "$name is not a standard-call export of $bytes argument bytes"
done <<<"$prototypes"

count=$(wc -l <<<"$exports")
if [ "$failures" -eq 0 ]; then
  echo "QUENTAX.xll: $count exports, imports $(echo $imports | tr '\n' ' ')"
  echo "QuentaxDLL.dll: $(wc -l <<<"$dll_exports") exports, imports $(echo $dll_imports | tr '\n' ' ')"
  echo "1 passed, 0 failed"
else
  echo "0 passed, 1 failed"
  exit 1
fi
