"""A tapped Escape ends the program.

The program looks at Escape once a frame; a tap (press and release sent
together, as `xdotool key Escape` does, or a quick press by a person on a
slow machine) falls between two looks more often than not. Each program is
started 20 times, afresh, and given one tap once it draws, press and
release sent in one go: every start must end with status 0 after complete
reports, and nothing on stderr.
"""

import os

import kolvanta_e2e as h
from kolvanta_e2e import view as v

STARTS = 20


def taps(args, program):
    path = h.program_path(args.build_dir, program)
    failures = []
    with h.XServer(*v.SCREENS[program]) as server:
        keys = h.Input(server)
        for start in range(STARTS):
            workdir = os.path.join(args.artifacts, program, f"start{start:02}")
            prog = h.launch(path, server, workdir)
            try:
                prog.wait_frames(3)
                keys.tap("Escape")
                prog.ended(f"start {start}", timeout=8)
            except h.TestFailure as e:
                failures.append(str(e))
            finally:
                prog.stop()
    h.check(not failures, f"{program}: {len(failures)} of {STARTS} taps of Escape did not end "
                          f"it cleanly: " + "; ".join(failures))


def main(args):
    taps(args, "kolvanta")
    taps(args, "kolvanta-fs")


if __name__ == "__main__":
    h.run_test(main, __doc__)
