#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Windows libraries the program needs (Qt, SDL2, libsndfile and
# its codecs) from Debian's own source packages of the versions the Linux
# build uses, with the MinGW-w64 cross toolchain, into a cache outside the
# clone. The cache is keyed by those versions and by this script and the
# toolchain file, so a second run finds it and does nothing.
#
#   windows-deps.sh           build (or reuse) and print the prefix
#   windows-deps.sh --prefix  only print the prefix a build would use
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/../cmake/mingw-w64-x86_64.cmake
cache_root=${TAMBRISK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tambrisk}
source "$here/lib.sh"
jobs=$(tambrisk_jobs)
mirror=${TAMBRISK_DEBIAN_MIRROR:-http://deb.debian.org}

# The source package and version behind each Linux library the build uses.
linux_packages=(qt6-base-dev libsdl2-dev libsndfile1-dev libogg0 libvorbis0a
                libflac12 libopus0 libmpg123-0 libmp3lame0)
sources=()
for package in "${linux_packages[@]}"; do
    sources+=("$(dpkg-query -W -f='${source:Package}=${source:Version}' "$package")")
done

key=$( { printf '%s\n' "${sources[@]}"; cat "$0" "$toolchain"; } | sha256sum | cut -c1-16)
cache=$cache_root/windows-deps-$key
prefix=$cache/prefix
if [[ ${1:-} == --prefix ]]; then
    echo "$prefix"
    exit 0
fi
if [[ -f $cache/complete ]]; then
    echo "Windows libraries: reusing $prefix" >&2
    echo "$prefix"
    exit 0
fi

started=$SECONDS
# Runs one step with its output in a log file; prints its name and time.
step() {
    local name=$1 log=$cache/logs/$1.log t0=$SECONDS
    shift
    printf '  %-24s' "$name" >&2
    # A run that failed half-way goes on after its last finished step.
    if [[ -f $log.done ]]; then
        echo "done before" >&2
        return
    fi
    # Not in a condition, so that errexit holds inside the step.
    set +e
    (set -e; "$@") >"$log" 2>&1
    local status=$?
    set -e
    if [[ $status -ne 0 ]]; then
        echo "FAILED, last lines of $log:" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
    touch "$log.done"
    echo "$((SECONDS - t0)) s" >&2
}

# apt with a configuration of its own: one deb-src list, its own indexes and
# downloads, nothing of the system's apt state touched.
private_apt() {
    local apt=$cache_root/apt
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    # Security first: some of its versions miss a file in the main archive.
    cat >"$apt/sources.list" <<EOF
deb-src [signed-by=$keyring] $mirror/debian-security bookworm-security main
deb-src [signed-by=$keyring] $mirror/debian bookworm main
deb-src [signed-by=$keyring] $mirror/debian bookworm-updates main
EOF
    apt-get -q \
        -o Dir::Etc::SourceList="$apt/sources.list" \
        -o Dir::Etc::SourceParts="$apt/sources.list.d" \
        -o Dir::State::Lists="$apt/lists" \
        -o Dir::Cache="$apt/cache" \
        -o APT::Sandbox::User=root \
        "$@"
}

fetch_sources() {
    rm -rf "$cache/src" && mkdir -p "$cache/src"
    private_apt update
    (cd "$cache/src" && private_apt source "${sources[@]}")
}

# The unpacked source tree of one source package.
source_dir() {
    local dirs=("$cache/src/$1"-*/)
    echo "${dirs[0]%/}"
}

cmake_build() {
    local name=$1 src=$2
    shift 2
    local build=$cache/build/$name
    rm -rf "$build"
    cmake -S "$src" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTAMBRISK_WINDOWS_DEPS="$prefix" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF "$@"
    cmake --build "$build" -j "$jobs"
    cmake --install "$build"
}

# LAME has only an autotools build, and Opus's release lacks files its
# CMake build includes.
autotools_build() {
    local name=$1 src=$2
    shift 2
    local build=$cache/build/$name
    rm -rf "$build" && mkdir -p "$build"
    cd "$build"
    "$src/configure" --host=x86_64-w64-mingw32 --prefix="$prefix" \
        CC=x86_64-w64-mingw32-gcc-posix --enable-shared --disable-static "$@"
    make -j "$jobs"
    make install
}

build_qtbase() {
    cmake_build qtbase "$(source_dir qt6-base)" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_tabletevent=OFF
}

# The licence texts of every library that ends up beside the program.
collect_licences() {
    local dir=$prefix/licences
    rm -rf "$dir" && mkdir -p "$dir"
    local package
    for package in qt6-base libsdl2 libsndfile libogg libvorbis flac opus mpg123 lame; do
        cp "$(source_dir "$package")/debian/copyright" "$dir/$package.copyright"
    done
    cp "$(source_dir qt6-base)/LICENSES/LGPL-3.0-only.txt" "$dir/Qt-LGPL-3.0-only.txt"
    cp "$(source_dir qt6-base)/LICENSES/GPL-3.0-only.txt" "$dir/Qt-GPL-3.0-only.txt"
    cp "$(source_dir libsdl2)/LICENSE.txt" "$dir/SDL2-zlib.txt"
    cp "$(source_dir libsndfile)/COPYING" "$dir/libsndfile-LGPL-2.1.txt"
    cp "$(source_dir libogg)/COPYING" "$dir/libogg-BSD.txt"
    cp "$(source_dir libvorbis)/COPYING" "$dir/libvorbis-BSD.txt"
    cp "$(source_dir flac)/COPYING.Xiph" "$dir/flac-BSD.txt"
    cp "$(source_dir opus)/COPYING" "$dir/opus-BSD.txt"
    cp "$(source_dir mpg123)/COPYING" "$dir/mpg123-LGPL-2.1.txt"
    cp "$(source_dir lame)/COPYING" "$dir/lame-LGPL-2.txt"
    printf '%s\n' "${sources[@]}" >"$dir/versions.txt"
}

echo "Building the Windows libraries into $cache ($jobs jobs)" >&2
mkdir -p "$cache/logs"
step fetch-sources fetch_sources
# The export files name the DLLs other than CMake does (libogg's says
# "ogg"), and binutils refuses libvorbis's bare LIBRARY lines: without
# them, the DLLs keep the names they are installed under.
sed -i '/^LIBRARY/d' "$(source_dir libogg)"/win32/*.def "$(source_dir libvorbis)"/win32/*.def
step libogg cmake_build libogg "$(source_dir libogg)" -DINSTALL_DOCS=OFF
step libvorbis cmake_build libvorbis "$(source_dir libvorbis)"
step flac cmake_build flac "$(source_dir flac)" -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DBUILD_CXXLIBS=OFF -DINSTALL_MANPAGES=OFF \
    -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF
# Opus would turn on _FORTIFY_SOURCE, whose checks MinGW keeps in libssp.
step opus autotools_build opus "$(source_dir opus)" --disable-doc \
    --disable-extra-programs --disable-stack-protector CFLAGS="-O2 -D_FORTIFY_SOURCE=0"
step mpg123 cmake_build mpg123 "$(source_dir mpg123)/ports/cmake" \
    -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF
# LAME's export list names a function its sources no longer have.
sed -i '/^lame_init_old$/d' "$(source_dir lame)/include/libmp3lame.sym"
step lame autotools_build lame "$(source_dir lame)" --disable-frontend --disable-gtktest
# mpg123 exports its 64-bit file offset names, which its header picks
# only when told the offsets are 64 bits wide.
step libsndfile cmake_build libsndfile "$(source_dir libsndfile)" \
    -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DENABLE_CPACK=OFF \
    -DINSTALL_MANPAGES=OFF -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON \
    -DINSTALL_PKGCONFIG_MODULE=ON -DCMAKE_C_FLAGS=-D_FILE_OFFSET_BITS=64
step sdl2 cmake_build sdl2 "$(source_dir libsdl2)" -DSDL_TEST=OFF -DSDL_STATIC=OFF
step qtbase build_qtbase
step licences collect_licences
rm -rf "$cache/build" "$cache/src"/*/
touch "$cache/complete"
echo "Windows libraries built in $((SECONDS - started)) s: $prefix" >&2
echo "$prefix"
