"""The console report of kolvanta as the segment is moved by keys and mouse.

Starting from the default scene (every frame "Nema preseka!"), the handles
of Q and R are clicked and the points are moved with W, E and D, a tenth of
a unit per press. Each step below says where the points then are and what
the geometry says about the segment and the triangle A (0, 5, 0),
B (-5, -5, 0), C (5, -5, 0); the report must say exactly that in every
frame once the keys are handled, with six decimals, and the triangle must
show the colours of that result. Points that the program copies (an end of
the segment lying in the triangle) are compared as text; points that it
computes, within 2e-6. W also moves the selected point up in the picture.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import view as v  # noqa: E402

W, H, CLICKS = v.BUILDS["kolvanta"]


def none():
    return ("none", (), None)


def point(p, text=None):
    return ("point", (p,), text)


def segment(p, q, text=None):
    return ("segment", (p, q), text)


# (what is done, keys or a click, expected report). Positions after each step
# are in the comment; Q starts at (5, -6, 0) and R at (-5, -6, 0).
STEPS = [
    ("click the handle of Q", ("click", "Q"), none()),
    # Q (5, -5, 0): the segment touches the triangle at its corner C, which is Q.
    ("W x10 on Q", ("keys", "w", 10),
     point((5, -5, 0), "Presek je tacka:\n(5.000000, -5.000000, 0.000000)\n")),
    # Q (5, -5, 0.1): only R lies in the plane, below the triangle.
    ("E on Q", ("keys", "e", 1), none()),
    ("D on Q", ("keys", "d", 1),
     point((5, -5, 0), "Presek je tacka:\n(5.000000, -5.000000, 0.000000)\n")),
    ("D on Q", ("keys", "d", 1), none()),  # Q (5, -5, -0.1)
    ("E on Q", ("keys", "e", 1),
     point((5, -5, 0), "Presek je tacka:\n(5.000000, -5.000000, 0.000000)\n")),
    ("click the handle of R", ("click", "R"),
     point((5, -5, 0), "Presek je tacka:\n(5.000000, -5.000000, 0.000000)\n")),
    # R (-5, -5, 0): the segment is the lower edge B C itself; Q lies in the
    # triangle, so the piece runs from Q.
    ("W x10 on R", ("keys", "w", 10),
     segment((5, -5, 0), (-5, -5, 0),
             "Presek je duz:\n(5.000000, -5.000000, 0.000000) -> "
             "(-5.000000, -5.000000, 0.000000)\n")),
    ("click the handle of Q", ("click", "Q"),
     segment((5, -5, 0), (-5, -5, 0),
             "Presek je duz:\n(5.000000, -5.000000, 0.000000) -> "
             "(-5.000000, -5.000000, 0.000000)\n")),
    # Q (5, -4, 0): the segment enters at the corner B (that is R, which lies in
    # the triangle, so the piece runs from R) and leaves through the edge A C at
    # x = 4.75 / 1.05.
    ("W x10 on Q", ("keys", "w", 10), segment((-5, -5, 0), (4.75 / 1.05, -4.5 + 0.475 / 1.05, 0))),
    # Q (5, -4, 1): the segment rises out of the plane; only R = B touches it.
    ("E x10 on Q", ("keys", "e", 10),
     point((-5, -5, 0), "Presek je tacka:\n(-5.000000, -5.000000, 0.000000)\n")),
    ("click the handle of R", ("click", "R"),
     point((-5, -5, 0), "Presek je tacka:\n(-5.000000, -5.000000, 0.000000)\n")),
    # R (-5, -5, -1): the segment pierces the plane half-way, at (0, -4.5, 0).
    ("D x10 on R", ("keys", "d", 10), point((0, -4.5, 0))),
    # R (-5, -6, -1): it pierces the plane at (0, -5, 0), on the lower edge.
    ("S x10 on R", ("keys", "s", 10), point((0, -5, 0))),
    # R (-5, -6.1, -1): at (0, -5.05, 0), just below the triangle.
    ("S on R", ("keys", "s", 1), none()),
]


def describe(frame):
    return frame.text.replace("\n", " | ")


def matches(frame, expected):
    kind, points, text = expected
    if frame.kind != kind:
        return False
    if text is not None:
        return frame.text == text
    scale = max([1.0] + [abs(c) for p in points for c in p])
    return all(abs(a - b) <= 2e-6 * scale
               for got, want in zip(frame.points, points) for a, b in zip(got, want))


def check_colours(image, kind, label):
    """The triangle's colours near A and B show the last result."""
    colours = v.TRIANGLE_COLOURS[kind]
    for weights in ((0.9, 0.05, 0.05), (0.05, 0.9, 0.05)):
        expected = v.blend(weights, colours)
        x, y = v.scene_pixel(v.inside((v.A, v.B, v.C), weights), W, H)
        got = image.pixel(x, y)
        h.check(h.colour_near(got, expected, 24),
                f"{label}: triangle at weights {weights} should be about {expected} "
                f"for the result {kind!r}, got {got}")


def check_q_moved_up(before, after):
    """Q went from (5, -6, 0) to (5, -4, 0): near x = 4.9 the segment is drawn
    about two units higher than before, and the old place is black."""
    old_x, old_y = v.scene_pixel((4.9, -6.0, 0), W, H)
    new_x, new_y = v.scene_pixel((4.9, -4.01, 0), W, H)

    def line_near(image, x, y):
        return any(min(image.pixel(x, y + d)) >= 100 for d in range(-3, 4))

    h.check(line_near(before, old_x, old_y), "before W: no segment near Q's first place")
    h.check(not line_near(before, new_x, new_y), "before W: a line already where Q goes")
    h.check(line_near(after, new_x, new_y),
            f"after W x20 on Q: no segment near pixel ({new_x:.0f}, {new_y:.0f})")
    h.check(not line_near(after, old_x, old_y),
            f"after W x20 on Q: the segment is still at pixel ({old_x:.0f}, {old_y:.0f})")
    h.check(new_y < old_y, "W should move the point up in the picture")


def main(args):
    path = h.program_path(args.build_dir, "kolvanta")
    with h.Session(path, W, H, args.artifacts) as s:
        s.program.wait_frames(20)
        wrong = [f for f in s.program.frames if f.kind != "none"]
        h.check(not wrong, f"the default scene must report 'Nema preseka!' in every frame; "
                           f"got {describe(wrong[0]) if wrong else ''!r}")
        check_colours(s.screenshot("start"), "none", "at start")
        before = s.screenshot()

        for number, (what, action, expected) in enumerate(STEPS, 1):
            label = f"step {number} ({what})"
            if action[0] == "click":
                s.pointer.click(*CLICKS[action[1]])
            else:
                s.input.key(action[1], count=action[2])
            s.program.settle(8)
            first = s.program.wait_frames(5)
            latest = s.program.frames[first:]
            wrong = [f for f in latest if not matches(f, expected)]
            want = expected[2] or f"{expected[0]} at {expected[1]}"
            h.check(not wrong, f"{label}: expected {want!r}, the report says "
                               f"{describe(wrong[0]) if wrong else ''!r}")
            check_colours(s.screenshot(f"step{number:02}"), expected[0], label)
            if what == "W x10 on Q" and number > 2:
                check_q_moved_up(before, s.screenshot())

        status = s.escape()
        h.check(status == 0, f"Escape gave exit status {status}")
        h.check(s.program.stderr_own() == "", "the program wrote to stderr")


if __name__ == "__main__":
    h.run_test(main, __doc__)
