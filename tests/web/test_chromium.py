# ctest-labels: browser
"""The page's main checks in Chromium, through the same code as in Firefox
and WebKit.

Debian's Chromium, headless (kolvanta_web: chromium.py), with the window and
scale of the other Chromium tests: the first picture, through the canvas's
scale; a click on a handle selects it; a key and a button each move a point,
with the right report; a point's button selects its point; a turn; Escape;
nothing in the console (engine_checks.main_checks); then a new run, the
meeting marked where the program draws it, Kolvanta.why and the answer
said (engine_checks.meeting_checks); a case chosen, a coordinate typed, good
and bad, and both undone and redone (engine_checks.teach_checks).
"""

import kolvanta_e2e as h

from kolvanta_web import chromium, engine_checks


def main(args):
    with chromium.Page(args.build_dir, args.artifacts) as p:
        engine_checks.main_checks(p)
        engine_checks.meeting_checks(p)
        engine_checks.teach_checks(p)


if __name__ == "__main__":
    h.run_test(main, __doc__)
