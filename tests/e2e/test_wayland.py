"""Both programs on a Wayland desktop, through XWayland.

Debian's weston runs on its headless back end with XWayland, a 1280x1024
output and its desktop shell. Each program starts there as an X client,
opens its window titled "Vadrosel", draws the default picture (kolvanta in
its 800x600 window; kolvanta-fs full screen, its picture filling the output
in its own proportions), reports "Nema preseka!" in every frame, and ends
with status 0 and complete reports on a close request. No input is injected
here: weston's headless back end has no seat that tools can drive, so the
mouse and the keyboard stay tested on X.
"""

import os

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v


def run(args, program):
    w, h_, _ = v.BUILDS[program]
    path = h.program_path(args.build_dir, program)
    workdir = os.path.join(args.artifacts, program)
    with h.Weston(os.path.join(workdir, "weston")) as weston:
        with h.Program(path, weston, workdir) as prog:
            window = prog.wait_window(timeout=60)
            h.check(h.window_title(weston, window) == "Vadrosel", f"{program}: wrong title")
            prog.wait_frames(10)
            shot = h.screenshot(weston, os.path.join(workdir, "window.png"), window=window)
            if program == "kolvanta":
                h.check((shot.width, shot.height) == (w, h_),
                        f"{program}: window {shot.width}x{shot.height}, expected {w}x{h_}")
            else:
                h.check(shot.width >= w and shot.height >= h_,
                        f"{program}: full-screen window only {shot.width}x{shot.height}")
            image = shot.letterboxed(w, h_)
            label = f"{program} under weston ({shot.width}x{shot.height})"
            c.check_picture(image, image.width, image.height, label)
            c.check_start(image, image.width, image.height, label)

            h.send_close_request(weston, window)
            prog.ended(f"{program}, ended by a close request")
            c.check_only_none(prog.frames, program, at_least=10)


def main(args):
    run(args, "kolvanta")
    run(args, "kolvanta-fs")


if __name__ == "__main__":
    h.run_test(main, __doc__)
