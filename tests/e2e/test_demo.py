# ctest-labels: sanitize
"""The demonstration of kolvanta, run to its end (19701 frames, some minutes).

B starts it. Frame by frame the segment then moves as the demonstration
moves it (s = 0.005 / 3 per frame) and the report must say, in every frame,
what the geometry says for that position:

  phase 1  in the plane, parallel to B C, from y = -6 up to -0.5: none below
           the triangle, then a piece from the edge A C to the edge A B
           (from y = -5 on; at y = -5 the whole lower edge);
  phase 2  on up to y = 5: a piece, then the apex A (a point) at y = 5;
  phase 3  upright through (0, y) from z = 6 to -6, y from 5 down to -0.5:
           a point (0, y, 0);
  phase 4  x from 0 to -5.5 at y = -0.5: a point until x = -2.75 (on A B),
           then none;
  phase 5  x back to 0: none, then a point from x = -2.75 on;
  phase 6  in the plane from (-5, -1) to (5, -1), sinking to y = -6.33: a
           piece until y = -5 (the lower edge), then none.

The kinds must agree in every frame and the points within the rounding of
the program's single-precision steps. Afterwards the program keeps running
and reporting, and Escape ends it with status 0 and nothing on stderr. The
test takes its programs from --build-dir, so it also runs against a build with
sanitizers.
"""

import time

import kolvanta_e2e as h
from kolvanta_e2e.demo_model import close, expected_reports

def main(args):
    expected = expected_reports()
    kinds = [kind for _, kind, _ in expected]
    print("expected runs after B:", h.collapse(kinds))
    path = h.program_path(args.build_dir, "kolvanta")
    with h.Session(path, 800, 600, args.artifacts) as s:
        prog = s.program
        prog.wait_frames(10)
        before = len(prog.frames)
        s.input.key("b")

        # The first piece is reported after update 600; that fixes which frame
        # shows which update.
        first_piece = prog.wait_for_frame(lambda f: f.kind == "piece", timeout=300,
                                          what="the first piece of the demonstration")
        index = next(i for i in range(before, len(prog.frames))
                     if prog.frames[i] is first_piece)
        base = index - kinds.index("piece")  # frame of update 0
        h.check(base > before, f"the demonstration reached the triangle too early "
                               f"(frame {index}, B was pressed at frame {before})")
        early = [f for f in prog.frames[:base] if f.kind != "none"]
        h.check(not early, f"before the demonstration's reset: {early[:1]}")

        deadline = time.monotonic() + 840
        while len(prog.frames) < base + len(expected) + 300:
            h.check(prog.running(), f"the program ended during the demonstration "
                                    f"(status {prog.proc.returncode})")
            if time.monotonic() > deadline:
                raise h.TestFailure(f"the demonstration did not finish in time: "
                                    f"{len(prog.frames) - base} of {len(expected)} frames")
            time.sleep(0.5)
            prog.poll()

        got = prog.frames[base:base + len(expected)]
        for update, ((phase, kind, points), frame) in enumerate(zip(expected, got)):
            if frame.kind != kind or not close(frame.points, points):
                raise h.TestFailure(
                    f"update {update} (phase {phase}): expected {kind} {points}, the report "
                    f"says {frame.text!r}; runs of kinds from the reset on: "
                    f"{h.collapse(f.kind for f in prog.frames[base:])}")
        after = prog.frames[base + len(expected):]
        h.check(all(f.kind == "none" for f in after),
                "after the demonstration the segment lies below the triangle: expected "
                "'Nema preseka!' in every frame")
        print("runs of kinds from B on:", h.collapse(f.kind for f in prog.frames[before:]))

        s.screenshot("after-demo")
        prog.wait_frames(60)  # still running and reporting
        s.end("Escape", "after the demonstration")


if __name__ == "__main__":
    h.run_test(main, __doc__)
