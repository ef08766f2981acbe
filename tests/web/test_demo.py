# ctest-labels: browser
"""The whole demonstration in the page (19 701 frames): where #history changes.

B starts it. The desktop's demonstration test checks every frame of the
desktop build against the geometry, with the model of the demonstration's
reports in kolvanta_e2e.demo_model, which this test takes too; here the
page's #history must show each change of the answer's kind at the same frame, counted from the
reset, as that model (and so the desktop build) gives, with that frame's
message; and nothing else changes, before or after. The first piece fixes
which frame holds the reset, as on the desktop.

The page runs in a small window (the picture about 250 pixels wide, at one
device pixel per CSS pixel) with Chromium's frame-rate limit off: animation
frames then follow each other as fast as SwiftShader draws them, instead of
at 60 a second, which would take five and a half minutes. The program's
own loop is the same; only its pace differs. Escape ends it afterwards.

The demonstration leaves both turns between 360 and 720 (720 at its end),
past one turn: "Link to this scene" made then, opened as a new page in the
same browser, must reopen that very scene, with the same answer in frame 1
and the same picture.

The test waits for the demonstration's end at most WAIT seconds after B,
well within ctest's limit (tests/web/CMakeLists.txt), so that a slow run
fails with its own message.
"""

import time

import kolvanta_e2e as h
from kolvanta_e2e import demo_model

from kolvanta_web import chromium as b
from kolvanta_web.shown import differing_pixels

WAIT = 720  # seconds from B to the end of the demonstration, at most


def expected_changes(expected):
    """(update, kind, points) at each update whose kind differs from the one
    before; update 0 (the reset) continues the default scene's kind."""
    return [(u, kind, points) for u, (_, kind, points) in enumerate(expected)
            if u > 0 and kind != expected[u - 1][1]]


def main(args):
    expected = demo_model.expected_reports()
    changes = expected_changes(expected)
    print("expected changes after the reset:", [(u, k) for u, k, _ in changes])
    with b.Page(args.build_dir, args.artifacts, window=(480, 400), scale=1, unpaced=True) as p:
        p.wait_frames(10)
        pressed = p.frame()
        h.check(p.history() == [(1, "none", "Nema preseka!")],
                f"before B, #history holds {p.history()}")
        started = time.monotonic()
        p.key("b")
        sent = p.frame()
        first = p.wait_for(lambda s: s["message"].startswith("Presek je duz:"), 300,
                           "the first piece of the demonstration")
        pieces = [f for f, kind, _ in p.history() if kind == "piece"]
        h.check(pieces, f"no piece in #history though the report says {first['message']!r}")
        # B reaches the program in the swap that ends the frame F counted
        # when it was sent; frame F + 1 resets the scene and F + 2 reports it.
        base = pieces[0] - changes[0][0]  # the frame of the reset's report
        h.check(pressed + 2 <= base <= sent + 2,
                f"B sent between frames {pressed} and {sent}, the reset reported at frame {base}")
        end = base + len(expected) + 120
        p.wait_for(lambda s: s["frame"] >= end, started + WAIT - time.monotonic(),
                   f"frame {end}, after the demonstration, within {WAIT} s of B")
        seconds = time.monotonic() - started
        print(f"{end - pressed} frames in {seconds:.1f} s: {(end - pressed) / seconds:.0f} frames "
              f"a second, unpaced")

        history = p.history()
        h.check(history[0] == (1, "none", "Nema preseka!"),
                f"#history's first entry: {history[0]}")
        got = history[1:]
        h.check([(f - base, k) for f, k, _ in got] == [(u, k) for u, k, _ in changes],
                f"#history after B, frames from the reset: {[(f - base, k) for f, k, _ in got]};"
                f" expected {[(u, k) for u, k, _ in changes]}")
        for (frame, kind, text), (update, _, points) in zip(got, changes):
            report = b.message_frame(text)
            h.check(report.kind == kind and demo_model.close(report.points, points),
                    f"update {update} (frame {frame}): expected {kind} {points}, #history says "
                    f"{text!r}")
        state = p.state()
        h.check(state["message"] == "Nema preseka!",
                f"after the demonstration the report says {state['message']!r}")
        made, link, picture = made_link(p)
        p.key("Escape")
        p.wait_for(lambda s: s["ended"], 60, "the end after Escape")
        b.check_console_empty(p, "after the demonstration")
        check_link(p, made, link, state["message"], picture)


def scene(p):
    return p.js("return window.Kolvanta.scene;")


def made_link(p):
    """The scene at the end, its link and its picture (the arrow moved where
    a new page has it)."""
    p.move(0, 0)
    p.settle()
    made = scene(p)
    h.check(all(360 < turn <= 720 for turn in made["turn"]),
            f"the demonstration left the turns at {made['turn']}, not past one turn")
    link = p.js("return document.getElementById('scene-link').href;")
    print(f"link after the demonstration: {link.split('#')[1]}")
    return made, link, p.picture("demo-end")


def check_link(p, made, link, message, picture):
    """The link made at the end, opened as a new page."""
    p.driver.get("about:blank")
    p.driver.get(link)
    p.wait_for(lambda s: s["frame"] >= 2, 60, "frames of the link's page")
    h.check(p.js("return document.getElementById('notice').hidden;"),
            "the link's page says: " + p.js("return document.getElementById('notice')"
                                             ".textContent;"))
    reopened = scene(p)
    h.check(reopened == made, f"the link reopened {reopened}, not {made}")
    h.check(p.history()[0] == (1, "none", message),
            f"frame 1 of the link's page says {p.history()[0]}, the scene said {message!r}")
    p.settle()
    after = p.picture("demo-link")
    differing = differing_pixels(picture, after)
    h.check(differing == 0, f"the link's picture differs from the scene's in {differing} pixels")
    b.check_console_empty(p, "the link's page")


if __name__ == "__main__":
    h.run_test(main, __doc__)
