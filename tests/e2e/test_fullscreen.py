"""kolvanta-fs on a screen that has several video modes: the switch to
1024x768 and back, and the picture staying on the screen when the focus
leaves.

Xvfb has a single mode, so here the X server is Xorg with the dummy video
driver (XorgServer), whose one output offers 1280x1024 (current), 1024x768
and 800x600, with Debian's openbox as the window manager, as on a school's
desktop. At start the output shows 1024x768, the window covers it exactly
at the screen's top-left corner, and the default picture with the panels
fills it, unscaled; a click on the handle of Q, where it is drawn, selects
it. When xcalc takes the focus, the window stays mapped, the output stays at
1024x768 and the program goes on drawing the same picture; when the focus
comes back, keys move Q again. Escape ends the program with status 0, and
the output is back at 1280x1024. Xorg takes a configuration of the test's
own only from root, as the tests run here and in CI; for anyone else the
test is skipped.
"""

import os
import sys

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v

PROGRAM = "kolvanta-fs"
DESKTOP_MODE, OWN_MODE = "1280x1024", "1024x768"


def check_shown(s, name, label):
    """The window covers the output's 1024x768 at the screen's corner, and
    shows the default picture, unscaled."""
    w, h_, _ = v.BUILDS[PROGRAM]
    mode = s.server.output_mode()
    h.check(mode == OWN_MODE, f"{label}: the output shows {mode}, expected {OWN_MODE}")
    rect = h.window_rect(s.server, s.window)
    h.check(rect == (0, 0, w, h_), f"{label}: the window is at {rect}, expected (0, 0, {w}, {h_})")
    map_state = h.window_info(s.server, s.window).get("Map State")
    h.check(map_state == "IsViewable", f"{label}: the window is {map_state}, not viewable")
    image = s.screenshot(name)
    c.check_picture(image, w, h_, label)
    return image


def main(args):
    if os.geteuid() != 0:
        print("SKIP: Xorg takes a configuration file of the test's own only from root",
              file=sys.stderr)
        sys.exit(77)
    w, h_, clicks = v.BUILDS[PROGRAM]
    path = h.program_path(args.build_dir, PROGRAM)
    workdir = os.path.join(args.artifacts, PROGRAM)
    server = h.XorgServer(os.path.join(workdir, "xorg"), modes=(DESKTOP_MODE, OWN_MODE, "800x600"))
    with h.Session(path, w, h_, workdir, wm=True, server=server) as s:
        image = check_shown(s, "start", f"{PROGRAM} at start")
        c.check_start(image, w, h_, f"{PROGRAM} at start")
        s.pointer.click(*clicks["Q"])
        s.program.settle()
        c.check_selected(s.screenshot("click-Q"), s, "Q", clicks["Q"],
                         f"{PROGRAM} after a click on Q", covered="Q")

        # The focus leaves for xcalc, beside the output's area.
        h.start_client(s.server, ["xcalc", "-geometry", "+1060+20"], workdir, "xcalc")
        xcalc = h.wait_for_window(s.server, "Calculator")
        s.input.xdotool("windowactivate", "--sync", xcalc)
        h.wait_until(lambda: h.focus_window(s.server) == xcalc, 10, "xcalc to take the focus")
        s.program.wait_frames(10, timeout=30)
        check_shown(s, "focus-away", f"{PROGRAM} with the focus on xcalc")

        # The focus comes back: the keys move Q (5, -6, 0) up to (5, -5, 0),
        # the corner C.
        s.input.xdotool("windowactivate", "--sync", s.window)
        h.wait_until(lambda: h.focus_window(s.server) == s.window, 10, "the focus back")
        s.program.settle()
        s.input.key("w", count=10)
        frame = s.program.wait_for_frame(lambda f: f.kind == "point", timeout=30,
                                         what="the point report after W x10")
        h.check(frame.text == "Presek je tacka:\n(5.000000, -5.000000, 0.000000)\n",
                f"{PROGRAM}: after the focus came back, W x10 on Q reported {frame.text!r}")
        h.check(s.server.output_mode() == OWN_MODE, f"{PROGRAM}: the output left {OWN_MODE}")

        s.end("Escape", PROGRAM)
        h.wait_until(lambda: s.server.output_mode() == DESKTOP_MODE, 10,
                     f"the output back at {DESKTOP_MODE} after the program ended")


if __name__ == "__main__":
    h.run_test(main, __doc__)
