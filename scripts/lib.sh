# Shared set-up for scripts/run, scripts/test and scripts/bench: packages, build, Wine
# prefixes and a private X display. Sourced, not run.

ORVO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ORVO_BUILD=${ORVO_BUILD:-$ORVO_ROOT/build}  # another build directory keeps its own prefixes
ORVO_JOBS=${ORVO_JOBS:-$(nproc)}  # compile jobs and test cases at once; fewer beside other work
ORVO_WINE_ROOT=${ORVO_WINE_ROOT:-$ORVO_BUILD/tests/wine}  # the prefixes are test fixtures

ORVO_PACKAGES="wine wine64 xvfb xauth xdotool x11-utils imagemagick cmake make python3 python3-pefile
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest fonts-liberation2 fonts-ipafont-gothic"

orvo_log() { echo "== $*"; }

# Installs whatever of the packages a fresh Debian machine lacks.
orvo_install_packages() {
    # One query for every package (a query each cost 0.2 s of every launch);
    # a package dpkg does not know is not listed, and counts as missing.
    # dpkg-query fails when any package is unknown, as on a fresh machine:
    # its list of the others still counts.
    local installed missing=""
    installed=$({ dpkg-query -W -f='${Package} ${Status}\n' $ORVO_PACKAGES 2>/dev/null || true; } |
        grep 'ok installed$' | cut -d' ' -f1 | cut -d: -f1 || true)
    for package in $ORVO_PACKAGES; do
        grep -qx "${package%%:*}" <<<"$installed" || missing="$missing $package"
    done
    [ -z "$missing" ] && return 0
    orvo_log "installing:$missing"
    local sudo=""
    [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
}

orvo_build() {
    orvo_log "building in $ORVO_BUILD"
    cmake -S "$ORVO_ROOT" -B "$ORVO_BUILD" -DCMAKE_TOOLCHAIN_FILE="$ORVO_ROOT/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$ORVO_BUILD" -j "$ORVO_JOBS" -- --no-print-directory "$@"
}

orvo_wine_env() {
    export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# A persistent server per prefix keeps every later start fast. Succeeds
# when it started one; fails when one runs already, from an earlier command
# (wineserver -p then ends at once with status 2).
orvo_start_wineserver() {
    mkdir -p "$WINEPREFIX"
    wineserver -p 2>/dev/null
}

# Writes the prefix's fixed settings as a UTF-16 .reg (wine mangles
# REG_MULTI_SZ in ANSI files).
orvo_write_settings() {
    local dpi=$1 link
    link=$(printf 'ipag.ttf,IPAGothic\0\0' | iconv -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',,' | sed 's/^,//;s/,$//')
    {
        printf 'Windows Registry Editor Version 5.00\n\n'
        # Wine draws the frames itself: no window manager, no 2 s stall per hide.
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Decorated"="N"\n"Managed"="N"\n\n'
        # A crash ends the program instead of waiting in the debugger.
        printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\n"Debugger"=""\n\n'
        printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n\n' "$dpi"
        printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\n'
        printf '"Arial"="Liberation Sans"\n"Consolas"="Liberation Mono"\n\n'
        # Edit controls go through Uniscribe, which ignores SystemLink.
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Uniscribe\\Fallback]\n'
        printf '"616e616b"="IPAGothic"\n"696e6168"="IPAGothic"\n"6e74616c"="IPAGothic"\n\n'
        printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\n'
        for family in Sans Mono; do
            for style in '' ' Bold' ' Italic' ' Bold Italic'; do
                printf '"Liberation %s%s"=hex(7):%s\n' "$family" "$style" "$link"
            done
        done
        printf '"Tahoma"=hex(7):%s\n"Tahoma Bold"=hex(7):%s\n' "$link" "$link"
    } | iconv -f UTF-8 -t UTF-16LE | { printf '\377\376'; cat; }
}

# Starts the prefix's desktop process (explorer.exe /desktop). Left to the
# tests, two of them starting at once race for it and one stalls for up to
# half a minute. Any program that looks for a window starts it.
orvo_start_desktop() {
    wine "$ORVO_BUILD/tests/close_window.exe" "no such window" >/dev/null 2>&1 || true
}

# Creates (once) the prefix for one DPI, then starts its server, its
# background services and its desktop. Needs the build: the desktop is
# started with one of its helpers.
orvo_prepare_prefix() {
    local dpi=$1 prefix=$ORVO_WINE_ROOT/prefix-$1
    orvo_wine_env "$prefix"
    local settings=$ORVO_WINE_ROOT/settings-$dpi.reg
    orvo_write_settings "$dpi" >"$settings.new"
    if [ -f "$prefix/.orvo-ready" ] && cmp -s "$settings.new" "$settings"; then
        rm "$settings.new"
    else
        orvo_log "preparing the Wine prefix for $dpi DPI"
        mv "$settings.new" "$settings"
        wineserver -k 2>/dev/null || true  # a server left running would keep -w below waiting
        wine wineboot -i >/dev/null 2>&1
        # Debian's wine does not install its own fonts (Tahoma, Marlett) into new prefixes.
        ln -sf /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
        wine reg import "$settings" >/dev/null 2>&1
        # A new prefix goes on installing in the background for a while; tests
        # running meanwhile stall for up to half a minute each.
        wineserver -w
        touch "$prefix/.orvo-ready"
    fi
    # A server that runs already was started here, with the services and
    # the desktop after it: they run as long as it does.
    orvo_start_wineserver || return 0
    # Started by the first test instead, the services would inherit its
    # output pipe and hold it open (ctest then waits for them).
    wine wineboot >/dev/null 2>&1 || true
    orvo_start_desktop
}

# Keeps a program with a window running in the prefix until its server is
# stopped, so that its background services and desktop never shut down and
# restart inside a test, where they would inherit and hold that test's
# output pipe (ctest then waits for them).
orvo_hold_prefix() {
    local dpi=$1
    orvo_wine_env "$ORVO_WINE_ROOT/prefix-$dpi"
    wine "$ORVO_BUILD/tests/hold_prefix.exe" </dev/null >/dev/null 2>&1 &
}

# wineserver -k asks the server to end and then looks for it at growing
# intervals, 0.75 s in all for a server that ends in 0.5 s; wineserver -w
# returns as soon as it has ended.
orvo_stop_wineservers() {
    local prefix asking
    for prefix in "$ORVO_WINE_ROOT"/prefix-*; do
        [ -d "$prefix" ] || continue
        WINEPREFIX=$prefix wineserver -k 2>/dev/null &
        asking=$!
        WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
        kill $asking 2>/dev/null || true
        wait $asking 2>/dev/null || true
    done
}

# Starts Xvfb on the first free display and exports DISPLAY. With
# --detached it runs in a session of its own and outlives the script.
orvo_start_display() {
    local n=95 pid="" tries=0
    while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
    if [ "${1:-}" = --detached ]; then
        setsid -f Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1
    else
        Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        pid=$!
        ORVO_XVFB_PID=$pid
    fi
    export DISPLAY=:$n
    while [ ! -e /tmp/.X11-unix/X$n ]; do
        tries=$((tries + 1))
        if [ $tries -gt 200 ] || { [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; }; then
            echo "Xvfb did not start on :$n" >&2
            return 1
        fi
        sleep 0.05
    done
}

orvo_stop_display() {
    [ -n "${ORVO_XVFB_PID:-}" ] && kill "$ORVO_XVFB_PID" 2>/dev/null || true
}

# The private display that programs run without a $DISPLAY share: started
# by the first, kept for the next (starting a display, the prefix's server
# and its services again for every program cost a second or more), in a
# session of its own, so that Ctrl+C in a program's terminal leaves it be.
# $ORVO_WINE_ROOT/display holds its number; the X server's lock file, its
# process.
ORVO_KEPT_DISPLAY=$ORVO_WINE_ROOT/display

# The kept display's process, if it still runs; its number is exported as
# DISPLAY.
orvo_find_kept_display() {
    local number pid
    read -r number 2>/dev/null <"$ORVO_KEPT_DISPLAY" || return 1
    read -r pid 2>/dev/null <"/tmp/.X$number-lock" || return 1
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] && [ -e "/tmp/.X11-unix/X$number" ] || return 1
    export DISPLAY=:$number
    ORVO_KEPT_XVFB_PID=$pid
}

orvo_use_kept_display() {
    orvo_find_kept_display && return 0
    orvo_start_display --detached
    mkdir -p "$ORVO_WINE_ROOT"
    echo "${DISPLAY#:}" >"$ORVO_KEPT_DISPLAY"
    echo "wine-run: no \$DISPLAY, so programs run on a private display, $DISPLAY, kept for the next one" \
        "(./scripts/wine-run --stop ends it)" >&2
}

# Returns once the X server has ended (it takes its socket away last).
orvo_stop_kept_display() {
    if orvo_find_kept_display; then
        kill "$ORVO_KEPT_XVFB_PID" 2>/dev/null || true
        local tries=0
        while [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && [ $tries -lt 100 ]; do
            tries=$((tries + 1))
            sleep 0.05
        done
    fi
    rm -f "$ORVO_KEPT_DISPLAY"
}
