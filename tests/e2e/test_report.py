"""The console report of kolvanta as the segment is moved by keys and mouse.

Starting from the default scene (every frame "Nema preseka!"), the handles
of Q and R are clicked and the points are moved with W, E and D, a tenth of
a unit per press: the steps of checks.STEPS, each of which says where the
points then are and what the geometry says about the segment and the
triangle A (0, 5, 0), B (-5, -5, 0), C (5, -5, 0). The report must say
exactly that in every frame once the keys are handled, with six decimals,
and the triangle must show the colours of that result. Points that the
program copies (an end of the segment lying in the triangle) are compared as
text; points that it computes, within 2e-6. Where a step names a check of
the picture against the one at start, it runs too: W moves the selected
point up in the picture.
"""


import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v

W, H, CLICKS = v.BUILDS["kolvanta"]


def main(args):
    path = h.program_path(args.build_dir, "kolvanta")
    with h.Session(path, W, H, args.artifacts) as s:
        s.program.wait_frames(20)
        c.check_only_none(s.program.frames, "the default scene")
        c.check_colours(s.screenshot("start"), W, H, "none", "at start")
        before = s.screenshot()

        for number, step in enumerate(c.STEPS, 1):
            label = f"step {number} ({step[0]})"
            c.do_step(s, step, CLICKS, label)
            c.check_colours(s.screenshot(f"step{number:02}"), W, H, step[2][0], label)
            picture_check = step[3]
            if picture_check is not None:
                picture_check(before, s.screenshot(), W, H, label)

        s.end("Escape", "kolvanta")


if __name__ == "__main__":
    h.run_test(main, __doc__)
