#!/bin/sh
# The shipped DLL as a host's plug-in folder gets it: dll_face.sh OBJDUMP DLL
objdump=$1
dll=$2
fail() { echo "$dll: $*"; status=1; }
status=0
headers=$("$objdump" -p "$dll") || exit 1
sections=$("$objdump" -h "$dll") || exit 1

exports=$(printf '%s\n' "$headers" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' |
  sort | tr '\n' ' ')
[ "$exports" = "AboutDlgProc DAEAdvancedProc DAEProc ENTRYPOINT1 " ] || fail "exports $exports"
printf '%s\n' "$headers" | grep -q 'Forwarder RVA -- PLUGIN.AboutDlgProc$' || fail "AboutDlgProc is not forwarded"

imports=$(printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
[ "$imports" = "GDI32.DLL KERNEL32.DLL MSVCRT.DLL PLUGIN.DLL USER32.DLL " ] || fail "imports $imports"

printf '%s\n' "$sections" | grep -q ' \.rsrc ' || fail "no resources"
printf '%s\n' "$sections" | grep -q ' \.debug_' && fail "carries debug information"
printf '%s\n' "$sections" | grep -q ' \.gnu_debuglink ' || fail "names no debug file"
"$objdump" -h "$dll.debug" 2>/dev/null | grep -q ' \.debug_info ' || fail "no debug information beside it"

[ $status -eq 0 ] && echo "$dll: exports, imports, resources and debug information as shipped"
exit $status
