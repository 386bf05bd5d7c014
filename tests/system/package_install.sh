#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package, installs it, starts the installed program and
# removes the package again, with whatever it pulled in. As that changes the
# machine while it runs, it runs only as root under CI.
# Usage: package_install.sh <build-dir> <cpack> <version>
set -euo pipefail

skip=77
if [[ $(id -u) -ne 0 || -z "${CI:-}" ]]; then
    echo "Skipped: installs a package, so it runs only as root with CI set"
    exit $skip
fi

build_dir=$1
cpack=$2
version=$3
package=tambrisk
program_dir=/usr/lib/tambrisk

installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort
}

if installed_packages | grep -qx "$package"; then
    # Someone's own copy: leave it alone.
    echo "Skipped: $package is installed on this machine already"
    exit $skip
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Debian's package tools and its checks of a package; installed before the
# machine's state is taken, so they stay for later runs.
"$(dirname "$0")/../../scripts/install-deps.sh" package-test

program_pid=
before=$(installed_packages)
export DEBIAN_FRONTEND=noninteractive

# Leaves the machine as it was, also after a failure.
undo() {
    local status=$?
    if [[ -n $program_pid ]]; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    local added
    mapfile -t added < <(comm -13 <(echo "$before") <(installed_packages))
    if [[ ${#added[@]} -gt 0 ]]; then
        apt-get purge -y -q "${added[@]}" || true
    fi
    if [[ -n $(comm -13 <(echo "$before") <(installed_packages)) ]]; then
        echo "FAIL: could not remove what was installed" >&2
        status=1
    fi
    exit "$status"
}
trap undo EXIT

# From this build folder, whatever the current one is.
(cd "$build_dir" && "$cpack" -G DEB)
deb=$build_dir/${package}_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no package $deb"

# Debian's own checks of a package: it passes with no error and no warning.
# Its exit status tells only whether it could check; the tags are read here.
lintian_report=$(lintian --fail-on none "$deb") || fail "lintian could not check $deb"
echo "${lintian_report:-lintian: no tags}"
if grep -qE '^[EW]: ' <<<"$lintian_report"; then
    fail "lintian finds the errors or warnings above in $deb"
fi

apt-get install -y -q --no-install-recommends "$deb"

[[ $(readlink -f /usr/bin/tambrisk) == "$program_dir/tambrisk" ]] ||
    fail "/usr/bin/tambrisk does not lead to $program_dir/tambrisk"
for file in "$program_dir/tambrisk" "$program_dir/1.wav" "$program_dir/2.wav" "$program_dir/3.wav" \
    "$program_dir/fonts/TambriskSansMonoCJKsc-Regular.otf" "$program_dir/fonts/TambriskSansMonoCJKsc-Bold.otf" \
    /usr/share/applications/io.github.tambrisk.Tambrisk.desktop \
    /usr/share/metainfo/io.github.tambrisk.Tambrisk.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/tambrisk.svg \
    /usr/share/man/man1/tambrisk.1.gz /usr/share/doc/tambrisk/changelog.gz; do
    [[ -s $file ]] || fail "missing $file"
done
for size in 16 24 32 48 64 96 128; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/tambrisk.png
    [[ -s $icon ]] || fail "missing $icon"
done

# Started the way a menu starts it: by name, from elsewhere.
cd /
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy tambrisk &
program_pid=$!
sleep 2
kill -0 "$program_pid" 2>/dev/null || fail "the installed program did not keep running"
[[ $(readlink "/proc/$program_pid/exe") == "$program_dir/tambrisk" ]] ||
    fail "what runs is not $program_dir/tambrisk"
# Its window's texts come from the faces cut for it, not the whole collection.
grep -q "$program_dir/fonts/TambriskSansMonoCJKsc-Bold.otf" "/proc/$program_pid/maps" ||
    fail "the installed program does not draw with the faces cut for it"
! grep -q 'NotoSansCJK' "/proc/$program_pid/maps" ||
    fail "the installed program maps the whole CJK collection"
echo "Installed $deb and started it; removing it again"
