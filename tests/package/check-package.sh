#!/usr/bin/env bash
# check-package.sh DEB: the Debian package that scripts/package built holds exactly the game's
# files with Debian's modes and owners, its control fields declare what the game needs (what it
# opens at run time too, and the Qt it was built with, as the .buildinfo beside it names it), its
# programs are stripped and hardened, and its copyright, changelog and manual pages say what they
# should in the forms Debian's tools read. (lintian has checked the whole upload already.)
set -euo pipefail
deb=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "package: $*"
    status=1
}

# The file list, with modes and owners, straight from the archive.
expected_files='./usr/games/glim 0755
./usr/games/glim-display-guardian 0755
./usr/share/applications/glim.desktop 0644
./usr/share/doc/glim/changelog.Debian.gz 0644
./usr/share/doc/glim/copyright 0644
./usr/share/icons/hicolor/128x128/apps/glim.png 0644
./usr/share/icons/hicolor/32x32/apps/glim.png 0644
./usr/share/man/man6/glim-display-guardian.6.gz 0644
./usr/share/man/man6/glim.6.gz 0644
./usr/share/metainfo/org.glimgame.Glim.metainfo.xml 0644'
contents=$(dpkg-deb --contents "$deb")
got_files=$(awk '$1 !~ /^d/ { m = 0; for (i = 2; i <= 10; i++) m = m * 2 + (substr($1, i, 1) != "-");
    printf "%s %04o\n", $6, m }' <<<"$contents" | sort)
[ "$got_files" = "$expected_files" ] ||
    fail "the files differ from the game's list:"$'\n'"$(diff <(echo "$expected_files") <(echo "$got_files") || true)"
awk '$2 != "root/root" { print "package: not owned by root: " $6; bad = 1 } END { exit bad }' <<<"$contents" || status=1
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print "package: folder " $6 " is " $1; bad = 1 } END { exit bad }' \
    <<<"$contents" || status=1

# The control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = glim ] || fail "Package is $(field Package)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority is $(field Priority)"
version=$(sed -n 's/^project(Glim VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
package_version=$(dpkg-parsechangelog -l "$here/../../debian/changelog" -S Version)
[ "$(field Version)" = "$package_version" ] || fail "Version is $(field Version), the changelog's is $package_version"
[ "${package_version%-*}" = "$version" ] || fail "the package's upstream version is not the project's $version"
[ "$(basename "$deb")" = "glim_${package_version}_$(dpkg --print-architecture).deb" ] ||
    fail "the file is named $(basename "$deb")"
depends=$(field Depends | tr -d ' ' | tr ',' '\n' | sed 's/(.*//')
# Opened at run time or needed for the look, and what dpkg-shlibdeps finds the programs link
# (libqt6gui6 holds Qt's X11 platform plugin as well).
for wanted in libsdl2-mixer-2.0-0 libsdl2-2.0-0 fonts-comic-neue fonts-dejavu-core \
    libc6 libqt6core6 libqt6gui6 libqt6widgets6 libxrandr2 libx11-6; do
    grep -qx "$wanted" <<<"$depends" || fail "Depends lacks $wanted"
done
# The private Qt interfaces the game uses hold for exactly the Qt it was built with; dpkg-shlibdeps
# finds them through Qt's symbols files and asks for that build.
buildinfo=${deb%.deb}.buildinfo
qt=$(sed -n 's/^ *libqt6core6 (= \([^)+~-]*\).*/\1/p' "$buildinfo" 2>/dev/null | head -1)
[ -n "$qt" ] || fail "$(basename "$buildinfo") names no libqt6core6 the package was built with"
grep -qF "qt6-base-abi (= $qt)" <<<"$(field Depends)" || fail "Depends lacks qt6-base-abi (= $qt)"
# Qt's Wayland platform plugin and Qt's own texts (a message box's buttons) in the player's language.
# Loaded at run time and not needed to play: the Wayland platform, Qt's own texts, and the spoken
# goals' synthesizer with its voices.
[ "$(field Recommends | tr -d ' ' | tr ',' '\n' | sort | tr '\n' ' ')" = "espeak-ng-data libespeak-ng1 qt6-translations-l10n qt6-wayland " ] ||
    fail "Recommends is $(field Recommends)"
! grep -q espeak <<<"$(field Depends)" || fail "Depends asks for the synthesizer, which the game plays without"
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 6 ] || fail "the extended description has fewer than five lines"

dpkg-deb -x "$deb" "$work/root"
root=$work/root

# The programs: stripped, position-independent, full RELRO, stack protector, fortified calls.
for program in glim glim-display-guardian; do
    elf=$root/usr/games/$program
    headers=$(readelf -h -l -d -S -W "$elf")
    ! grep -q '\.symtab' <<<"$headers" || fail "$program is not stripped"
    grep -q 'Type:.*DYN' <<<"$headers" || fail "$program is not position-independent"
    grep -q 'GNU_RELRO' <<<"$headers" || fail "$program has no RELRO segment"
    grep -Eq 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' <<<"$headers" || fail "$program is not bound at load"
done
symbols=$(readelf --dyn-syms -W "$root/usr/games/glim")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "glim is built without the stack protector"
grep -Eq '__[a-z_]+_chk@' <<<"$symbols" || fail "glim calls no fortified function"

# The copyright file: Debian's machine-readable format, the licence text that of LICENSE.
copyright=$root/usr/share/doc/glim/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'Copyright: 2026 The Glim developers' "$copyright" || fail "the copyright file names no holder"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file declares no Expat (MIT) licence"
# The text is the stand-alone License paragraph's, after the last "License: Expat" line.
awk '{ line[NR] = $0 } /^License: Expat$/ { from = NR + 1 } END { for (i = from; i <= NR; i++) print line[i] }' \
    "$copyright" | sed 's/^ //; s/^\.$//' >"$work/license"
sed -n '/^Permission is hereby granted/,$p' "$here/../../LICENSE" >"$work/upstream-license"
diff -u "$work/upstream-license" "$work/license" >/dev/null || fail "the copyright file's licence text is not LICENSE's"

# Compressed the way Debian's tools compress: no name and no time stamp in the gzip header, so the
# same sources make the same package.
for packed in usr/share/doc/glim/changelog.Debian.gz usr/share/man/man6/glim.6.gz \
    usr/share/man/man6/glim-display-guardian.6.gz; do
    header=$(od -An -tx1 -N8 "$root/$packed" | tr -d ' \n')
    [ "${header:0:6}" = 1f8b08 ] || fail "$packed is not gzip"
    [ "${header:6:2}" = 00 ] || fail "$packed carries its file name"
    [ "${header:8:8}" = 00000000 ] || fail "$packed carries a time stamp"
done
[ "$(dpkg-parsechangelog -l "$root/usr/share/doc/glim/changelog.Debian.gz" -S Version 2>/dev/null)" = "$package_version" ] ||
    fail "the changelog's latest entry is not version $package_version"
for page in glim glim-display-guardian; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -Tutf8 "$root/usr/share/man/man6/$page.6.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the manual page $page.6 has faults: $warnings"
done
manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/usr/share/man/man6/glim.6.gz" 2>/dev/null)
for topic in 'HOW TO PLAY' OPTIONS FILES --no-mode-switch --version --speak 'SPOKEN GOALS' Glim.nrz 'current directory' "Glim $version"; do
    grep -q -- "$topic" <<<"$manual" || fail "the manual page does not tell of $topic"
done

[ $status -eq 0 ] && echo "package $(basename "$deb") is complete and clean"
exit $status
