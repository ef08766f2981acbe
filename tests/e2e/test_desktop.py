"""Both programs on a desktop: a 1280x1024 screen, Debian's openbox as the
window manager, and the pointer starting far from the window's centre.

kolvanta's window is decorated by openbox and shows the default picture;
a click selects each of the five handles; the title bar's maximise button
maximises the window: the picture keeps its proportions and fills the
window, centred, black around it, and the handles still answer the mouse;
the same button restores it, pixel for pixel as before, and a window sized
to 1200x700 shows the picture in its middle. While the program has the
focus it holds the pointer, so the button is clicked with the focus
elsewhere, as a person has to. kolvanta-fs
asks for 1024x768 on a screen that has only 1280x1024: it fills the screen
in the same proportions, and the mouse and the handles work at that scale.

The focus: with xcalc focused (xclock, which takes no keyboard input, never
takes the focus), the pointer passing over the program's window moves
nothing; when the focus comes back (by the window manager, or
by a click on the program's window, which selects nothing) the drawn cursor
goes on from where it stood. Alt+F4, the window manager's close, and a close
request both end the program with status 0 after complete reports.
"""

import os

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v

SCREEN = (1280, 1024)
AWAY = (400, 120)  # the drawn cursor's place while the focus is away: no handle there


def check_filled(s, name, label, start=False):
    """The window shows the default picture scaled into its largest 4:3
    area, centred, with black around it; at start, the panels and the
    cursor as they start too."""
    image = c.framed_picture(s, name, label)
    c.check_picture(image, image.width, image.height, label)
    if start:
        c.check_start(image, image.width, image.height, label)


def on_screen(s, rect, x, y):
    """The screen pixel that shows the program's pixel (x, y) in a window at
    `rect`."""
    bx, by, bw, bh = h.letterbox(rect[2], rect[3], s.width, s.height)
    return rect[0] + bx + round(x * bw / s.width), rect[1] + by + round(y * bh / s.height)


def select_each(s, program, label):
    w, h_, clicks = v.BUILDS[program]
    for name in ["C", "R", "B", "Q", "A"]:
        s.pointer.click(*clicks[name])
        s.program.settle()
        image = s.picture(f"{label}-click-{name}")
        c.check_selected(image, s, name, clicks[name],
                         f"{program} ({label}) after a click on {name}", covered=name)


class Other:
    """xcalc beside the program: another client that takes the focus."""

    def __init__(self, s, workdir):
        self.s = s
        h.start_client(s.server, ["xcalc", "-geometry", "+1060+20"], workdir, "xcalc")
        self.window = h.wait_for_window(s.server, "Calculator")
        # A new window takes the focus; the program gets it back.
        s.input.xdotool("windowactivate", "--sync", s.window)
        wait_focus_back(s, "after xcalc opened")

    def take_focus(self):
        self.s.input.xdotool("windowactivate", "--sync", self.window)
        h.wait_until(lambda: h.focus_window(self.s.server) == self.window, 10,
                      "xcalc to take the focus")
        self.s.program.settle()


def wait_focus_back(s, how):
    h.wait_until(lambda: h.focus_window(s.server) == s.window, 10, f"the focus back {how}")
    s.program.settle()


def maximise_button(s, other, label):
    """Clicks the title bar's maximise button (openbox's default layout:
    icon, title, iconify, maximise, close, 16 pixels apart, at the right
    end), with the focus given to xcalc first, and held down as a person
    does (the press gives the program the focus, and it must not take the
    pointer away before the release); waits for the window's size to change
    and returns its new rectangle."""
    before = h.window_rect(s.server, s.window)
    extents = h.frame_extents(s.server, s.window)
    h.check(extents is not None and extents[2] > 0, f"{label}: the window has no title bar")
    other.take_focus()
    s.input.move_absolute(before[0] + before[2] - 27, before[1] - extents[2] // 2)
    s.input.click(hold=0.15)
    rect = h.wait_until(lambda: (lambda r: r if r[2:] != before[2:] else None)(
        h.window_rect(s.server, s.window)), 10, f"the window to change its size ({label})")
    wait_focus_back(s, f"after the click on the maximise button ({label})")
    s.replace_pointer()
    return rect


def resize(s, width, height, label):
    """Asks the window manager for another size, as a drag of the window's
    border does; returns the new rectangle."""
    s.input.xdotool("windowsize", s.window, width, height)
    rect = h.wait_until(lambda: (lambda r: r if r[2:] == (width, height) else None)(
        h.window_rect(s.server, s.window)), 10, f"the window at {width}x{height} ({label})")
    s.program.settle(10)
    s.replace_pointer()
    return rect


def focus_away_and_back(s, program, other):
    """Gives the focus to xcalc, passes the pointer over the program's
    window, and brings the focus back twice: by the window manager and by a
    click on the program's window over a handle."""
    w, h_, clicks = v.BUILDS[program]
    label = f"{program}, focus"
    s.pointer.click(*clicks["R"])  # R selected, then the cursor parked off the handles
    s.pointer.move_to(*AWAY)
    s.program.settle()
    c.check_selected(s.picture("focus-before"), s, "R", AWAY, label)
    rect = h.window_rect(s.server, s.window)

    def away():
        other.take_focus()
        # The system pointer is free: it crosses the program's window, left
        # to right and top to bottom, and passes every handle's place.
        for i in range(12):
            s.input.move_absolute(rect[0] + 10 + i * (rect[2] - 20) // 11,
                                  rect[1] + 10 + i * (rect[3] - 20) // 11)
            s.program.wait_frames(1)
        for x, y in clicks.values():
            s.input.move_absolute(*on_screen(s, rect, x, y))
            s.program.wait_frames(1)

    def unchanged(name, why):
        s.replace_pointer()
        c.check_selected(s.picture(name), s, "R", AWAY, f"{label}: {why}")

    away()
    s.input.xdotool("windowactivate", "--sync", s.window)
    wait_focus_back(s, "from the window manager")
    unchanged("focus-back-wm", "after the focus came back from the window manager")

    away()
    s.input.move_absolute(*on_screen(s, rect, *clicks["B"]))
    s.input.click()
    wait_focus_back(s, "by a click")
    unchanged("focus-back-click", "after a click on handle B's place gave the focus back")

    # No jump afterwards: the mouse's own motion lands on C's handle.
    s.pointer.click(*clicks["C"])
    s.program.settle()
    c.check_selected(s.picture("focus-then-c"), s, "C", clicks["C"],
                   f"{label}: a click on C after the focus came back", covered="C")


def run(args, program):
    w, h_, clicks = v.BUILDS[program]
    path = h.program_path(args.build_dir, program)
    workdir = os.path.join(args.artifacts, program)
    fullscreen = program == "kolvanta-fs"

    with h.Session(path, w, h_, os.path.join(workdir, "main"), screen=SCREEN, wm=True) as s:
        h.check(h.window_title(s.server, s.window) == "Vadrosel", f"{program}: wrong title")
        rect = h.window_rect(s.server, s.window)
        if fullscreen:
            h.check(rect == (0, 0) + SCREEN,
                    f"{program}: full-screen window at {rect}, expected the whole screen")
            check_filled(s, "start", f"{program} filling a 1280x1024 screen", start=True)
        else:
            h.check(rect[2:] == (w, h_), f"{program}: drawing area {rect[2:]}, expected {w}x{h_}")
            h.check(h.frame_extents(s.server, s.window) is not None,
                    f"{program}: openbox did not decorate the window")
            c.check_picture(s.screenshot("start"), w, h_, f"{program} decorated")
        select_each(s, program, "start")

        other = Other(s, workdir)
        if not fullscreen:
            big = maximise_button(s, other, "maximise")
            h.check(big[2] > w and big[3] > h_, f"{program}: maximised to {big}, not larger")
            check_filled(s, "maximised", f"{program} maximised to {big[2]}x{big[3]}")
            select_each(s, program, "maximised")
            small = maximise_button(s, other, "restore")
            h.check(small[2:] == (w, h_), f"{program}: restored to {small}, not {w}x{h_}")
            c.check_picture(s.screenshot("restored"), w, h_, f"{program} restored")
            select_each(s, program, "restored")
            wide = resize(s, 1200, 700, "resized")
            check_filled(s, "resized", f"{program} resized to {wide[2]}x{wide[3]}")

        focus_away_and_back(s, program, other)

        # Alt+F4 closes the window that has the focus: the program's since the
        # last click. It is sent with XTEST directly: `xdotool key alt+F4`
        # changes the keyboard map for a moment, openbox then reloads its key
        # bindings and now and then misses the very key.
        h.check(h.focus_window(s.server) == s.window, f"{program}: lost the focus before Alt+F4")
        s.end("Alt+F4", program)
        c.check_only_none(s.program.frames, f"{program}, ended by Alt+F4")

    with h.Session(path, w, h_, os.path.join(workdir, "close"), screen=SCREEN, wm=True) as s:
        s.end("a close request", program)
        c.check_only_none(s.program.frames, f"{program}, ended by a close request")


def main(args):
    run(args, "kolvanta")
    run(args, "kolvanta-fs")


if __name__ == "__main__":
    h.run_test(main, __doc__)
