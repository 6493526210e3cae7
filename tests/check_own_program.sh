#!/usr/bin/env bash
# Follows the README's steps for one's own program exactly as written: the
# CMakeLists.txt, main.cpp and commands below its "own program" markers, with
# $HOME and $MYAPP in a scratch folder. The program opens its window, which
# is closed the way its close button would; it must end with exit code 0.
set -euo pipefail
source=$1 build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch/home MYAPP=$scratch/myapp
mkdir -p "$HOME" "$MYAPP"

# The fenced block that follows "<!-- own program: NAME -->".
block() {
    awk -v marker="<!-- own program: $1 -->" '
        $0 == marker { found = 1; next }
        found && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$source/README.md"
}
block CMakeLists.txt >"$MYAPP/CMakeLists.txt"
block main.cpp >"$MYAPP/main.cpp"
block commands >"$scratch/commands.sh"
for file in "$MYAPP/CMakeLists.txt" "$MYAPP/main.cpp" "$scratch/commands.sh"; do
    [ -s "$file" ] || { echo "README: no block for $(basename "$file")"; exit 1; }
done

cd "$source"
bash -e "$scratch/commands.sh" >"$scratch/log" 2>&1 &
steps=$!
# Building takes a while; then the window shows.
closed=no
for _ in $(seq 600); do
    if ! kill -0 $steps 2>/dev/null; then break; fi
    if [ -f "$MYAPP/build/myapp.exe" ] &&
        "$build/tests/wine/wine-exec" "$build/tests/close_window.exe" Drawing >/dev/null 2>&1; then
        closed=yes
        break
    fi
    sleep 0.5
done
status=0
wait $steps || status=$?
cat "$scratch/log"
[ "$closed" = yes ] || { echo "the program's window never showed"; exit 1; }
"$source/tests/check_imports.sh" "$MYAPP/build/myapp.exe"
echo "myapp exited with code $status"
exit $status
