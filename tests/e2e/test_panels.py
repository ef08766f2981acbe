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
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import view as v  # noqa: E402

ORDER = ["A", "B", "C", "R", "Q"]  # the picker's handles, as the program numbers them

def neutral(rgb, level, tolerance=14):
    return all(abs(c - level) <= tolerance for c in rgb)


def check_handles(image, w, h_, selected, label, covered=None):
    """The selected handle is red at its centre, the others dark grey. The
    handle under the cursor's tip (`covered`) is probed just left of and
    above its centre, where the arrow does not reach."""
    for name in ORDER:
        cx, cy = v.HANDLES[name]
        if name == covered:
            cx, cy = cx - 0.06, cy + 0.03
        rgb = image.pixel(*v.overlay_pixel((cx, cy), w, h_))
        if name == selected:
            h.check(v.is_red(rgb), f"{label}: handle {name} should be red (selected), got {rgb}")
        else:
            h.check(neutral(rgb, 66), f"{label}: handle {name} should be dark grey, got {rgb}")


def check_marker(image, w, h_, ring, expected, label):
    angle = v.marker_angle(image, ring, w, h_)
    h.check(angle is not None, f"{label}: no red marker on the ring at {ring}")
    diff = (angle - expected + 180) % 360 - 180
    h.check(abs(diff) <= 6, f"{label}: marker on the ring at {ring} stands at {angle:.1f} "
                            f"degrees, expected {expected}")


def find(image, w, h_, points, wanted):
    """Whether some overlay point of `points` shows a pixel that is `wanted`."""
    return any(wanted(image.pixel(*v.overlay_pixel(p, w, h_))) for p in points)


def check_cursor(image, w, h_, vx, vy, label):
    """The arrow is drawn with its tip at the virtual position (vx, vy), in
    window pixels, converted as the program converts it."""
    tip = (-7.3 + 14.6 * vx / w, 7.3 - 14.6 * vy / h_)
    inside = [(tip[0] + 0.5, tip[1] - 0.33), (tip[0] + 0.33, tip[1] - 0.5)]
    for p in inside:
        rgb = image.pixel(*v.overlay_pixel(p, w, h_))
        h.check(min(rgb) >= 120 and max(rgb) - min(rgb) <= 12,
                f"{label}: no arrow cursor at overlay {p} (tip at virtual {vx}, {vy}), got {rgb}")


def check_start(image, w, h_, label):
    check_handles(image, w, h_, "A", label)
    # Pictogram: the dark bar from Q to R and the dark border of the triangle.
    h.check(neutral(image.pixel(*v.overlay_pixel((-5.75, -4.525), w, h_)), 66),
            f"{label}: no dark bar between the handles of Q and R")
    border = [(-5.75, -3.475 + d) for d in (-0.03, -0.015, 0, 0.015, 0.03)]
    h.check(find(image, w, h_, border, lambda c: neutral(c, 66, 10)),
            f"{label}: no dark border at the triangle pictogram's lower edge")
    h.check(neutral(image.pixel(*v.overlay_pixel((-5.75, -2.8), w, h_)), 122),
            f"{label}: the pictogram's inside should be mid grey")
    # Background: black at the top and bottom fading to mid grey in the middle.
    for (x, y), level in (((-6.75, -3.0), 122), ((-6.75, -4.0), 122), ((-6.0, -1.05), 61),
                          ((-6.0, -5.95), 61)):
        for side in (1, -1):
            rgb = image.pixel(*v.overlay_pixel((side * x, y), w, h_))
            h.check(neutral(rgb, level, 16),
                    f"{label}: panel background at ({side * x}, {y}) should be about {level}, "
                    f"got {rgb}")
    # The white frame's sides, 0.05 wide, at x = -7 ... -6.95 and 6.95 ... 7.
    for side in (-1, 1):
        edge = [(side * (6.975 + d), -3.5) for d in (-0.02, -0.01, 0, 0.01, 0.02)]
        h.check(find(image, w, h_, edge, lambda c: min(c) >= 200),
                f"{label}: no white frame at x = {side * 6.975}")
    # The rings, dark grey, with mid grey inside them, and the red markers.
    for ring in (v.RING_X, v.RING_Y):
        for dx, dy in ((0, 0.8), (-0.8, 0), (0, -0.8)):
            rgb = image.pixel(*v.overlay_pixel((ring[0] + dx, ring[1] + dy), w, h_))
            h.check(neutral(rgb, 66), f"{label}: ring at {ring} not dark grey at offset "
                                      f"({dx}, {dy}): {rgb}")
        rgb = image.pixel(*v.overlay_pixel(ring, w, h_))
        h.check(neutral(rgb, 122), f"{label}: inside of the ring at {ring} should be mid grey")
        check_marker(image, w, h_, ring, 0, label)
    check_cursor(image, w, h_, 0, 0, label)


def check_turned(image, w, h_, label):
    """xangle 90: the triangle and the segment are seen edge-on, as a line
    through the middle of the window."""
    check_marker(image, w, h_, v.RING_X, 90, label)
    check_marker(image, w, h_, v.RING_Y, 0, label)
    for p in ((0, 3, 0), (0, -3, 0), (-2, 1.5, 0), (2, -1.5, 0)):
        x, y = v.scene_pixel(p, w, h_)  # where the flat triangle was drawn before
        h.check(max(image.pixel(x, y)) <= 10,
                f"{label}: turned scene should leave pixel ({x:.0f}, {y:.0f}) black, "
                f"got {image.pixel(x, y)}")
    for sx in (-3, 0, 3):  # B and C turn to z = -5, A to z = 5: all at y = 0
        x, y = v.scene_pixel((sx, -5, 0), w, h_, xangle=90)
        near = [image.pixel(x, y + d) for d in range(-3, 4)]
        h.check(any(min(c) >= 60 for c in near),
                f"{label}: no edge-on triangle near pixel ({x:.0f}, {y:.0f}): {near}")


def check_clicks(s, program):
    w, h_, clicks = v.BUILDS[program]
    for name in ["C", "R", "B", "A", "Q"]:
        s.pointer.click(*clicks[name])
        s.program.settle()
        label = f"{program} after a click at {clicks[name]}"
        image = s.screenshot(f"click-{name}")
        check_handles(image, w, h_, name, label, covered=name)
        check_cursor(image, w, h_, *clicks[name], label)


def run(args, program):
    w, h_, clicks = v.BUILDS[program]
    workdir = os.path.join(args.artifacts, program)
    with h.Session(h.program_path(args.build_dir, program), w, h_, workdir,
                   screen=v.SCREENS[program]) as s:
        check_start(s.screenshot("start"), w, h_, f"{program} at start")

        s.input.key("Down", count=45, delay_ms=20)
        s.program.settle()
        check_turned(s.screenshot("down45"), w, h_, f"{program} after Down x45")

        check_clicks(s, program)

        status = s.escape()
        h.check(status == 0, f"{program}: Escape gave exit status {status}")
        h.check(s.program.stderr_own() == "", f"{program} wrote to stderr")


def main(args):
    run(args, "kolvanta")
    run(args, "kolvanta-fs")


if __name__ == "__main__":
    h.run_test(main, __doc__)
