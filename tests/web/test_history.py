# ctest-labels: browser
"""#history keeps the last 200 changes of the answer's kind, oldest first.

Q is clicked and moved onto the corner C with W x10 (a point), then E and D
in turn lift it off the plane (no intersection) and put it back (the point),
each press waited for by two animation frames (a script in the page sends
these keys as keyboard events, which is quicker than sending them one by one
from here): 220 changes after the first two entries.
#history must then hold exactly the last 200: the kinds alternating, the
frames rising, the last entry the current message, each entry's text the
message of its kind. The page runs in the small unpaced window of the
demonstration's test.
"""

import kolvanta_e2e as h
from kolvanta_e2e import view as v

from kolvanta_web import chromium as b

KEPT = 200
TOUCH = "Presek je tacka:\n(5.000000, -5.000000, 0.000000)"
PAIRS = 110

# E and D in turn, `pairs` times, two animation frames after each.
TOGGLE = """
    var pairs = arguments[0], done = arguments[arguments.length - 1];
    var canvas = document.getElementById('picture');
    function frame() { return new Promise(r => requestAnimationFrame(r)); }
    function press(code, key) {
        for (const type of ['keydown', 'keyup'])
            canvas.dispatchEvent(new KeyboardEvent(type, {code: code, key: key, bubbles: true}));
    }
    (async function() {
        for (var i = 0; i < pairs; i++) {
            for (const [code, key] of [['KeyE', 'e'], ['KeyD', 'd']]) {
                press(code, key);
                await frame();
                await frame();
            }
        }
        done();
    })();"""


def main(args):
    with b.Page(args.build_dir, args.artifacts, window=(480, 400), scale=1, unpaced=True) as p:
        p.wait_frames(3)
        p.click(*v.BUILDS["kolvanta"][2]["Q"])
        p.key("w", count=10)
        h.check(p.settle() == TOUCH, f"Q onto C: the report says {p.state()['message']!r}")
        p.driver.execute_async_script(TOGGLE, PAIRS)
        p.settle()
        state = p.state()
        history = p.history()
        h.check(len(history) == KEPT, f"#history holds {len(history)} entries, not {KEPT}")
        kinds = [k for _, k, _ in history]
        h.check(all(a != c for a, c in zip(kinds, kinds[1:])),
                f"#history's kinds do not alternate: {h.collapse(kinds)}")
        h.check(kinds[-1] == "point" and history[-1][2] == state["message"] == TOUCH,
                f"#history's last entry {history[-1]}, the report {state['message']!r}")
        frames = [f for f, _, _ in history]
        h.check(frames == sorted(set(frames)) and frames[0] > 1,
                f"#history's frames should rise, the first entries dropped: {frames[:5]} ...")
        texts = {"none": "Nema preseka!", "point": TOUCH}
        wrong = [e for e in history if e[2] != texts[e[1]]]
        h.check(not wrong, f"#history's entries with another text: {wrong[:3]}")
        b.check_console_empty(p, "after the changes")


if __name__ == "__main__":
    h.run_test(main, __doc__)
