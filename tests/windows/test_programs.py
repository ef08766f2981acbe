"""Both programs built for Windows, run under Wine on Xvfb with Mesa.

Each program runs on a 1280x1024 screen, larger than its window, twice:

1. The window is titled "Vadrosel"; kolvanta's is 800x600, kolvanta-fs's
   lies at the screen's top-left corner and is 1024x768 or, where the screen
   has no 1024x768 mode (Xvfb has only its own size, so under Wine here it
   keeps 1280x1024), covers the whole screen with the picture in the largest
   area of its own proportions, centred, black around it. The first picture
   passes the pixel checks of the default picture and of the panels at start
   (kolvanta_e2e.checks), read through that placement, and every frame
   reports "Nema preseka!" with Windows' CR LF line ends. A click on the
   handle of Q (the mouse moved by relative motion while the program holds
   the hidden pointer at its window's centre, as GLFW's Win32 back end does)
   selects Q; W x10 and E then give the reports of the first steps of
   checks.STEPS (those of tests/e2e/test_report.py) and the colours of those
   results;
   Down x45 turns the picture edge-on and moves the upper ring's marker to
   90 degrees, Right x15 the lower one to 30, and Left held for 1.2 s turns
   it back by many steps (the key repeat of Windows arrives as further
   presses). A tapped Escape (pressed and
   released at once) ends the program with status 0, nothing on stderr.
2. A close request from the window system (WM_DELETE_WINDOW, as the close
   button of a window manager sends) ends it with status 0 as well.

The console is a file: given a terminal, Wine's console draws the text with
terminal control sequences instead of passing it on. The C run time writes
each printf at once all the same, so the frames arrive as they are drawn.
"""

import os
import time

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v
from kolvanta_e2e.wine import MESSAGE, Wine

SCREEN = (1280, 1024)


def start(wine, program, workdir):
    w, h_, _ = v.BUILDS[program]
    exe = h.program_path(wine.build_dir, program + ".exe")
    return h.Session(exe, w, h_, workdir, console="file", screen=SCREEN,
                     command=wine.command(exe), crlf=True, runtime_lines=MESSAGE)


def check_window(s, program, fullscreen):
    w, h_, _ = v.BUILDS[program]
    title = h.window_title(s.server, s.window)
    h.check(title == "Vadrosel", f"{program}: window title {title!r}, expected 'Vadrosel'")
    x, y, width, height = h.window_rect(s.server, s.window)
    if not fullscreen:
        h.check((width, height) == (w, h_),
                f"{program}: drawing area {width}x{height}, expected {w}x{h_}")
        return
    h.check((x, y) == (0, 0), f"{program}: window at {(x, y)}, not at the screen's corner")
    h.check((width, height) in ((w, h_), SCREEN),
            f"{program}: window {width}x{height}, expected {w}x{h_} (the mode switched) or "
            f"the screen's {SCREEN[0]}x{SCREEN[1]}")
    print(f"{program}: the full-screen window is {width}x{height}")


def first_session(wine, program, workdir, fullscreen):
    w, h_, clicks = v.BUILDS[program]
    with start(wine, program, workdir) as s:
        check_window(s, program, fullscreen)

        s.program.wait_frames(10)
        image = c.framed_picture(s, "default")
        iw, ih = image.width, image.height
        c.check_picture(image, iw, ih, program)
        c.check_start(image, iw, ih, f"{program} at start")
        c.check_only_none(s.program.frames, program)

        # Q by its handle, then W x10 and E: the first three steps of the report.
        for number, step in enumerate(c.STEPS[:3], 1):
            label = f"{program}, {step[0]}"
            c.do_step(s, step, clicks, label)
            image = c.framed_picture(s, f"step{number}", label)
            c.check_colours(image, image.width, image.height, step[2][0], label)
            action = step[1]
            if action[0] == "click":
                c.check_selected(image, s, action[1], clicks[action[1]], label,
                                 covered=action[1])

        s.input.key("Down", count=45, delay_ms=20)
        s.program.settle()
        image = c.framed_picture(s, "down45")
        c.check_turned(image, image.width, image.height, f"{program} after Down x45")
        s.input.key("Right", count=15, delay_ms=20)
        s.program.settle()
        image = c.framed_picture(s, "right15")
        for ring, angle in ((v.RING_X, 90), (v.RING_Y, 30)):
            c.check_marker(image, image.width, image.height, ring, angle,
                           f"{program} after Right x15")
        # Left held for 1.2 s: the server's key repeat (300 ms, then every
        # 40 ms) as further presses, about 22 steps back.
        h.set_keyboard_repeat(s.server, on=True, delay_ms=300, interval_ms=40)
        s.input.hold("Left", 1.2)
        s.program.settle()
        image = c.framed_picture(s, "left-held")
        lower = v.marker_angle(image, v.RING_Y, image.width, image.height)
        back = (30 - lower) % 360
        print(f"{program}: holding Left for 1.2 s turned the picture back by {back:.1f} degrees")
        h.check(12 <= back <= 180, f"{program}: holding Left for 1.2 s should turn the picture "
                                   f"back by many 2-degree steps, it turned by {back:.1f}")

        s.end("Escape tapped", program)


def second_session(wine, program, workdir):
    with start(wine, program, workdir) as s:
        s.end("a close request", program)
        c.check_only_none(s.program.frames, program)


def main(args):
    with Wine() as wine:
        wine.build_dir = args.build_dir
        for program, fullscreen in (("kolvanta", False), ("kolvanta-fs", True)):
            workdir = os.path.join(args.artifacts, program)
            began = time.monotonic()
            first_session(wine, program, os.path.join(workdir, "input"), fullscreen)
            wine.end_processes()
            second_session(wine, program, os.path.join(workdir, "close"))
            wine.end_processes()
            print(f"{program}: passed in {time.monotonic() - began:.0f} s")


if __name__ == "__main__":
    h.run_test(main, __doc__)
