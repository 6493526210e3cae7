#!/bin/sh
# Builds tests/consumer against the toolkit (from=subdirectory or package),
# checks its imports and the manifest the toolkit gives it, and runs it
# under Wine.
set -eu
from=$1 source=$2 build=$3 install=$4
work=$build/consumer-$from
rm -rf "$work"
if [ "$from" = package ]; then
    cmake --install "$build" --prefix "$install" >/dev/null
    set -- -Dorvo_DIR="$install/lib/cmake/orvo"
else
    set -- -DORVO_SOURCE_DIR="$source"
fi
cmake -S "$source/tests/consumer" -B "$work" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64.cmake" \
    -DORVO_FROM="$from" "$@" >/dev/null
cmake --build "$work" -j 2 >/dev/null
"$source/tests/check_imports.sh" "$work/consumer.exe"
/usr/bin/python3 "$source/tests/check_manifest.py" "$work/consumer.exe"
output=$("$build/tests/wine/wine-exec" "$work/consumer.exe")
echo "$output"
[ "$(echo "$output" | tr -d '\r')" = "drew in Arial" ]
