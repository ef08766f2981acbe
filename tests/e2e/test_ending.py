"""Ending both programs in the middle of work: Escape, or a close request
from the window system (the WM_DELETE_WINDOW message a window manager sends
when the user closes the window), must end the program with exit status 0
while the demonstration runs and while a key is held and repeating.

- During the demonstration: B starts it, and the end comes once the report
  has shown its first piece of segment (600 frames after the start), that is
  in the middle of its first phase; every frame from then to the end still
  shows a piece.
- During a held key: S is held with the server repeating it every 30 ms. It
  moves the selected point, A at start, down by 0.1 per repeat; after about
  110 repeats A lies on the segment's line below the triangle and the report
  changes from "Nema preseka!", which shows that the repeats arrive. The end
  comes then, with S still down.

In each case the program must end within 30 s with status 0, its last report
message complete and nothing of its own on stderr (the harness sets aside a
sanitizer build's leak report about the GL driver). All four cases run
against both programs.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import view as v  # noqa: E402

EXIT_TIMEOUT = 30.0


def start_demonstration(s):
    """Starts the demonstration and waits until it is under way."""
    s.input.key("b")
    s.program.wait_for_frame(lambda f: f.kind == "segment", timeout=300,
                             what="the first piece of segment of the demonstration")
    return "segment", None


def hold_key(s):
    """Holds S until its repeats have moved A onto the segment's line."""
    h.set_keyboard_repeat(s.server, on=True, delay_ms=250, interval_ms=30)
    s.input.key_down("s")
    s.program.wait_for_frame(lambda f: f.kind != "none", timeout=120,
                             what="A moved onto the segment by the repeats of S")
    return None, "s"


def by_escape(s):
    s.input.key_down("Escape")
    return "Escape"


def by_close_request(s):
    h.send_close_request(s.server, s.window)
    return None


CASES = [
    # (what it is doing, how it is ended)
    ("during the demonstration", start_demonstration, "Escape", by_escape),
    ("during the demonstration", start_demonstration, "a close request", by_close_request),
    ("while S is held", hold_key, "Escape", by_escape),
    ("while S is held", hold_key, "a close request", by_close_request),
]


def run_case(program, path, workdir, doing, start_work, how, end):
    label = f"{program}, {how} {doing}"
    w, h_, _ = v.BUILDS[program]
    with h.Session(path, w, h_, workdir, screen=v.SCREENS[program]) as s:
        kind_after, held = start_work(s)
        s.program.poll()
        at_end = len(s.program.frames)
        pressed = end(s)
        try:
            status = s.program.wait_exit(EXIT_TIMEOUT)
        except h.HarnessError as e:
            raise h.TestFailure(f"{label}: {e}") from None
        except h.ReportError as e:
            raise h.TestFailure(f"{label}: malformed report at the end: {e}") from None
        finally:
            if s.server.reachable():
                for key in (pressed, held):
                    if key:
                        s.input.key_up(key)
        last = s.program.frames[at_end:]
        print(f"{label}: status {status}, {len(last)} frames after the request")
        h.check(status == 0, f"{label}: exit status {status}, expected 0")
        h.check(s.program.stderr_own() == "",
                f"{label}: wrote on stderr: {s.program.stderr_own()[-3000:]!r}")
        if kind_after:
            h.check(all(f.kind == kind_after for f in last),
                    f"{label}: the demonstration did not go on until the end: reports "
                    f"{h.collapse(f.kind for f in last)}")


def main(args):
    for program in ("kolvanta", "kolvanta-fs"):
        path = h.program_path(args.build_dir, program)
        for number, (doing, start_work, how, end) in enumerate(CASES):
            workdir = os.path.join(args.artifacts, program, str(number))
            run_case(program, path, workdir, doing, start_work, how, end)


if __name__ == "__main__":
    h.run_test(main, __doc__)
