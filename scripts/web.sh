#!/usr/bin/env bash
# Builds Kolvanta for the browser with Debian's emscripten:
#   build-web/kolvanta.html   the page, one file with the WebAssembly inside;
#                             it works opened from disk, with no server
#
#   scripts/web.sh           the page
#   scripts/web.sh --tests   also, for Node, the unit tests (build-web/unit-tests.js)
#                            and the differential scenes' answers (build-web/answers.js),
#                            and what the browser tests need (Chromium, its
#                            driver, Selenium)
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-web
limit=$((1024 * 1024)) # bytes the page may take

tests=OFF
case "${1:-}" in
    "") ;;
    --tests) tests=ON ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

packages=(emscripten nodejs)
[ "$tests" = ON ] && packages+=(libgtest-dev chromium chromium-driver python3-selenium python3-pil)
scripts/setup.sh "${packages[@]}"

# Debian's emcc runs its JavaScript tools with whatever node is first on the
# PATH; they find Debian's acorn only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S web -B "$out" -DKOLVANTA_WEB_TESTS="$tests" >/dev/null
cmake --build "$out" -j"$(nproc)"

size=$(stat -c %s "$out/kolvanta.html")
if [ "$size" -gt "$limit" ]; then
    echo "error: $out/kolvanta.html is $size bytes, more than $limit" >&2
    exit 1
fi
echo "Built $out/kolvanta.html ($size bytes)"
