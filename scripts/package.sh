#!/usr/bin/env bash
# Makes Kolvanta's Debian package, build-package/kolvanta_<version>_<arch>.deb.
# Installs what building and packing need where it is missing, builds both
# programs in build-package/ with Debian's compiler and linker flags (from
# dpkg-buildflags, hardening included) and packs them with CPack's DEB
# generator; packaging/Packaging.cmake says what goes into the package.
#   scripts/package.sh           make the package
#   scripts/package.sh --tests   also install the tools that check it (lintian,
#                                desktop-file-validate, appstreamcli, man)
set -euo pipefail
cd "$(dirname "$0")/.."

tests=0
case "$*" in
    "") ;;
    --tests) tests=1 ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

tools=(dpkg-dev file librsvg2-bin gzip)
if [ "$tests" -eq 1 ]; then
    tools+=(lintian desktop-file-utils appstream man-db groff-base)
fi
scripts/setup.sh "${tools[@]}"

umask 022
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads no CPPFLAGS: the preprocessor's flags go with the compiler's.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

cmake -S . -B build-package -DKOLVANTA_TESTS=OFF -DKOLVANTA_SANITIZE=OFF -DKOLVANTA_BENCH=OFF \
      "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
      "-DCMAKE_STRIP=$PWD/packaging/strip.sh" >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f build-package/kolvanta_*.deb
(cd build-package && cpack -G DEB)
ls build-package/kolvanta_*.deb
