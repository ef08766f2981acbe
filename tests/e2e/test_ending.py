"""Ending both programs, at rest and in the middle of work: Escape, or a close
request from the window system (the WM_DELETE_WINDOW message a window manager
sends when the user closes the window), must end the program with exit
status 0 at rest, while the demonstration runs and while a key is held and
repeating.

- At rest: the default scene, every frame "Nema preseka!" until the end.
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
message complete and nothing on stderr (Session.end). All six cases run
against both programs.
"""

import os

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v


def at_rest(s):
    return ()


def start_demonstration(s):
    """Starts the demonstration and waits until it is under way."""
    s.input.key("b")
    s.program.wait_for_frame(lambda f: f.kind == "piece", timeout=300,
                             what="the first piece of segment of the demonstration")
    return ()


def hold_key(s):
    """Holds S until its repeats have moved A onto the segment's line."""
    h.set_keyboard_repeat(s.server, on=True, delay_ms=250, interval_ms=30)
    s.input.key_down("s")
    s.program.wait_for_frame(lambda f: f.kind != "none", timeout=120,
                             what="A moved onto the segment by the repeats of S")
    return ("s",)


def only_none(frames, after_request, label):
    c.check_only_none(frames, label)


def only_pieces(frames, after_request, label):
    last = frames[after_request:]
    h.check(all(f.kind == "piece" for f in last),
            f"{label}: the demonstration did not go on until the end: reports "
            f"{h.collapse(f.kind for f in last)}")


CASES = [
    # (what it is doing, how it starts doing it (returns the keys it holds),
    #  how it is ended, the check of its report (all frames, index of the first
    #  after the request to end, label) or None)
    ("at rest", at_rest, "Escape", only_none),
    ("at rest", at_rest, "a close request", only_none),
    ("during the demonstration", start_demonstration, "Escape", only_pieces),
    ("during the demonstration", start_demonstration, "a close request", only_pieces),
    ("while S is held", hold_key, "Escape", None),
    ("while S is held", hold_key, "a close request", None),
]


def run_case(program, path, workdir, doing, start_work, how, check_report):
    label = f"{program} {doing}"
    w, h_, _ = v.BUILDS[program]
    with h.Session(path, w, h_, workdir, screen=v.SCREENS[program]) as s:
        held = start_work(s)
        s.program.poll()
        at_end = len(s.program.frames)
        s.end(how, label, held=held)
        print(f"{label}, {how}: {len(s.program.frames) - at_end} frames after the request")
        if check_report is not None:
            check_report(s.program.frames, at_end, f"{label}, ended by {how}")


def main(args):
    for program in ("kolvanta", "kolvanta-fs"):
        path = h.program_path(args.build_dir, program)
        for number, case in enumerate(CASES):
            run_case(program, path, os.path.join(args.artifacts, program, str(number)), *case)


if __name__ == "__main__":
    h.run_test(main, __doc__)
