#!/usr/bin/env bash
# check-debian.sh [DIR]: the Debian packages that scripts/package built into DIR (build-package
# unless given), checked the way Debian checks them, each step timed:
#   - the binary package's files, fields and programs (check-package.sh);
#   - autopkgtest: debian/tests against the built .debs, in the chroot tarball the build used,
#     entered through a user namespace;
#   - piuparts: install, purge and install again in a fresh copy of that chroot;
#   - reproducibility: the same tree built again in another folder, later, without tests
#     (nocheck), gives the same bytes for every file of the upload but the .buildinfo and .changes;
#     where it does not, diffoscope says what differs.
# A step this machine cannot run says why; the script then ends with 77 unless a step failed.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$(realpath "${1:-build-package}")
again=$dir-again
here=tests/package
package_version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
changes=$dir/glim_${package_version}_$arch.changes
deb=$dir/glim_${package_version}_$arch.deb
[ -s "$changes" ] && [ -s "$deb" ] || { echo "check-debian: $dir holds no package of $package_version; run scripts/package"; exit 1; }
chroot=$(realpath "$dir/chroot.tar.gz")

failed=()
skipped=()
# step NAME COMMAND...: runs the step, says how long it took; 77 from it is a skip.
step() {
    local name=$1 started code=0
    shift
    echo "== $name"
    started=$(date +%s)
    "$@" || code=$?
    case $code in
    0) echo "== $name: passed in $(($(date +%s) - started)) s" ;;
    77)
        echo "== $name: skipped"
        skipped+=("$name")
        ;;
    *)
        echo "== $name: failed after $(($(date +%s) - started)) s"
        failed+=("$name")
        ;;
    esac
}

autopkgtest_step() {
    rm -rf "$dir/autopkgtest"
    # The chroot's package lists are left out of its tarball: the testbed reads them anew.
    autopkgtest --apt-upgrade --output-dir "$dir/autopkgtest" "$changes" -- unshare --tarball "$chroot" \
        >"$dir/autopkgtest.log" 2>&1 || {
        tail -40 "$dir/autopkgtest.log"
        echo "autopkgtest failed; its log is $dir/autopkgtest.log, the game's screens in $dir/autopkgtest/artifacts"
        return 1
    }
    sed -n '/@@@@ summary/,$p' "$dir/autopkgtest.log"
    echo "the game's screens: $dir/autopkgtest/artifacts"
}

piuparts_step() {
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo -n true 2>/dev/null || { echo "piuparts enters its chroot with chroot(8), which needs root or sudo"; return 77; }
        as_root=(sudo -n)
    fi
    rm -f "$dir/piuparts.log" # piuparts adds to a log that is there
    "${as_root[@]}" piuparts --basetgz "$chroot" --keep-sources-list --distribution bookworm \
        --install-purge-install --log-file "$dir/piuparts.log" "$deb" >/dev/null 2>&1 || {
        grep -E ' (INFO|WARN|ERROR|FAIL)' "$dir/piuparts.log" | tail -40
        echo "piuparts failed; its log is $dir/piuparts.log"
        return 1
    }
    grep -E ' INFO: (Installation of|Validating|Reinstalling|PASS|FAIL)' "$dir/piuparts.log" | sed 's/^[0-9ms.]* INFO: /piuparts: /'
}

reproducible_step() {
    DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" scripts/package "$again" >"$dir/again.log" 2>&1 ||
        { tail -20 "$dir/again.log"; return 1; }
    local file other same=0 differ=0
    for file in $(sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "$changes"); do
        [[ $file == *.buildinfo ]] && continue
        other=$again/$file
        if cmp -s "$dir/$file" "$other"; then
            echo "reproducible: $file is the same, $(sha256sum <"$dir/$file" | cut -c1-16)..."
            same=$((same + 1))
        else
            echo "reproducible: $file differs between $dir and $again"
            diffoscope --text "$dir/diffoscope-$file.txt" "$dir/$file" "$other" >/dev/null 2>&1 || true
            head -60 "$dir/diffoscope-$file.txt" 2>/dev/null || true
            differ=$((differ + 1))
        fi
    done
    echo "reproducible: $same files the same, $differ different; built at $(stat -c %y "$changes" | cut -c1-19)" \
        "in $dir and at $(stat -c %y "$again/$(basename "$changes")" | cut -c1-19) in $again"
    ((differ == 0 && same > 0))
}

step "the package's files and fields" "$here/check-package.sh" "$deb"
step "autopkgtest" autopkgtest_step
step "piuparts" piuparts_step
step "reproducible build" reproducible_step

((${#failed[@]} == 0)) || { echo "check-debian: failed: ${failed[*]}"; exit 1; }
((${#skipped[@]} == 0)) || { echo "check-debian: skipped: ${skipped[*]}"; exit 77; }
echo "check-debian: the packages pass every check"
