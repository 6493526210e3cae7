#!/bin/sh
# Fails when a program imports any DLL but Kernel32 and the C runtime.
set -eu
exe=$1
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z')
echo "$(basename "$exe") imports:" $dlls
other=$(echo "$dlls" | grep -v -E '^(kernel32|msvcrt|ucrtbase)\.dll$|^api-ms-win-crt-' || true)
if [ -n "$other" ]; then
    echo "unexpected imports:" $other
    exit 1
fi
echo "$dlls" | grep -q '^kernel32\.dll$'
