"""Checks and tables of expected values that several tests share.

- The default picture (check_picture): the triangle's blended colours, its
  white outline, the white segment below it, black around.
- The panels and the drawn cursor (check_start, check_handles,
  check_marker, check_cursor, check_turned, check_selected).
- The letterboxed picture with black around it (check_black,
  framed_picture).
- The report's steps (STEPS, do_step, matches), the triangle's colours for
  a result (check_colours), and a report of nothing but "Nema preseka!"
  (check_only_none).

Each check raises TestFailure with a message that starts with its `label`.
Pixel positions come from view.py, for a picture of w x h_ pixels drawn for
that size.
"""

import kolvanta_e2e as h
from kolvanta_e2e import view as v

# --- The default picture -------------------------------------------------------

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
    """The default scene in a picture of width x height pixels drawn for that
    size: the triangle blue at A, cyan at B, white at C, blended between, with
    a white outline; the white segment below its lower edge, ending where Q
    and R are; black around."""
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


# --- The panels and the drawn cursor --------------------------------------------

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
    """The panels and the cursor at start: A selected, the pictogram on its
    grey background in a white frame, both markers at 0 degrees, the arrow
    at the top-left corner."""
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


def check_turned_about_y(image, w, h_, angle, label=None):
    """The default triangle as turned about Y by `angle`: its corners'
    colours where the turned corners are drawn, and black where B was drawn
    before."""
    label = label or f"turned by {angle}"
    corners = (v.A, v.B, v.C)
    for weights in ((0.8, 0.1, 0.1), (0.1, 0.8, 0.1), (0.1, 0.1, 0.8)):
        x, y = v.scene_pixel(v.inside(corners, weights), w, h_, yangle=angle)
        expected = v.blend(weights, v.TRIANGLE_COLOURS["none"])
        got = image.pixel(x, y)
        h.check(h.colour_near(got, expected, 30),
                f"{label}: pixel ({x:.0f}, {y:.0f}) should be about {expected}, got {got}")
    x, y = v.scene_pixel(v.inside(corners, (0.05, 0.9, 0.05)), w, h_)
    h.check(max(image.pixel(x, y)) <= 10,
            f"{label}: B's first place ({x:.0f}, {y:.0f}) should be black, got "
            f"{image.pixel(x, y)}")


def check_selected(image, s, selected, cursor, label, covered=None):
    """The handle `selected` is red and the others grey, and the arrow's tip
    stands at `cursor` (the program's pixels), in a picture of any size of
    the Session `s`'s program."""
    iw, ih = image.width, image.height
    check_handles(image, iw, ih, selected, label, covered=covered)
    check_cursor(image, iw, ih, cursor[0] * iw / s.width, cursor[1] * ih / s.height, label)


# --- The letterboxed picture ------------------------------------------------------


def check_black(image, rect, label):
    """Everything of `image` outside `rect` (x, y, width, height) is black:
    probed along both sides of each bar, where there is one."""
    x0, y0, w, h_ = rect
    bars = []
    if x0 > 0:
        bars += [(x, y) for x in (0, x0 - 1, image.width - x0, image.width - 1)
                 for y in range(0, image.height, 37)]
    if y0 > 0:
        bars += [(x, y) for y in (0, y0 - 1, image.height - y0, image.height - 1)
                 for x in range(0, image.width, 37)]
    h.check(bars or (w, h_) == (image.width, image.height),
            f"{label}: the picture {rect} neither fills the window nor leaves bars")
    for x, y in bars:
        h.check(max(image.pixel(x, y)) <= 10,
                f"{label}: pixel ({x}, {y}) beside the picture is {image.pixel(x, y)}, not black")


def framed_picture(s, name, label=None):
    """The program's picture in the Session `s`'s window, wherever and however
    large it shows (Session.picture), with black checked around it; the
    window is saved as workdir/<name>.png."""
    label = label or f"{s.program.name} {name}"
    window = s.screenshot(name)
    check_black(window, h.letterbox(window.width, window.height, s.width, s.height), label)
    return window.letterboxed(s.width, s.height)


# --- The report's steps ------------------------------------------------------------


def none():
    return ("none", (), None)


def point(p, text=None):
    return ("point", (p,), text)


def segment(p, q, text=None):
    return ("piece", (p, q), text)


def q_moved_up(before, after, w, h_, label):
    """Q went from (5, -6, 0) to (5, -4, 0): near x = 4.9 the segment is drawn
    about two units higher than in the picture `before` (at start), and the
    old place is black."""
    old_x, old_y = v.scene_pixel((4.9, -6.0, 0), w, h_)
    new_x, new_y = v.scene_pixel((4.9, -4.01, 0), w, h_)

    def line_near(image, x, y):
        return any(min(image.pixel(x, y + d)) >= 100 for d in range(-3, 4))

    h.check(line_near(before, old_x, old_y), f"{label}: at start no segment near Q's first place")
    h.check(not line_near(before, new_x, new_y), f"{label}: at start a line already where Q goes")
    h.check(line_near(after, new_x, new_y),
            f"{label}: no segment near pixel ({new_x:.0f}, {new_y:.0f})")
    h.check(not line_near(after, old_x, old_y),
            f"{label}: the segment is still at pixel ({old_x:.0f}, {old_y:.0f})")
    h.check(new_y < old_y, f"{label}: W should move the point up in the picture")


# Steps of kolvanta's report, from the default scene: (what is done, keys or
# a click, expected report, a check of the picture against the one at start
# or None). Positions after each step are in the comment; Q starts at
# (5, -6, 0) and R at (-5, -6, 0). The triangle is A (0, 5, 0), B (-5, -5, 0),
# C (5, -5, 0).
STEPS = [
    ("click the handle of Q", ("click", "Q"), none(), None),
    # Q (5, -5, 0): the segment touches the triangle at its corner C, which is Q.
    ("W x10 on Q", ("keys", "w", 10),
     point((5, -5, 0), "Presek je tacka:\n(5.000000, -5.000000, 0.000000)\n"), None),
    # Q (5, -5, 0.1): only R lies in the plane, below the triangle.
    ("E on Q", ("keys", "e", 1), none(), None),
    ("D on Q", ("keys", "d", 1),
     point((5, -5, 0), "Presek je tacka:\n(5.000000, -5.000000, 0.000000)\n"), None),
    ("D on Q", ("keys", "d", 1), none(), None),  # Q (5, -5, -0.1)
    ("E on Q", ("keys", "e", 1),
     point((5, -5, 0), "Presek je tacka:\n(5.000000, -5.000000, 0.000000)\n"), None),
    ("click the handle of R", ("click", "R"),
     point((5, -5, 0), "Presek je tacka:\n(5.000000, -5.000000, 0.000000)\n"), None),
    # R (-5, -5, 0): the segment is the lower edge B C itself; Q lies in the
    # triangle, so the piece runs from Q.
    ("W x10 on R", ("keys", "w", 10),
     segment((5, -5, 0), (-5, -5, 0),
             "Presek je duz:\n(5.000000, -5.000000, 0.000000) -> "
             "(-5.000000, -5.000000, 0.000000)\n"), None),
    ("click the handle of Q", ("click", "Q"),
     segment((5, -5, 0), (-5, -5, 0),
             "Presek je duz:\n(5.000000, -5.000000, 0.000000) -> "
             "(-5.000000, -5.000000, 0.000000)\n"), None),
    # Q (5, -4, 0): the segment enters at the corner B (that is R, which lies in
    # the triangle, so the piece runs from R) and leaves through the edge A C at
    # x = 4.75 / 1.05. W also moves Q up in the picture.
    ("W x10 on Q", ("keys", "w", 10), segment((-5, -5, 0), (4.75 / 1.05, -4.5 + 0.475 / 1.05, 0)),
     q_moved_up),
    # Q (5, -4, 1): the segment rises out of the plane; only R = B touches it.
    ("E x10 on Q", ("keys", "e", 10),
     point((-5, -5, 0), "Presek je tacka:\n(-5.000000, -5.000000, 0.000000)\n"), None),
    ("click the handle of R", ("click", "R"),
     point((-5, -5, 0), "Presek je tacka:\n(-5.000000, -5.000000, 0.000000)\n"), None),
    # R (-5, -5, -1): the segment pierces the plane half-way, at (0, -4.5, 0).
    ("D x10 on R", ("keys", "d", 10), point((0, -4.5, 0)), None),
    # R (-5, -6, -1): it pierces the plane at (0, -5, 0), on the lower edge.
    ("S x10 on R", ("keys", "s", 10), point((0, -5, 0)), None),
    # R (-5, -6.1, -1): at (0, -5.05, 0), just below the triangle.
    ("S on R", ("keys", "s", 1), none(), None),
]


def matches(frame, expected):
    """Whether a Frame says what `expected` (kind, points, text) says: the
    text exactly where it is given, else the points within 2e-6."""
    kind, points, text = expected
    if frame.kind != kind:
        return False
    if text is not None:
        return frame.text == text
    scale = max([1.0] + [abs(c) for p in points for c in p])
    return all(abs(a - b) <= 2e-6 * scale
               for got, want in zip(frame.points, points) for a, b in zip(got, want))


def do_step(s, step, clicks, label):
    """Does a step of STEPS in the Session `s` (a click at the handle's click
    position from `clicks`, or keys) and checks that every frame after the
    input has been handled says what the step expects."""
    _, action, expected, _ = step
    if action[0] == "click":
        s.pointer.click(*clicks[action[1]])
    else:
        s.input.key(action[1], count=action[2])
    s.program.settle(8)
    first = s.program.wait_frames(5)
    wrong = [f for f in s.program.frames[first:] if not matches(f, expected)]
    want = expected[2] or f"{expected[0]} at {expected[1]}"
    h.check(not wrong, f"{label}: expected {want!r}, the report says "
                       f"{h.describe(wrong[0]) if wrong else ''!r}")


def check_colours(image, w, h_, kind, label):
    """The triangle a little inside each of A, B and C shows the colours of
    the result `kind` there."""
    for corner in range(3):
        weights = [0.05, 0.05, 0.05]
        weights[corner] = 0.9
        expected = v.blend(weights, v.TRIANGLE_COLOURS[kind])
        x, y = v.scene_pixel(v.inside((v.A, v.B, v.C), weights), w, h_)
        got = image.pixel(x, y)
        h.check(h.colour_near(got, expected, 24),
                f"{label}: near {'ABC'[corner]} the triangle should be about {expected} for "
                f"the result {kind!r}, is {got}")


def check_only_none(frames, label, at_least=1):
    """At least `at_least` frames, and every one says "Nema preseka!" (the
    default scene, or one where the segment stays clear of the triangle)."""
    h.check(len(frames) >= at_least and all(f.kind == "none" for f in frames),
            f"{label}: expected only 'Nema preseka!' reports (at least {at_least}), got "
            f"{h.collapse(f.kind for f in frames)}")
