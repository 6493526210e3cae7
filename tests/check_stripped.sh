#!/bin/sh
# Fails when a release program still carries its symbol table or debugging
# sections: what ships is stripped.
set -eu
exe=$1
if x86_64-w64-mingw32-objdump -f "$exe" | grep -q HAS_SYMS; then
    echo "$(basename "$exe") has a symbol table"
    exit 1
fi
if x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug'; then
    echo "$(basename "$exe") has debugging sections"
    exit 1
fi
echo "$(basename "$exe") is stripped: $(wc -c <"$exe") bytes"
