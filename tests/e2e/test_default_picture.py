"""The first picture of both programs, as a person sees it on start.

kolvanta on a 1280x1024 screen and kolvanta-fs on a 1024x768 screen: the
window is titled "Vadrosel" and is 800x600 (or covers the whole 1024x768
screen); the triangle is blue at its apex, cyan at its lower-left corner and
white at its lower-right corner, with the colours blended in between and a
white outline; the white segment lies below the lower edge; everything else
of the scene is black (checks.check_picture). That the default scene
reports "Nema preseka!" in every frame, up to the end, test_ending checks in
its rows "at rest".
"""

import os

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v


def run(args, program, width, height, fullscreen):
    path = h.program_path(args.build_dir, program)
    workdir = os.path.join(args.artifacts, program)
    with h.Session(path, width, height, workdir, screen=v.SCREENS[program]) as s:
        title = h.window_title(s.server, s.window)
        h.check(title == "Vadrosel", f"{program}: window title {title!r}, expected 'Vadrosel'")
        info = h.window_info(s.server, s.window)
        size = (int(info["Width"]), int(info["Height"]))
        h.check(size == (width, height),
                f"{program}: drawing area {size[0]}x{size[1]}, expected {width}x{height}")
        if fullscreen:
            corner = (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]))
            h.check(corner == (0, 0), f"{program}: full-screen window at {corner}, not (0, 0)")
        image = s.screenshot("default")
        h.check((image.width, image.height) == (width, height), "screenshot has the wrong size")
        c.check_picture(image, width, height, program)
        s.end("Escape", program)


def main(args):
    run(args, "kolvanta", 800, 600, fullscreen=False)
    run(args, "kolvanta-fs", 1024, 768, fullscreen=True)


if __name__ == "__main__":
    h.run_test(main, __doc__)
