# ctest-labels: browser
"""The page's layout on each kind of screen.

Headless Chromium, its DevTools' device emulation giving the page each
screen in turn (CSS pixels, device pixels per CSS pixel, and for phones and
tablets a mobile viewport with touch):

| screen            | size      | visible together, without scrolling        |
|-------------------|-----------|--------------------------------------------|
| phone upright     | 390x844   | the picture, the answer, every point, move |
|                   |           | and turn button                            |
| phone on its side | 844x390   | the whole picture                          |
| tablet upright    | 768x1024  | the picture, the answer and every button   |
| tablet on its side| 1024x768  | the same                                   |
| laptop            | 1366x768  | the same                                   |
| projector         | 1920x1080 | the same                                   |

On each: no sideways scrolling; the picture in the program's proportions,
as large as its place allows (it fills the width or the height that the
answer and the buttons leave), sharp (its drawing buffer in device
pixels), showing the program's panels; every button at least 44x44 CSS
pixels. Each screen's screenshot is kept as screen-<name>.png.
"""

import kolvanta_e2e as h
from kolvanta_web import chromium as b
from kolvanta_web.screens import SCREENS, check_screen


def main(args):
    # One browser for each density of pixels: the emulation's density does
    # not reach the canvas's device-pixel size (ResizeObserver), the
    # browser's own does.
    for scale in sorted({screen[3] for screen in SCREENS}, reverse=True):
        screens = [screen for screen in SCREENS if screen[3] == scale]
        with b.Page(args.build_dir, args.artifacts, window=screens[0][1:3], scale=scale) as p:
            p.wait_frames(3)
            for screen in screens:
                check_screen(p, args, *screen)
            b.check_console_empty(p, f"after the screens at {scale} device pixels")


if __name__ == "__main__":
    h.run_test(main, __doc__)
