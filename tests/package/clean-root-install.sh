#!/usr/bin/env bash
# clean-root-install.sh DEB: makes a fresh Debian 12 root with mmdebstrap from this machine's
# mirror, installs DEB there with apt-get, plays the installed game on an Xvfb of this machine
# (its socket bound into the root) and purges the package again (installed-game.sh does the steps
# inside the root). Where this machine cannot make such a root it says why and exits with 77.
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
sources=/etc/apt/sources.list.d/debian.sources

skip() {
    echo "clean-root install skipped: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "making a root and entering it with chroot needs root"
for tool in mmdebstrap Xvfb openbox xdotool xrandr; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -r "$sources" ] || skip "$sources, the mirror to make the root from, is missing"
mirror=$(sed -n 's|^URIs: *http://\([^/ ]*\).*|\1|p' "$sources" | head -1)
[ -n "$mirror" ] || skip "$sources names no http mirror"
timeout 15 bash -c "exec 3<>/dev/tcp/$mirror/80" 2>/dev/null || skip "the mirror $mirror cannot be reached"

work=$(mktemp -d /tmp/glim-clean-root.XXXXXX)
# The screens and logs are kept beside the package, for a look after the run.
kept=$(dirname "$deb")/clean-root
rm -rf "$kept" && mkdir -p "$kept"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A free display number, chosen by the server itself.
source "$here/../support/x-server.sh"
glim_start_x_server xvfb "$work" 1024x768 || { cat "$work/xvfb.log"; exit 1; }
pids+=("$glim_x_server_pid")
number=${DISPLAY#:}
# A 640 x 480 mode beside the desktop's, so the game switches to it and starts its guardian.
xrandr --newmode glim-640x480 25.18 640 656 752 800 480 490 492 525
xrandr --addmode screen glim-640x480
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)

started=$(date +%s)
GLIM_DEB=$deb GLIM_WORK=$work GLIM_KEPT=$kept GLIM_DISPLAY_NUMBER=$number \
    mmdebstrap --mode=root --variant=apt --quiet bookworm /dev/null "$sources" \
    --customize-hook="\"$here/installed-game.sh\" \"\$1\""
echo "clean-root install passed in $(($(date +%s) - started)) s"
