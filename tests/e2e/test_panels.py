"""The two panels and the drawn cursor, and what the mouse and the turning
keys do to them, in both programs.

At start: the handle of A is red and the other four are grey; the pictogram
(dark triangle border, dark bar between the handles of Q and R) lies on the
panel's grey background inside a white frame; both red markers stand right of
their rings' centres (both angles 0); the drawn arrow cursor stands at the
top-left corner. After Down is pressed 45 times the upper marker stands above
its ring's centre and the triangle is turned edge-on. A click on each handle
(the mouse moved by relative motion, as the hidden cursor needs) turns that
handle red and the others grey; the arrow is drawn where the mouse is.
The checks themselves are in checks.py, since other tests use them too.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checks as c  # noqa: E402
import harness as h  # noqa: E402
import view as v  # noqa: E402


def check_clicks(s, program):
    w, h_, clicks = v.BUILDS[program]
    for name in ["C", "R", "B", "A", "Q"]:
        s.pointer.click(*clicks[name])
        s.program.settle()
        label = f"{program} after a click at {clicks[name]}"
        image = s.screenshot(f"click-{name}")
        c.check_handles(image, w, h_, name, label, covered=name)
        c.check_cursor(image, w, h_, *clicks[name], label)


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
