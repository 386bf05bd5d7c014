#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Gathers the portable Windows folder and zips it beside itself:
#   windows-bundle.sh <tambrisk.exe> <libraries prefix> <folder>
# The folder holds the program, the default cues beside it, every DLL it
# and the Qt plugins it loads import (found in the prefix or the MinGW
# runtime; the rest are Windows' own), and the licence texts.
set -euo pipefail

exe=$1 prefix=$2 folder=$3
source=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS
triplet=x86_64-w64-mingw32
runtime_dir=$(dirname "$($triplet-g++-posix -print-libgcc-file-name)")
search=("$prefix/bin" "$runtime_dir" "/usr/$triplet/lib")

echo "Gathering $folder"
rm -rf "$folder"
mkdir -p "$folder/platforms" "$folder/styles" "$folder/licences"
cp "$exe" "$(dirname "$exe")"/{1,2,3}.wav "$folder/"
# The windows platform, and the native look the option panel's controls
# take; Qt finds both in these folders beside the program.
cp "$prefix/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"

# A DLL of the prefix or the runtime, looked up without regard to case as
# Windows does; nothing for Windows' own.
find_dll() {
    local dir
    for dir in "${search[@]}"; do
        find "$dir" -maxdepth 1 -iname "$1" -print -quit
    done | head -n 1
}

queue=("$folder/tambrisk.exe" "$folder/platforms/qwindows.dll" "$folder/styles/qwindowsvistastyle.dll")
while [[ ${#queue[@]} -gt 0 ]]; do
    binary=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $($triplet-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
        [[ -e $folder/$dll ]] && continue
        found=$(find_dll "$dll")
        [[ -n $found ]] || continue
        cp "$found" "$folder/$dll"
        echo "  $dll"
        queue+=("$folder/$dll")
    done
done

# The debugging symbols would triple the download.
find "$folder" -iname '*.dll' -o -iname '*.exe' | xargs $triplet-strip --strip-unneeded

cp "$source/LICENSE" "$folder/LICENSE.txt"
cp "$source/assets/windows/THIRD-PARTY.txt" "$folder/"
cp "$prefix"/licences/* "$folder/licences/"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$folder/licences/mingw-gcc-runtime.copyright"
cp /usr/share/doc/mingw-w64-common/copyright "$folder/licences/mingw-w64.copyright"

zip=$folder.zip
rm -f "$zip"
(cd "$(dirname "$folder")" && zip -q -r -X "$(basename "$zip")" "$(basename "$folder")")
echo "Wrote $zip ($(du -k "$zip" | cut -f1) KiB) in $((SECONDS - started)) s"
