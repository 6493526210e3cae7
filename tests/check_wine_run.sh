#!/usr/bin/env bash
# wine-run as a user without a display runs program after program: the
# first starts a private display and the prefix's services, the next finds
# both and starts only itself; the program's output and exit code are the
# script's; --stop ends the display and the prefix's server. A prefix of its
# own keeps the suite's out of it; --dpi 144 runs a program in the prefix at
# 144 DPI instead. Stand-ins for Xvfb and wine log each
# start before they hand on to the real ones.
set -euo pipefail
source=$1 build=$2
scratch=$(mktemp -d)
export ORVO_BUILD=$build ORVO_WINE_ROOT=$scratch/wine
starts=$scratch/starts.log
mkdir "$scratch/bin"
for tool in Xvfb wine; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexec %s "$@"\n' "$tool" "$starts" "$(command -v $tool)" >"$scratch/bin/$tool"
    chmod +x "$scratch/bin/$tool"
done
export PATH=$scratch/bin:$PATH
unset DISPLAY
cleanup() {
    "$source/scripts/wine-run" --stop >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap cleanup EXIT

failed=0
expect() {  # what, then the condition as a command
    local what=$1
    shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}
# The helper that closes a window by its title; with none to close it says so
# and ends with status 1.
helper=$build/tests/close_window.exe
run() {  # the run's name; its output goes to $scratch/NAME.out and .err
    rm -f "$starts"
    status=0
    "$source/scripts/wine-run" "$helper" "no such window" >"$scratch/$1.out" 2>"$scratch/$1.err" || status=$?
}

run first
expect "the program's exit code is the script's" [ "$status" = 1 ]
expect "the program's output reaches the caller" grep -q "no such window" "$scratch/first.err"
expect "the first run starts one display" [ "$(grep -c '^Xvfb' "$starts")" = 1 ]
expect "and says it is kept" grep -q "kept for the next one" "$scratch/first.err"
expect "and starts the prefix's services" grep -q '^wine wineboot$' "$starts"
read -r number <"$ORVO_WINE_ROOT/display"
read -r xvfb <"/tmp/.X$number-lock"

run second
expect "the second run's exit code" [ "$status" = 1 ]
expect "the second run starts no display" [ "$(grep -c '^Xvfb' "$starts" || true)" = 0 ]
expect "and nothing but the program" [ "$(cat "$starts")" = "wine $helper no such window" ]
expect "and says nothing of the display" bash -c "! grep -q 'private display' '$scratch/second.err'"

# The prefix a program runs in, read back from its own registry: 96 DPI
# unless asked for 144.
logPixels() {  # the run's name, then wine-run's options
    local name=$1
    shift
    status=0
    "$source/scripts/wine-run" "$@" reg query 'HKCU\Control Panel\Desktop' /v LogPixels \
        >"$scratch/$name.out" 2>"$scratch/$name.err" || status=$?
    tr -d '\r' <"$scratch/$name.out" | awk '$1 == "LogPixels" { print $3 }'
}
expect "a program runs at 96 DPI" [ "$(logPixels at96)" = 0x60 ]
expect "and at 144 DPI with --dpi 144" [ "$(logPixels at144 --dpi 144)" = 0x90 ]
expect "which leaves 96 DPI the default" [ "$(logPixels again96)" = 0x60 ]
status=0
"$source/scripts/wine-run" --dpi 120 "$helper" >/dev/null 2>"$scratch/dpi120.err" || status=$?
expect "another DPI is refused" [ "$status" = 2 ]
expect "with the usage" grep -q -- "--dpi 96|144" "$scratch/dpi120.err"

"$source/scripts/wine-run" --stop
# An ended process may stay a zombie: this machine's first process need not
# collect it.
ended() { [ ! -e "/proc/$1" ] || [ "$(cut -d' ' -f3 "/proc/$1/stat")" = Z ]; }
expect "--stop ends the display" ended "$xvfb"
expect "and forgets it" [ ! -e "$ORVO_WINE_ROOT/display" ]
# wineserver -p starts a server only where none runs.
for dpi in 96 144; do
    if WINEPREFIX=$ORVO_WINE_ROOT/prefix-$dpi wineserver -p 2>/dev/null; then
        WINEPREFIX=$ORVO_WINE_ROOT/prefix-$dpi wineserver -k
        echo "ok   and ends the $dpi DPI prefix's server"
    else
        echo "FAIL and ends the $dpi DPI prefix's server"
        failed=1
    fi
done
exit $failed
