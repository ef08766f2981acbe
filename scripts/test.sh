#!/usr/bin/env bash
# Builds everything and runs every test: the unit and differential tests, the
# end-to-end tests (Xvfb, openbox, weston), the Debian package's tests, the
# Windows build's tests under Wine, the browser build's tests in Chromium and
# Node, and the unit tests again and the demonstration in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/test.sh           every test: the README's test command, and CI's
#   scripts/test.sh --quick   a developer's loop: builds the programs and the
#                             unit tests in build/ and runs the unit and the
#                             end-to-end tests only (no package, no Windows
#                             build, no CGAL oracle, no sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
case "$*" in
    "") ;;
    --quick) quick=1 ;;
    *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
jobs=$(nproc)
scripts/setup.sh --tests

if [ "$quick" -eq 1 ]; then
    cmake -S . -B build -DKOLVANTA_TESTS=ON -DKOLVANTA_SANITIZE=OFF >/dev/null
    cmake --build build -j"$jobs" --target kolvanta kolvanta-fs unit-tests unit-tests-fs
    (cd build && ctest --output-on-failure -j"$jobs" -L "^(unit|e2e)$")
    exit 0
fi

scripts/package.sh --tests # the Debian package, tested with the label "package"
scripts/windows.sh --tests # the Windows build, tested under Wine with the label "windows"
scripts/web.sh --tests # the browser build, tested in Chromium and Node with the label "web"

cmake -S . -B build -DKOLVANTA_TESTS=ON -DKOLVANTA_SANITIZE=OFF \
      -DKOLVANTA_PACKAGE_DIR="$PWD/build-package" \
      -DKOLVANTA_WINDOWS_DIR="$PWD/build-windows" -DKOLVANTA_WEB_DIR="$PWD/build-web" >/dev/null
cmake --build build -j"$jobs"
# The scenarios labelled "sanitize" (the whole demonstration, some minutes)
# run once, in the sanitizer build below, which makes every check they make
# here and adds the sanitizers' own.
(cd build && ctest --output-on-failure -j"$jobs" -LE "^sanitize$")

cmake -S . -B build-sanitize -DKOLVANTA_TESTS=ON -DKOLVANTA_SANITIZE=ON >/dev/null
# Only what its tests run: the programs and the unit tests, not the CGAL
# oracle, whose tests run in build/ alone.
cmake --build build-sanitize -j"$jobs" --target kolvanta kolvanta-fs unit-tests unit-tests-fs
(cd build-sanitize && ctest --output-on-failure -j"$jobs" -L "^(unit|sanitize)$")
