"""The page's layout on one screen, the checks of test_screens.py, which
test_languages.py makes in each language too: check_screen, on a Chromium
page (kolvanta_web.chromium) that DevTools' device emulation gives the
screen (CSS pixels, device pixels per CSS pixel, for phones and tablets a
mobile viewport with touch). SCREENS are the screens that test_screens.py
takes in turn.
"""

import os

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_web import chromium as b

W, H = b.OWN
TARGET = 44  # CSS pixels, the least width and height of a button

# name, CSS width and height, device pixels per CSS pixel, mobile (touch),
# and whether the answer and the buttons must show with the picture.
SCREENS = [
    ("phone-upright", 390, 844, 3, True, True),
    ("phone-on-its-side", 844, 390, 3, True, False),
    ("tablet-upright", 768, 1024, 2, True, True),
    ("tablet-on-its-side", 1024, 768, 2, True, True),
    ("laptop", 1366, 768, 1, False, True),
    ("projector", 1920, 1080, 1, False, True),
]

# The buttons: the points', the keys' (their DOM codes), undo and redo, the
# two views (their data-view) and full screen.
CONTROLS = sorted(list("ABCQR") + ["KeyQ", "KeyA", "KeyW", "KeyS", "KeyE", "KeyD", "ArrowUp",
                                   "ArrowDown", "ArrowLeft", "ArrowRight", "KeyB", "undo", "redo",
                                   "edge", "face", "fullscreen"])

LAYOUT = """
    function box(e) { var r = e.getBoundingClientRect();
                      return [r.left, r.top, r.width, r.height]; }
    var c = document.getElementById('picture');
    return {window: [innerWidth, innerHeight],
            scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
            picture: box(c), stage: box(document.getElementById('stage')),
            buffer: [c.width, c.height], ratio: devicePixelRatio,
            report: box(document.getElementById('report')),
            buttons: Array.from(document.querySelectorAll('#controls button, #fullscreen'))
                .filter(e => !e.hidden)
                .map(e => [e.getAttribute('data-key') || e.getAttribute('data-point') ||
                           e.getAttribute('data-view') || e.id,
                           box(e)])};"""


def inside(rect, window):
    left, top, width, height = rect
    return left >= -0.5 and top >= -0.5 and left + width <= window[0] + 0.5 \
        and top + height <= window[1] + 0.5


def check_screen(p, args, name, width, height, scale, mobile, all_visible, picture=True):
    """The checks above on one screen; with `picture`, also the program's
    panels in the picture (a second or two of the machine's time)."""
    p.emulate(width, height, scale, mobile)
    p.wait_frames(6)
    layout = p.js(LAYOUT)
    window = layout["window"]
    left, top, pw, ph = layout["picture"]
    print(f"{name}: window {window}, picture {pw:.0f}x{ph:.0f} at ({left:.0f}, {top:.0f}), "
          f"page {layout['scroll']}")
    p.screenshot().save(os.path.join(args.artifacts, f"screen-{name}.png"))
    h.check(window == [width, height], f"{name}: the window is {window}")
    h.check(layout["scroll"][0] <= width, f"{name}: the page scrolls sideways: {layout['scroll']}")
    h.check(inside(layout["picture"], window),
            f"{name}: the picture at {layout['picture']} is not all on the screen")
    h.check(abs(pw / ph - W / H) < 0.005, f"{name}: the picture is {pw}x{ph}")
    stage_width, stage_height = layout["stage"][2:]
    h.check(abs(pw - stage_width) <= 1 or abs(ph - stage_height) <= 1,
            f"{name}: the picture {pw:.0f}x{ph:.0f} does not fill its place "
            f"{stage_width:.0f}x{stage_height:.0f}")
    h.check(all(abs(buffer - css * scale) <= 1 for buffer, css in zip(layout["buffer"], (pw, ph))),
            f"{name}: drawing buffer {layout['buffer']} for {pw}x{ph} CSS pixels at {scale}")
    names = sorted(button for button, _ in layout["buttons"])
    h.check(names == CONTROLS, f"{name}: the buttons are {names}")
    for button, rect in layout["buttons"]:
        h.check(rect[2] >= TARGET and rect[3] >= TARGET,
                f"{name}: the button {button} is {rect[2]:.0f}x{rect[3]:.0f} CSS pixels")
    if all_visible:
        hidden = [button for button, rect in layout["buttons"] if not inside(rect, window)]
        if not inside(layout["report"], window):
            hidden.append("report")
        h.check(not hidden, f"{name}: off the screen: {hidden}")
    if picture:
        c.check_start(p.picture(f"picture-{name}"), W, H, name)
