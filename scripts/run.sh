#!/usr/bin/env bash
# Builds both programs and runs the windowed one (or the full-screen one,
# with --fullscreen). The program's answers are printed here, in this
# terminal.
set -euo pipefail
cd "$(dirname "$0")/.."

program=build/kolvanta
size=800x600x24
case "$*" in
    "") ;;
    --fullscreen)
        program=build/kolvanta-fs
        size=1024x768x24
        ;;
    *) echo "usage: $0 [--fullscreen]" >&2; exit 2 ;;
esac

scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Shipped >/dev/null
cmake --build build -j"$(nproc)" >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Kolvanta needs a display, and this terminal has none." >&2
    echo "It is built; to run it on a virtual X server (apt-get install xvfb xauth), run:" >&2
    echo "    xvfb-run -s '-screen 0 $size' $program" >&2
    exit 1
fi
exec "$program"
