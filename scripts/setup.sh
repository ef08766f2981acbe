#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --tests, testing)
# Kolvanta needs, where they are missing; further package names given after
# the options are installed too. Needs root, or sudo, to install.
#   scripts/setup.sh                  build
#   scripts/setup.sh --tests          build and test
#   scripts/setup.sh [--tests] P...   also the packages P
set -euo pipefail

usage() {
    echo "usage: $0 [--tests] [package...]" >&2
    exit 2
}
tests=0
if [ "${1:-}" = "--tests" ]; then
    tests=1
    shift
fi
for p in "$@"; do
    case "$p" in
        -*) usage ;;
    esac
done

packages=(g++ cmake make pkg-config libglfw3-dev libx11-dev libxrandr-dev libgl1-mesa-dev libglu1-mesa-dev
          libgl1-mesa-dri)
if [ "$tests" -eq 1 ]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev libcgal-dev python3 xvfb xauth
               xdotool imagemagick x11-utils x11-xserver-utils valgrind python3-pil python3-xlib
               openbox x11-apps weston xwayland xserver-xorg-core xserver-xorg-video-dummy
               clang-14 libclang-rt-14-dev)
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
