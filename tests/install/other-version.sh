#!/usr/bin/env bash
# other-version.sh GAME WORK: the project's version in CMakeLists.txt is the one version the game
# names. The checkout is copied into WORK with the next minor version there, built and installed;
# the installed game answers --version and --help with it, its manual pages and metainfo carry it
# and no installed text names the old one; and on an X server, in English and in every language of
# a catalogue, its start screen differs from GAME's (the checkout's own build) where the version
# stands, under the logo and in the line at the bottom, and nowhere else the two games draw alike.
set -euo pipefail
game=$(realpath "$1")
work=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
status=0
fail() {
    echo "other version: $*"
    status=1
}

version=$(sed -n 's/^project(Glim VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || { echo "other version: CMakeLists.txt names no version"; exit 1; }
other=${version%.*}.$((${version##*.} + 1))

rm -rf "$work" && mkdir -p "$work/source"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    (cd "$source_dir" && while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done) |
    tar -C "$source_dir" --null -T - -cf - | tar -xf - -C "$work/source"
sed -i "s/^project(Glim VERSION $version /project(Glim VERSION $other /" "$work/source/CMakeLists.txt"
grep -q "^project(Glim VERSION $other " "$work/source/CMakeLists.txt" ||
    { echo "other version: the copy's CMakeLists.txt did not take version $other"; exit 1; }

echo "other version: building $other beside $version"
cmake -S "$work/source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$work/build" --parallel "${GLIM_JOBS:-2}" --target glim glim-display-guardian >"$work/build.log" ||
    { tail -20 "$work/build.log"; exit 1; }
cmake --install "$work/build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix

answer=$("$prefix/bin/glim" --version)
[ "$answer" = "Glim $other" ] || fail "--version answers '$answer', not 'Glim $other'"
"$prefix/bin/glim" --help | grep -q "^Glim $other, " || fail "--help does not open with 'Glim $other, '"
for page in glim glim-display-guardian; do
    grep -q "^\.TH .* \"Glim $other\" " "$prefix/share/man/man6/$page.6" ||
        fail "the manual page $page.6 is not of Glim $other"
done
metainfo=$prefix/share/metainfo/org.glimgame.Glim.metainfo.xml
grep -q "<release version=\"$other\" date=\"[0-9-]*\"/>" "$metainfo" || fail "the metainfo's release is not $other"
appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null || fail "the metainfo does not validate"
stale=$(grep -rlF "$version" "$prefix/share" || true)
[ -z "$stale" ] || fail "installed files still name $version: $stale"

# The two games' start screens, one language after the other, on one Xvfb of the game's size.
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT
source "$source_dir/tests/support/x-server.sh"
glim_start_x_server xvfb "$work" 640x480 || { cat "$work/xvfb.log"; exit 1; }
pids+=("$glim_x_server_pid")
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# The games start on a desktop whose window manager runs already.
for _ in $(seq 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.025
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { cat "$work/openbox.log"; echo "other version: openbox did not manage the screen within 10 s"; exit 1; }
mkdir -p "$work/play" && mkdir -m 700 -p "$work/runtime"

# start_screen PROGRAM LANGUAGE PNG: the program's start screen in that language ("en": none
# chosen, the C locale), saved as PNG; the game is ended with Exit.
start_screen() {
    local program=$1 language=$2 png=$3 arguments=()
    [ "$language" = en ] || arguments=(--lang "$language")
    (cd "$work/play" && exec env -u QT_QPA_PLATFORM LANG=C LC_ALL=C XDG_RUNTIME_DIR="$work/runtime" \
        SDL_AUDIODRIVER=dummy "$program" "${arguments[@]}") >>"$work/games.log" 2>&1 &
    local pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name '^Glim$' >/dev/null &&
        /usr/bin/python3 "$source_dir/tests/package/screen.py" start "$DISPLAY" "$png" 30 ||
        fail "$program showed no start screen in $language"
    xdotool mousemove 568 156 click 1 # Exit
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null && fail "$program did not end within 10 s of Exit"
    wait "$pid" 2>/dev/null || true
}

languages=(en)
for catalogue in "$source_dir"/ui/translations/glim_*.ts; do
    language=$(basename "$catalogue" .ts)
    languages+=("${language#glim_}")
done
for language in "${languages[@]}"; do
    start_screen "$game" "$language" "$work/$version-$language.png"
    start_screen "$prefix/bin/glim" "$language" "$work/$other-$language.png"
    [ -s "$work/$version-$language.png" ] && [ -s "$work/$other-$language.png" ] || continue
    /usr/bin/python3 "$here/version-places.py" "$work/$version-$language.png" "$work/$other-$language.png" ||
        fail "in $language the start screens of $version and $other do not differ just where the version stands"
done
[ $status -eq 0 ] && echo "other version: $other shows wherever $version did, in ${#languages[@]} languages"
exit $status
