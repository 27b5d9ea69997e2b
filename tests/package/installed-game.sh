#!/usr/bin/env bash
# installed-game.sh ROOT: mmdebstrap's customize hook of clean-root-install.sh, run on this machine
# with the fresh root at ROOT. Installs the package with apt-get, plays the installed game on the
# Xvfb given by GLIM_DISPLAY_NUMBER, purges the package and compares the root's files before and
# after. GLIM_DEB is the package, GLIM_WORK a scratch folder, GLIM_KEPT where screens and logs go.
set -euo pipefail
root=$1
here=$(cd "$(dirname "$0")" && pwd)
number=$GLIM_DISPLAY_NUMBER
kept=$GLIM_KEPT
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }

# The root's files, leaving out what apt and dpkg keep about themselves and what a player's
# session leaves in /root, /tmp and /run (the score table, the game's lock), which no package owns.
files() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./root \
        -o -path ./run -o -path ./var/cache -o -path ./var/log -o -path ./var/lib/apt -o -path ./var/lib/dpkg \) \
        -prune -o -print | sort)
}

status=0
fail() {
    echo "installed game: $*"
    status=1
}

cp "$GLIM_DEB" "$root/tmp/"
files >"$GLIM_WORK/before"
echo "== apt-get install ./$(basename "$GLIM_DEB")"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "/tmp/$(basename "$GLIM_DEB")" >"$kept/apt-install.log" 2>&1 ||
    { tail -30 "$kept/apt-install.log"; echo "installed game: apt-get could not install the package"; exit 1; }
# The recommendations resolve from the archive too.
in_root apt-get install -s -q qt6-wayland qt6-translations-l10n >/dev/null ||
    fail "the recommended packages do not resolve"
files >"$GLIM_WORK/installed"
in_root dpkg-query -L glim | sort >"$GLIM_WORK/owned"

version=$(in_root /usr/games/glim --version 2>&1) || true
echo "glim --version: $version"
grep -q "$(dpkg-deb --field "$GLIM_DEB" Version)" <<<"$version" ||
    fail "/usr/games/glim --version does not answer with the package's version"

# The game on this machine's Xvfb: its socket bound into the root, a private runtime folder of
# its own, sound to SDL's dummy output, started from /root as a menu launch starts from home.
socket=/tmp/.X11-unix/X$number
# The processes whose program is the root's PATH (seen from here, the root's path comes first).
running() {
    for exe in /proc/[0-9]*/exe; do
        [ "$(readlink "$exe" 2>/dev/null)" = "$root$1" ] && basename "$(dirname "$exe")"
    done
    true
}
stop_game() {
    for pid in $(running /usr/games/glim); do kill "$pid" 2>/dev/null || true; done
    [ -z "${launch:-}" ] || wait "$launch" 2>/dev/null || true
    umount "$root$socket" 2>/dev/null || true
}
trap stop_game EXIT
# The socket's file may be gone by now: once, with other suites' X servers starting beside this
# one, it was, 30 s after the server took the display. The game then reaches the server through
# its abstract socket of the same name, which the root shares with this machine.
mkdir -p "$root/tmp/.X11-unix"
if [ -S "$socket" ]; then
    touch "$root$socket"
    mount --bind "$socket" "$root$socket"
fi
mkdir -m 700 -p "$root/run/glim-player"
in_root env DISPLAY=:$number XDG_RUNTIME_DIR=/run/glim-player SDL_AUDIODRIVER=dummy \
    sh -c 'cd /root && exec /usr/games/glim' >"$kept/game.log" 2>&1 &
launch=$!

if ! timeout 30 xdotool search --sync --onlyvisible --name '^Glim$' >/dev/null; then
    fail "no window captioned Glim appeared within 30 s"
fi
/usr/bin/python3 "$here/screen.py" start ":$number" "$kept/start.png" 30 || fail "the start screen is not the game's"
# The game started its guardian from beside itself, from the root's /usr/games.
game=$(running /usr/games/glim)
guardian=""
for pid in $(running /usr/games/glim-display-guardian); do
    [ "$(ps -o ppid= -p "$pid" | tr -d ' ')" = "$game" ] && guardian=$pid
done
[ -n "$game" ] || fail "the installed game is not running"
[ -n "$guardian" ] || fail "the installed game did not start /usr/games/glim-display-guardian beside itself"

# Enter presses Continue, which has the focus: the level's frames move the objects.
xdotool key Return
/usr/bin/python3 "$here/screen.py" frames ":$number" "$kept/play.png" 30 || fail "a level started with Enter draws no frames"
stop_game
trap - EXIT

echo "== apt-get purge glim"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q glim >"$kept/apt-purge.log" 2>&1 ||
    { tail -30 "$kept/apt-purge.log"; fail "apt-get could not purge the package"; }
files >"$GLIM_WORK/after"
[ "$(in_root dpkg-query -W -f='${db:Status-Status}' glim 2>/dev/null || true)" = not-installed ] ||
    [ -z "$(in_root dpkg-query -W -f='${db:Status-Status}' glim 2>/dev/null || true)" ] ||
    fail "dpkg still knows glim after the purge"
# Nothing of the package stays but folders that other packages own, and the purge neither
# added a file nor took one that was not the package's.
while read -r path; do
    [ -e "$root$path" ] || [ -L "$root$path" ] || continue
    if [ -d "$root$path" ] && in_root dpkg-query -S "$path" >/dev/null 2>&1; then
        continue
    fi
    fail "left behind after the purge: $path"
done <"$GLIM_WORK/owned"
added=$(comm -13 "$GLIM_WORK/installed" "$GLIM_WORK/after")
[ -z "$added" ] || fail "the purge left files that were not there when it was installed: $added"
taken=$(comm -23 "$GLIM_WORK/installed" "$GLIM_WORK/after" | sed 's|^\.||' | sort | comm -23 - "$GLIM_WORK/owned")
[ -z "$taken" ] || fail "the purge removed files that were not the package's: $taken"
echo "installed game: $(wc -l <"$GLIM_WORK/owned") paths of the package, $(comm -13 "$GLIM_WORK/before" "$GLIM_WORK/installed" | wc -l) new paths with its dependencies"
exit $status
