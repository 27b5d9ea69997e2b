#!/usr/bin/env bash
# check-install.sh BUILD_DIR PREFIX: `cmake --install` into PREFIX, then every file a desktop needs
# is there and desktop-file-validate and appstreamcli accept the entry and the metainfo.
set -euo pipefail
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
expect() {
    if [ ! -e "$prefix/$1" ]; then
        echo "missing after install: $1"
        status=1
    fi
}
expect bin/glim
expect share/applications/glim.desktop
expect share/metainfo/org.glimgame.Glim.metainfo.xml
expect share/icons/hicolor/32x32/apps/glim.png
expect share/icons/hicolor/128x128/apps/glim.png
expect share/man/man6/glim.6
expect share/man/man6/glim-display-guardian.6
[ -x "$prefix/bin/glim" ] || { echo "bin/glim is not executable"; status=1; }
# The sound libraries are loaded when the first sound is wanted, not with the game.
# ldd's output is read whole first: with pipefail, a grep -q that stops early would make ldd's
# broken pipe look like a missing library.
game_libs=$(ldd "$prefix/bin/glim")
if grep -i 'libSDL' <<<"$game_libs"; then
    echo "the game links SDL: its start would load it and the sixty libraries behind it"
    status=1
fi
# The game a player installs carries none of the tests' drivers (tests/driven): no variable of theirs
# is read and no log of theirs written, whatever the player's environment holds.
for driver in GLIM_VIRTUAL_PAD glim.sight; do
    if grep -aq "$driver" "$prefix/bin/glim"; then
        echo "the installed game carries the tests' $driver"
        status=1
    fi
done
# The game finds its display guardian in its own folder; the guardian answers the game within a
# few milliseconds only as long as it loads nothing of Qt or SDL.
expect bin/glim-display-guardian
if [ -x "$prefix/bin/glim-display-guardian" ]; then
    guardian_libs=$(ldd "$prefix/bin/glim-display-guardian")
    if grep -Ei 'libQt|libSDL' <<<"$guardian_libs"; then
        echo "the display guardian links Qt or SDL"
        status=1
    fi
    grep -q libXrandr <<<"$guardian_libs" ||
        { echo "the display guardian does not link XRandR"; status=1; }
else
    echo "bin/glim-display-guardian is not executable"
    status=1
fi

desktop-file-validate "$prefix/share/applications/glim.desktop" || status=1
# One main category, so that a menu lists the game once, among the games for children.
grep -qx 'Categories=Game;ArcadeGame;KidsGame;' "$prefix/share/applications/glim.desktop" ||
    { echo "the entry is not filed under Game with ArcadeGame and KidsGame"; status=1; }
metainfo=$prefix/share/metainfo/org.glimgame.Glim.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" || status=1
# The software centre starts the game through the desktop entry the metainfo names.
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -n "$launchable" ] && [ -e "$prefix/share/applications/$launchable" ] ||
    { echo "the metainfo's launchable '$launchable' is not an installed desktop entry"; status=1; }
# The controls Glim is played with, as software centres show them.
for control in keyboard pointing gamepad; do
    grep -q "<control>$control</control>" "$prefix/share/metainfo/org.glimgame.Glim.metainfo.xml" ||
        { echo "the metainfo does not declare the $control control"; status=1; }
done

# The entry and the metainfo speak every language the game has a catalogue for.
source=$(cd "$(dirname "$0")/../.." && pwd)
for catalogue in "$source"/texts/translations/glim_*.ts; do
    language=$(basename "$catalogue" .ts)
    language=${language#glim_}
    for key in GenericName Comment Keywords; do
        grep -q "^$key\[$language\]=" "$prefix/share/applications/glim.desktop" ||
            { echo "the entry has no $key[$language]"; status=1; }
    done
    # Each action of the entry ("Play without sound", "Play with spoken goals") is named in every
    # language too; the entry's own name, Glim, is the same in all of them.
    awk -v language="$language" '/^\[Desktop Action / { action = $0; named[action] = 0 }
        action && index($0, "Name[" language "]=") == 1 { named[action]++ }
        END { for (a in named) if (named[a] != 1) { print "the action " a " has no Name[" language "]"; bad = 1 }
              exit bad }' "$prefix/share/applications/glim.desktop" || status=1
    for element in summary p li; do
        grep -q "<$element xml:lang=\"$language\">" "$prefix/share/metainfo/org.glimgame.Glim.metainfo.xml" ||
            { echo "the metainfo has no $element in $language"; status=1; }
    done
done

for size in 32 128; do
    got=$(/usr/bin/python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]))" \
        "$prefix/share/icons/hicolor/${size}x${size}/apps/glim.png")
    [ "$got" = "$size $size" ] || { echo "the ${size}x${size} icon is $got"; status=1; }
done
[ $status -eq 0 ] && echo "install tree is complete and valid"
exit $status
