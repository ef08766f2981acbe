#!/usr/bin/env bash
# Builds Kolvanta for the browser with Debian's emscripten:
#   build-web/kolvanta.html   the page, one file with the WebAssembly inside;
#                             it works opened from disk, with no server
#   build-web/site/           the same page as a site that installs (index.html,
#                             manifest, service worker, icons) for a web server
#   build-web/kolvanta-scorm12.zip, kolvanta-scorm2004.zip
#                             the page as a SCORM 1.2 and a SCORM 2004 package
#                             for a learning platform (web/scorm)
#
#   scripts/web.sh           the page (its npm packages, web/page/package-lock.json,
#                            installed with npm ci into build-web/page-node)
#   scripts/web.sh --tests   also, for Node, the unit tests (build-web/unit-tests.js)
#                            and the differential scenes' answers (build-web/answers.js),
#                            and what the browser tests need: Chromium and its
#                            driver, Firefox ESR, WebKitGTK and its driver,
#                            Selenium, Xvfb, xmllint, zbarimg, and from npm puppeteer-core,
#                            axe-core and scorm-again (the versions in
#                            tests/web/package-lock.json) in build-web/node; no
#                            browser is downloaded
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-web
limit=$((1024 * 1024)) # bytes the page may take

tests=OFF
case "$*" in
    "") ;;
    --tests) tests=ON ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

packages=(emscripten nodejs esbuild node-parse5 librsvg2-bin python3)
# Debian's npm, unless the node in use brings its own.
! command -v npm >/dev/null && packages+=(npm)
[ "$tests" = ON ] && packages+=(libgtest-dev chromium chromium-driver python3-selenium python3-pil
                                firefox-esr webkit2gtk-driver xvfb xauth python3-xlib poppler-utils
                                libxml2-utils zbar-tools)
scripts/setup.sh "${packages[@]}"

if [ "$tests" = ON ]; then
    # puppeteer-core drives Firefox in the tests; it downloads no browser.
    mkdir -p "$out/node"
    if ! cmp -s tests/web/package-lock.json "$out/node/package-lock.json" \
            || [ ! -d "$out/node/node_modules/puppeteer-core" ]; then
        cp tests/web/package.json tests/web/package-lock.json "$out/node/"
        (cd "$out/node" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
fi

# The page's own npm packages (web/page/package-lock.json: qrcode, which
# draws the QR code of a task's link; fflate, which zips the SCORM packages
# the page makes), bundled into it by esbuild.
mkdir -p "$out/page-node"
if ! cmp -s web/page/package-lock.json "$out/page-node/package-lock.json" \
        || [ ! -d "$out/page-node/node_modules/qrcode" ] \
        || [ ! -d "$out/page-node/node_modules/fflate" ]; then
    cp web/page/package.json web/page/package-lock.json "$out/page-node/"
    (cd "$out/page-node" && npm ci --omit=dev --no-audit --no-fund --loglevel=error)
fi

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
python3 web/scorm/package.py "$out"
