# ctest-labels: browser
"""The page's main checks in one browser engine, through the same code in
each (kolvanta_web.engine_checks): the first picture, through the canvas's
scale; a click on a handle selects it; a key and a button each move a
point, with the right report; a point's button selects its point; a turn;
Escape; nothing in the console (main_checks); then a new run, the meeting
marked where the program draws it, Kolvanta.why and the answer said
(meeting_checks); a case chosen, a coordinate typed, good and bad, and both
undone and redone (teach_checks); the points' names and the segment's
hidden pieces over the picture, from the front and from behind
(space.overlay_checks); the edge-on and face-on views, each the turn grid's
nearest and one step of undo (space.view_checks); the sound switched on and
the trace played (sound_checks); last a teacher's task from its link, its
words, a locked point refused by its handle and its button, the goal met by
keys (task_checks).

    --engine chromium   Debian's Chromium, headless (kolvanta_web.chromium),
                        with the window and scale of the other Chromium tests
    --engine firefox    Debian's Firefox ESR, on an Xvfb server of its own,
                        driven over WebDriver BiDi by puppeteer-core
                        (kolvanta_web.engines, firefox_driver.js)
    --engine webkit     Debian's WebKitGTK (its MiniBrowser), Safari's
                        engine, on an Xvfb server of its own, driven by
                        webkit2gtk-driver through python3-selenium
                        (kolvanta_web.engines)

ctest runs it once for each engine: web:engine-chromium, web:engine-firefox,
web:engine-webkit.
"""

import kolvanta_e2e as h
from kolvanta_web import chromium, engine_checks, engines, space

ENGINES = {"chromium": chromium.Page, "firefox": engines.FirefoxPage,
           "webkit": engines.WebKitPage}


def options(parser):
    parser.add_argument("--engine", required=True, choices=sorted(ENGINES),
                        help="the browser engine that shows the page")


def main(args):
    with ENGINES[args.engine](args.build_dir, args.artifacts) as p:
        engine_checks.main_checks(p)
        engine_checks.meeting_checks(p)
        engine_checks.teach_checks(p)
        space.overlay_checks(p)
        space.view_checks(p)
        engine_checks.sound_checks(p)
        engine_checks.task_checks(p)


if __name__ == "__main__":
    h.run_test(main, __doc__, options)
