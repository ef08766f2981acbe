# ctest-labels: browser
"""The page on a phone: its buttons and the picture by touch, and the
buttons by keyboard.

Headless Chromium emulating a phone held upright (390x844 CSS pixels at 3
device pixels each, a mobile viewport, touch events), the fingers' touches
sent through DevTools as a touch screen sends them:

- one tap on the handle of R in the picture selects R: its handle turns
  red and its button shows as pressed (aria-pressed);
- the desktop's report steps, every click a tap on a point's button and
  every key a tap on its key's button: after each, #report holds exactly
  the message the desktop prints;
- a button held by a finger presses its key, repeats it after at least
  half a second, 30 times a second (the median gap between repeats,
  measured), and releases it when the finger lifts, or as soon as the
  finger slides off the button; the picture turns by 2 degrees for each
  press and repeat the picture got (taps are the browser's own tap
  gestures, the finger lifted after 50 ms; the holds are single touches);
- a finger dragged across the picture turns it, one arrow key per 12 CSS
  pixels each way, and so does the mouse with its button held;
- after all the taps the program's keys reach the program, with no tap
  on the picture: W moves R by 0.1 up, to where the segment pierces the
  triangle's lower edge; a key button focused by keyboard takes Enter as
  one press of its key, and the program's keys still reach the program
  while it has the focus;
- the buttons no step above taps, each tapped once: x +0.1 and x -0.1
  move the selected point along x by 0.1, Up and Down turn the picture
  about X by 2 degrees, and Demo starts the demonstration (the scene reset,
  the segment rising) and, tapped again, stops it;
- the browser's console holds nothing.
"""

import time

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v

from kolvanta_web import chromium as b

W, H, CLICKS = v.BUILDS["kolvanta"]
PHONE = (390, 844, 3)  # CSS pixels and device pixels per CSS pixel
DRAG_STEP = 12  # CSS pixels of a drag per turn step (the page's)
REPEAT_DELAY = 500  # ms before a held button's first repeat (the page's)
REPEAT_RATE = 30  # a held button's repeats a second (the page's)
KEY_BUTTONS = {"w": "KeyW", "s": "KeyS", "e": "KeyE", "d": "KeyD"}

# Records every key event the picture gets: [type, code, repeat, time ms].
RECORDER = """
    window.keysSeen = [];
    document.getElementById('picture').addEventListener('keydown', e =>
        keysSeen.push(['down', e.code, e.repeat, performance.now()]), true);
    document.getElementById('picture').addEventListener('keyup', e =>
        keysSeen.push(['up', e.code, e.repeat, performance.now()]), true);"""


def keys_seen(p):
    """The key events the picture got since the last call."""
    return p.js("var k = keysSeen; keysSeen = []; return k;")


def pressed(p):
    return p.js("return Array.from(document.querySelectorAll('[aria-pressed=true]'), "
                "e => e.getAttribute('data-point'));")


def angles(p, label):
    """The markers' angles (about X, about Y), degrees, read off the picture."""
    image = p.picture(label)
    return tuple(round(v.marker_angle(image, ring, W, H) or -1) % 360
                 for ring in (v.RING_X, v.RING_Y))


def check_angles(p, expected, label):
    got = angles(p, label.replace(" ", "-"))
    h.check(all(abs((g - e + 180) % 360 - 180) <= 1.5 for g, e in zip(got, expected)),
            f"{label}: the markers stand at {got} degrees, expected {expected}")


def check_tap_on_handle(p):
    x, y = p.at(*CLICKS["R"])
    p.touch("touchStart", x, y)
    p.touch("touchEnd")
    p.settle()
    c.check_handles(p.picture("tap-R"), W, H, "R", "after a tap on the handle of R", covered="R")
    h.check(pressed(p) == ["R"], f"after a tap on the handle of R, pressed: {pressed(p)}")


def check_steps_by_touch(p):
    # A tap is a press and a release a few ms later, but on a busy machine
    # the release may reach the page half a second late, and that is a
    # held button; so no repeat comes here. check_hold times the holds.
    p.js("document.getElementById('controls').setAttribute('data-repeat-delay', '600000');")
    for number, (what, action, expected, _) in enumerate(c.STEPS, 1):
        label = f"step {number} ({what}, by touch)"
        if action[0] == "click":
            p.tap(f"button[data-point={action[1]}]")
        else:
            for _ in range(action[2]):
                p.tap(f"[data-key={KEY_BUTTONS[action[1]]}]")
        message = p.settle(6)
        frame = b.message_frame(message)
        want = expected[2] or f"{expected[0]} at {expected[1]}"
        seen = keys_seen(p)
        h.check(c.matches(frame, expected), f"{label}: expected {want!r}, #report says "
                                            f"{message!r}; the picture got the keys {seen}")
        if action[0] == "click":
            h.check(pressed(p) == [action[1]], f"{label}: pressed: {pressed(p)}")
    p.js("document.getElementById('controls').setAttribute('data-repeat-delay', arguments[0]);",
         str(REPEAT_DELAY))


def check_hold(p):
    """Returns the turn about Y that the holds left."""
    keys_seen(p)
    p.touch("touchStart", *p.centre("[data-key=ArrowRight]"))
    time.sleep(1.3)
    p.touch("touchEnd")
    p.settle()
    seen = keys_seen(p)
    print(f"held Right: {len(seen)} key events, the first repeat after "
          f"{seen[1][3] - seen[0][3] if len(seen) > 2 else None} ms")
    kinds = [(k[0], k[1], k[2]) for k in seen]
    repeats = len(seen) - 2
    h.check(repeats >= 1 and kinds == [("down", "ArrowRight", False)]
            + [("down", "ArrowRight", True)] * repeats + [("up", "ArrowRight", False)],
            f"a held button should press, repeat and release its key: {kinds}")
    h.check(seen[1][3] - seen[0][3] >= REPEAT_DELAY - 1,
            f"the first repeat came {seen[1][3] - seen[0][3]:.0f} ms after the press")
    # The rate: the median gap, which a late timer on a busy machine moves
    # little (a gap it lengthens, the next one is often shorter).
    gaps = sorted(b_[3] - a[3] for a, b_ in zip(seen[1:-2], seen[2:-1]))
    h.check(len(gaps) >= 5, f"too few repeats to measure their rate: {kinds}")
    rate = 1000 / gaps[len(gaps) // 2]
    print(f"held Right: {len(gaps) + 1} repeats, {rate:.1f} a second (median gap "
          f"{gaps[len(gaps) // 2]:.1f} ms, gaps {gaps[0]:.1f} to {gaps[-1]:.1f} ms)")
    h.check(abs(rate - REPEAT_RATE) <= 3,
            f"a held button repeats {rate:.1f} times a second, not {REPEAT_RATE}")
    turned = 2 * (1 + repeats)
    check_angles(p, (0, turned), f"after Right held for {1 + repeats} presses")

    # A finger that slides off the button lets it go there.
    p.touch("touchStart", *p.centre("[data-key=ArrowLeft]"))
    time.sleep(0.2)
    x, y = p.centre("#report")
    p.touch("touchMove", x, y)
    p.wait_frames(2)
    slid = keys_seen(p)
    time.sleep(0.8)
    p.touch("touchEnd")
    p.settle()
    kinds = [(k[0], k[1], k[2]) for k in slid]
    presses = len(slid) - 1  # the press and its repeats, if the slide came late
    h.check(presses >= 1 and kinds == [("down", "ArrowLeft", False)]
            + [("down", "ArrowLeft", True)] * (presses - 1) + [("up", "ArrowLeft", False)],
            f"a finger sliding off Left should release it there: {kinds}")
    h.check(keys_seen(p) == [], "keys after the finger slid off the button")
    turned -= 2 * presses
    check_angles(p, (0, turned), "after Left pressed and slid off")
    return turned


def drag(p, kind, path):
    """A drag through the viewport points of `path`: a finger ("touch") or
    the mouse with its left button held ("mouse")."""
    if kind == "touch":
        p.touch("touchStart", *path[0])
        for x, y in path[1:]:
            p.touch("touchMove", x, y)
        p.touch("touchEnd")
        return
    mouse = {"button": "left", "clickCount": 1}
    p.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=path[0][0], y=path[0][1])
    p.cdp("Input.dispatchMouseEvent", type="mousePressed", x=path[0][0], y=path[0][1],
          buttons=1, **mouse)
    for x, y in path[1:]:
        p.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y, buttons=1, **mouse)
    p.cdp("Input.dispatchMouseEvent", type="mouseReleased", x=path[-1][0], y=path[-1][1],
          buttons=0, **mouse)


def check_drags(p, about_y):
    x0, y0 = p.at(W // 2, H // 3)  # above the triangle, on no handle
    rows = [
        # what, how, path as steps from the start (CSS pixels), keys expected
        ("a finger right 5 steps and a little", "touch",
         [(6 * i, 0) for i in range(11)] + [(65, 1)], {"ArrowRight": 5}),
        ("a finger down 3 steps, then left 2", "touch",
         [(0, 9 * i) for i in range(5)] + [(-12 * i, 36) for i in range(1, 3)],
         {"ArrowDown": 3, "ArrowLeft": 2}),
        ("the mouse up 4 steps", "mouse", [(0, -8 * i) for i in range(7)], {"ArrowUp": 4}),
    ]
    about_x = 0
    for what, kind, steps, expected in rows:
        keys_seen(p)
        drag(p, kind, [(x0 + dx, y0 + dy) for dx, dy in steps])
        p.settle()
        seen = keys_seen(p)
        counts = {}
        for k in seen:
            if k[0] == "down":
                counts[k[1]] = counts.get(k[1], 0) + 1
        h.check(counts == expected, f"{what}: the picture got {counts}, expected {expected}")
        about_y += 2 * (expected.get("ArrowRight", 0) - expected.get("ArrowLeft", 0))
        about_x += 2 * (expected.get("ArrowDown", 0) - expected.get("ArrowUp", 0))
        check_angles(p, (about_x % 360, about_y % 360), f"after {what}")
    h.check(pressed(p) == ["R"], f"the drags changed the selection: {pressed(p)}")


def check_keyboard(p):
    """The program's keys reach it after the taps, with no tap on the
    picture; a focused key button takes Enter as its key, and passes the
    program's keys on. (R stands at (-5, -6.1, -1) after the steps: W takes
    it where the segment pierces the lower edge, S back below it.)"""
    before = p.state()["message"]
    r = scene(p)["R"]
    p.key("w")
    moved = p.settle()
    got = scene(p)["R"]
    h.check(got == [r[0], r[1] + 0.1, r[2]], f"W after the taps moved R from {r} to {got}")
    report = b.message_frame(moved)
    h.check(report.kind == "point" and abs(report.points[0][1] + 5) < 1e-6
            and abs(report.points[0][2]) < 1e-6 and abs(report.points[0][0]) <= 5,
            f"W after the taps: not the point on the lower edge: {moved!r}")
    p.key("s")
    h.check(p.settle() == before, "S after the taps did not move R back")
    p.js("document.querySelector('[data-key=KeyW]').focus();")
    p.key("Enter")
    h.check(p.settle() == moved, "Enter on the focused button y +0.1 is not one press of W")
    p.key("s")
    h.check(p.settle() == before, "S with a button focused did not move R back")


def scene(p):
    return p.js("return window.Kolvanta.scene;")


def change_angle(angle, step):
    """An arrow key's turn of a whole-degree angle, as the program wraps it."""
    angle += step
    if angle >= 360:
        angle -= 360
    if angle <= 0:
        angle += 360
    return angle


def check_other_buttons(p):
    """Each button that no step taps, tapped once; R is selected."""
    rows = [
        ("x +0.1", "KeyQ", lambda s: s["R"].__setitem__(0, s["R"][0] + 0.1)),
        ("x -0.1", "KeyA", lambda s: s["R"].__setitem__(0, s["R"][0] - 0.1)),
        ("Up", "ArrowUp", lambda s: s["turn"].__setitem__(0, change_angle(s["turn"][0], -2))),
        ("Down", "ArrowDown",
         lambda s: s["turn"].__setitem__(0, change_angle(s["turn"][0], 2))),
    ]
    for what, code, change in rows:
        want = scene(p)
        change(want)
        p.tap(f"[data-key={code}]")
        p.settle()
        got = scene(p)
        h.check(got == want, f"a tap on {what}: the scene is {got}, expected {want}")
    p.tap("[data-key=KeyB]")
    p.wait_frames(12)
    got = scene(p)
    h.check([got[n] for n in "ABC"] == [[0, 5, 0], [-5, -5, 0], [5, -5, 0]]
            and got["Q"][0] == 5 and got["R"][0] == -5 and -6 < got["Q"][1] < -5.9
            and got["Q"][1] == got["R"][1] and got["turn"][0] == 0,
            f"a tap on Demo: not the demonstration's first frames: {got}")
    p.tap("[data-key=KeyB]")
    p.wait_frames(2)
    stopped = scene(p)
    p.wait_frames(5)
    h.check(scene(p) == stopped, "a second tap on Demo did not stop the demonstration")


def main(args):
    with b.Page(args.build_dir, args.artifacts, window=PHONE[:2], scale=PHONE[2]) as p:
        p.emulate(*PHONE, mobile=True)
        p.wait_frames(5)
        p.js(RECORDER)
        check_tap_on_handle(p)
        check_steps_by_touch(p)
        p.tap("button[data-point=R]")
        about_y = check_hold(p)
        check_drags(p, about_y)
        check_keyboard(p)
        check_other_buttons(p)
        b.check_console_empty(p, "after the touches")


if __name__ == "__main__":
    h.run_test(main, __doc__)
