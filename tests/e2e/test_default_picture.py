"""The first picture of both programs, as a person sees it on start.

kolvanta on a 1280x1024 screen and kolvanta-fs on a 1024x768 screen: the
window is titled "Vadrosel" and is 800x600 (or covers the whole 1024x768
screen); the triangle is blue at its apex, cyan at its lower-left corner and
white at its lower-right corner, with the colours blended in between and a
white outline; the white segment lies below the lower edge; everything else
of the scene is black.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import view as v  # noqa: E402

# Barycentric weights (A, B, C) of probes a little inside each corner and in
# the middle of the triangle.
PROBES = [(0.9, 0.05, 0.05), (0.05, 0.9, 0.05), (0.05, 0.05, 0.9), (1 / 3, 1 / 3, 1 / 3),
          (0.5, 0.4, 0.1), (0.1, 0.45, 0.45)]


def near_line(image, px, py, horizontal, wanted, reach=2):
    """Whether a pixel within `reach` of (px, py), across a line that runs
    horizontally or steeply, satisfies `wanted`."""
    for d in range(-reach, reach + 1):
        x, y = (px, py + d) if horizontal else (px + d, py)
        if wanted(image.pixel(x, y)):
            return True
    return False


def whiter_than(fill):
    """A pixel that white (partly) covers: its smallest channel lies well above
    that of the fill beside it and of the black outside. Lines are drawn with
    multisampling, so a one-pixel white line shows as lighter pixels on both
    sides of its exact place."""
    return lambda rgb: min(rgb) >= max(min(fill) + 25, 50)


def grey_line(rgb):
    """A pixel of a white line over black, seen through multisampling."""
    return min(rgb) >= 100 and max(rgb) - min(rgb) <= 12


def check_picture(image, width, height, label):
    def at(p):
        return v.scene_pixel(p, width, height)

    corners = (v.A, v.B, v.C)
    for weights in PROBES:
        expected = v.blend(weights, v.TRIANGLE_COLOURS["none"])
        x, y = at(v.inside(corners, weights))
        got = image.pixel(x, y)
        h.check(h.colour_near(got, expected, 24),
                f"{label}: triangle at weights {weights}, pixel ({x:.0f}, {y:.0f}): "
                f"expected about {expected}, got {got}")

    # The white outline, at the middle of each edge, where the fill is not white.
    for p, q, horizontal in ((v.A, v.B, False), (v.A, v.C, False), (v.B, v.C, True)):
        mid = tuple((a + b) / 2 for a, b in zip(p, q))
        weights = [0.5 if corner in (p, q) else 0 for corner in corners]
        fill = v.blend(weights, v.TRIANGLE_COLOURS["none"])
        x, y = at(mid)
        h.check(near_line(image, int(x), int(y), horizontal, whiter_than(fill), reach=3),
                f"{label}: no white outline near pixel ({x:.0f}, {y:.0f}) on edge {p}-{q}")

    # The white segment at y = -6, below the lower edge, and black between.
    for sx in (-4.5, -2, 0, 2, 4.5):
        x, y = at((sx, -6, 0))
        h.check(near_line(image, int(x), int(y), True, grey_line),
                f"{label}: no white segment near pixel ({x:.0f}, {y:.0f})")
        x, y = at((sx, -5.5, 0))
        h.check(max(image.pixel(x, y)) <= 10,
                f"{label}: between lower edge and segment at ({x:.0f}, {y:.0f}) "
                f"expected black, got {image.pixel(x, y)}")
    for end in (v.Q, v.R):  # the segment ends where its end points are
        x, y = at((end[0] * 1.06, end[1], 0))
        h.check(max(image.pixel(x, y)) <= 10,
                f"{label}: beyond the segment's end at ({x:.0f}, {y:.0f}) expected black, "
                f"got {image.pixel(x, y)}")

    # Black background around the scene, away from the panels and the cursor.
    for p in ((0, 6.5, 0), (-4, 3, 0), (4, 3, 0), (0, -6.8, 0), (-4, -6.6, 0), (3, 6, 0),
              (-2.2, 2.5, 0), (2.2, 2.5, 0)):
        x, y = at(p)
        h.check(max(image.pixel(x, y)) <= 10,
                f"{label}: background at scene {p}, pixel ({x:.0f}, {y:.0f}) expected black, "
                f"got {image.pixel(x, y)}")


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
        check_picture(image, width, height, program)
        h.check(all(f.kind == "none" for f in s.program.frames),
                f"{program}: the default scene reported an intersection")
        status = s.escape()
        h.check(status == 0, f"{program}: Escape gave exit status {status}")
        h.check(s.program.stderr_own() == "", f"{program} wrote to stderr")


def main(args):
    run(args, "kolvanta", 800, 600, fullscreen=False)
    run(args, "kolvanta-fs", 1024, 768, fullscreen=True)


if __name__ == "__main__":
    h.run_test(main, __doc__)
