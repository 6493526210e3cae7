#!/usr/bin/env bash
# The scripts' package step on a machine that lacks some packages, as a fresh
# one does: dpkg knows nothing of them, and they must still be installed. A
# stand-in apt-get records what it is asked for.
set -euo pipefail
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >>"$APT_LOG"
STUB
cat >"$scratch/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
chmod +x "$scratch/apt-get" "$scratch/sudo"
export PATH=$scratch:$PATH APT_LOG=$scratch/apt.log
failed=0
check() {  # name, packages, the install line wanted ("" for no apt-get at all)
    local name=$1 wanted=$3
    rm -f "$APT_LOG"
    # In a shell of its own with the scripts' options: a condition here
    # would switch off the -e that ends them.
    if ! bash -c 'set -euo pipefail; source "$1/scripts/lib.sh"; ORVO_PACKAGES=$2; orvo_install_packages' \
        package-step "$root" "$2" >/dev/null; then
        echo "FAIL $name: the package step failed"
        failed=1
        return
    fi
    local asked
    asked=$(grep '^install' "$APT_LOG" 2>/dev/null || true)
    if [ "$asked" != "$wanted" ]; then
        echo "FAIL $name: apt-get was asked for '${asked}', not '${wanted}'"
        failed=1
    else
        echo "ok   $name"
    fi
}
check "every package there" "bash coreutils" ""
check "one unknown to dpkg" "bash orvo-no-such-package" "install -y -qq orvo-no-such-package"
check "all unknown" "orvo-no-such-a orvo-no-such-b" "install -y -qq orvo-no-such-a orvo-no-such-b"
exit $failed
