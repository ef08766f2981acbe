"""The two panels and the drawn cursor, and what the mouse and the turning
keys do to them, in both programs.

At start: the handle of A is red and the other four are grey; the pictogram
(dark triangle border, dark bar between the handles of Q and R) lies on the
panel's grey background inside a white frame; both red markers stand right of
their rings' centres (both angles 0); the drawn arrow cursor stands at the
top-left corner. After Down is pressed 45 times the upper marker stands above
its ring's centre and the triangle is turned edge-on. A click on each handle
where it is drawn (the mouse moved by relative motion, as the hidden cursor
needs) turns that handle red and the others grey; with the mouse moved up
off the handle, the arrow is drawn where the mouse is, and the red disc's
centre, found in the picture, lies within a pixel of where the click was.
The checks themselves are in checks.py, since other tests use them too.
"""

import os

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v


def drawn_centre(image, x, y, label):
    """Where the red handle near the pixel (x, y) is drawn: the centre, in
    window pixels, of the red pixels within 40 pixels (a handle is about 25
    across; no other handle is that near, and the left panel holds no other
    red)."""
    reds = [xy for xy, rgb in image.region(x - 40, y - 40, x + 41, y + 41) if v.is_red(rgb)]
    h.check(reds, f"{label}: no red handle within 40 pixels of the click")
    return (sum(x for x, _ in reds) / len(reds) + 0.5, sum(y for _, y in reds) / len(reds) + 0.5)


def check_clicks(s, program):
    """A click on each handle where it is drawn selects it: that handle turns
    red, the others stay grey. Then the mouse moves 80 pixels straight up,
    where the arrow (at most an overlay unit, 50 to 55 pixels, right of and
    below its tip) leaves the disc clear; the arrow must be drawn there, and
    the red disc found in the picture must have its centre within a pixel of
    where the click was."""
    w, h_, clicks = v.BUILDS[program]
    for name in ["C", "R", "B", "A", "Q"]:
        x, y = clicks[name]
        s.pointer.click(x, y)
        s.pointer.move_to(x, y - 80)
        s.program.settle()
        label = f"{program} after a click at {clicks[name]}"
        image = s.screenshot(f"click-{name}")
        c.check_handles(image, w, h_, name, label)
        c.check_cursor(image, w, h_, x, y - 80, label)
        cx, cy = drawn_centre(image, x, y, label)
        h.check(abs(x + 0.5 - cx) <= 1 and abs(y + 0.5 - cy) <= 1,
                f"{label}: the handle of {name} is drawn around ({cx:.1f}, {cy:.1f}), more than "
                f"a pixel from the click")


def run(args, program):
    w, h_, clicks = v.BUILDS[program]
    workdir = os.path.join(args.artifacts, program)
    with h.Session(h.program_path(args.build_dir, program), w, h_, workdir,
                   screen=v.SCREENS[program]) as s:
        c.check_start(s.screenshot("start"), w, h_, f"{program} at start")

        s.input.key("Down", count=45, delay_ms=20)
        s.program.settle()
        c.check_turned(s.screenshot("down45"), w, h_, f"{program} after Down x45")

        check_clicks(s, program)

        s.end("Escape", program)


def main(args):
    run(args, "kolvanta")
    run(args, "kolvanta-fs")


if __name__ == "__main__":
    h.run_test(main, __doc__)
