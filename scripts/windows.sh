#!/usr/bin/env bash
# Builds Kolvanta for 64-bit Windows on Debian with MinGW-w64 and packs it:
#   build-windows/kolvanta.exe                         800x600 window
#   build-windows/kolvanta-fs.exe                      1024x768 full screen
#   build-windows/kolvanta-<version>-windows-x64.zip   both, with README.txt and
#                                                      LICENSE.txt
#
#   scripts/windows.sh           the programs and the zip
#   scripts/windows.sh --tests   also the unit tests for Windows
#                                (build-windows/unit-tests.exe, unit-tests-fs.exe)
#                                and Wine to run them and the programs
#
# GLFW is built for Windows from Debian's own source package, of the same
# version as the libglfw3 of the Linux build, and installed under
# build-windows/glfw/. When apt knows no source packages, the machine's own
# archives are given source lines in a private apt directory
# (build-windows/apt/); the system's apt configuration is not changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
jobs=$(nproc)

tests=0
case "$*" in
    "") ;;
    --tests) tests=1 ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

packages=(g++-mingw-w64-x86-64 mingw-w64-tools dpkg-dev zip)
[ "$tests" -eq 1 ] && packages+=(libgtest-dev wine64 wine libwine)
scripts/setup.sh "${packages[@]}"
toolchain=$root/cmake/mingw-w64-x86_64.cmake
mkdir -p "$out"

# --- GLFW for Windows ------------------------------------------------------------

# Source lines (deb-src) for every archive that the machine's apt uses, in
# one-line (.list) or deb822 (.sources) form, written to directory $1.
write_source_lines() {
    local dir=$1 file
    mkdir -p "$dir/sources.list.d"
    : >"$dir/sources.list"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$file" \
            >>"$dir/sources.list.d/$(basename "$file" .list)-src.list"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$file" \
            >"$dir/sources.list.d/$(basename "$file" .sources)-src.sources"
    done
}

# Downloads and unpacks the source package glfw3=$1 into the current directory.
fetch_glfw_source() {
    local version=$1
    if apt-get source --print-uris "glfw3=$version" 2>/dev/null | grep -q "\\.dsc'"; then
        apt-get source -qq "glfw3=$version"
        return
    fi
    local apt=$out/apt
    echo "apt has no source lines: using the machine's archives from $apt"
    rm -rf "$apt"
    write_source_lines "$apt"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list"
                   -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                   -o "Dir::State::Lists=$apt/lists"
                   -o "Dir::Cache=$apt/cache"
                   -o "APT::Sandbox::User=root")
    apt-get "${options[@]}" update -qq ||
        echo "warning: some source lists could not be fetched" >&2
    apt-get "${options[@]}" source -qq "glfw3=$version"
}

glfw_version=$(dpkg-query -W -f='${source:Version}' libglfw3)
glfw_prefix=$out/glfw
if [ "$(cat "$glfw_prefix/version" 2>/dev/null)" != "$glfw_version" ]; then
    echo "Building GLFW $glfw_version for Windows"
    rm -rf "$out/glfw-source" "$glfw_prefix"
    mkdir -p "$out/glfw-source"
    (cd "$out/glfw-source" && fetch_glfw_source "$glfw_version")
    source_dir=$(find "$out/glfw-source" -mindepth 1 -maxdepth 1 -type d -name 'glfw3-*')
    cmake -S "$source_dir" -B "$out/glfw-source/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$glfw_prefix" \
        -DBUILD_SHARED_LIBS=OFF -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF \
        -DGLFW_BUILD_DOCS=OFF >/dev/null
    cmake --build "$out/glfw-source/build" -j"$jobs" >/dev/null
    cmake --install "$out/glfw-source/build" >/dev/null
    echo "$glfw_version" >"$glfw_prefix/version"
fi

# --- The programs ------------------------------------------------------------------

cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$glfw_prefix" \
    -DKOLVANTA_WINDOWS_UNIT_TESTS=$([ "$tests" -eq 1 ] && echo ON || echo OFF) >/dev/null
cmake --build "$out" -j"$jobs"

# --- The zip -----------------------------------------------------------------------

# The version as CMake has it from project(... VERSION ...).
version=$(cat "$out/kolvanta-version" 2>/dev/null || true)
if [ -z "$version" ]; then
    echo "error: the configure step left no version in $out/kolvanta-version" >&2
    exit 1
fi
name=kolvanta-$version-windows-x64
stage=$out/zip/$name
rm -rf "$out/zip" "$out"/kolvanta-*-windows-x64.zip
mkdir -p "$stage"
for program in kolvanta kolvanta-fs; do
    x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$out/$program.exe"
done
# Windows' own editors want CR LF line ends.
sed 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
(cd "$out/zip" && zip -q -X -r "$out/$name.zip" "$name")
echo "Built $out/$name.zip"
