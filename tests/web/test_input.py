# ctest-labels: browser
"""The page's keys and mouse, its report and history, Escape and "Start again".

In headless Chromium (1200x1000 CSS pixels, 1.5 device pixels each), with
the keyboard and mouse events that the browser itself sends:

- keys reach the program before anything is clicked: Down x45 turns the
  picture edge-on (the desktop's check), Up x45 turns it back;
- a held key repeats: Right held for a press and 22 repeats turns the
  picture by 46 degrees about Y, drawn so (the desktop's check);
- keys with Ctrl, Alt or Cmd (Meta) are the browser's: E with each, on the
  picture and on a focused key button, neither reaches the program (the
  scene stays) nor has its default action prevented, while E alone moves
  A by 0.1 along z and is kept from the browser;
- one click on each of the five handles selects it, and the drawn arrow
  stands where the pointer is, in the program's pixels;
- the key steps of the desktop's report test: after each, #report holds
  exactly the message the desktop prints, its kind in data-kind and, in
  its border, the triangle's colour that marks that kind (the apex's blue
  for none, corner B's green for a point and orange for a piece); the
  triangle shows the kind's own colours near each of its corners: blue,
  cyan and white for none, yellow, green and white for a point, red,
  orange and white for a piece; #history holds each change of kind once,
  oldest first, with the frame that first gave it;
- Escape ends the program: the frames stop, the last picture and message
  stay, the "ended" state shows; "Start again" starts a new run from the
  default scene;
- the browser's console holds nothing: no error, no warning, no line.
"""

import time

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v

from kolvanta_web import chromium as b

W, H, CLICKS = v.BUILDS["kolvanta"]
KEY_NAMES = {"w": "w", "e": "e", "d": "d", "s": "s"}
# The triangle's corner whose colour #report's border shows, by kind.
REPORT_CORNER = {"none": 0, "point": 1, "piece": 1}


def check_turns(p):
    p.key("ArrowDown", count=45)
    p.settle()
    c.check_turned(p.picture("down45"), W, H, "after Down x45, before any click")
    p.key("ArrowUp", count=45)
    p.settle()

    p.hold("ArrowRight", repeats=22)
    p.settle()
    image = p.picture("right-held")
    lower = v.marker_angle(image, v.RING_Y, W, H)
    h.check(lower is not None and abs(lower - 46) <= 1.5,
            f"Right held for a press and 22 repeats: the lower marker stands at {lower} "
            f"degrees, expected 46")
    c.check_turned_about_y(image, W, H, 46)
    p.hold("ArrowLeft", repeats=22)
    p.settle()


# Records the key events that reach the window, after the page's own
# handlers: [code, Alt, Ctrl, Meta, default prevented].
KEYS_SEEN = """
    window.keysSeen = [];
    window.addEventListener('keydown', e => keysSeen.push(
        [e.code, e.altKey, e.ctrlKey, e.metaKey, e.defaultPrevented]));"""


def check_browser_keys(p):
    """Run with A selected and the default scene: E with Alt, Ctrl or Meta,
    on the picture and on a focused button, then E alone and D."""
    p.js(KEYS_SEEN)
    start = p.js("return window.Kolvanta.scene;")
    for focus in ("#picture", "[data-key=KeyW]"):
        p.js(f"document.querySelector('{focus}').focus();")
        for modifiers, name in ((1, "Alt"), (2, "Ctrl"), (4, "Meta")):
            p.key("e", modifiers=modifiers)
            p.settle()
            seen = p.js("var k = keysSeen; keysSeen = []; return k;")
            scene = p.js("return window.Kolvanta.scene;")
            label = f"{name}+E on {focus}"
            h.check(scene == start, f"{label} reached the program: the scene is {scene}")
            h.check(len(seen) == 1 and seen[0][0] == "KeyE" and seen[0][modifiers.bit_length()]
                    and not seen[0][4], f"{label}: the window saw {seen}, not E with {name} "
                                        f"left to the browser")
    p.js("document.getElementById('picture').focus();")
    p.key("e")
    p.settle()
    seen = p.js("var k = keysSeen; keysSeen = []; return k;")
    moved = p.js("return window.Kolvanta.scene;")
    h.check(moved["A"] == [0, 5, 0.1] and seen == [["KeyE", False, False, False, True]],
            f"E alone: A is at {moved['A']}, the window saw {seen}")
    p.key("d")
    p.settle()


def check_clicks(p):
    for name in ["C", "R", "B", "A", "Q"]:
        p.click(*CLICKS[name])
        p.settle()
        label = f"after one click at {CLICKS[name]}"
        image = p.picture(f"click-{name}")
        c.check_handles(image, W, H, name, label, covered=name)
        c.check_cursor(image, W, H, *CLICKS[name], label)


def check_report_steps(p):
    """The desktop's report steps; returns the kinds in the order they came."""
    kinds = ["none"]
    colours = {}
    before = p.picture()
    for number, (what, action, expected, picture_check) in enumerate(c.STEPS, 1):
        label = f"step {number} ({what})"
        if action[0] == "click":
            p.click(*CLICKS[action[1]])
        else:
            p.key(KEY_NAMES[action[1]], count=action[2])
        message = p.settle(6)
        frame = b.message_frame(message)
        want = expected[2] or f"{expected[0]} at {expected[1]}"
        h.check(c.matches(frame, expected),
                f"{label}: expected {want!r}, #report says {message!r}")
        kind, colour, border = p.js(
            "var r = document.getElementById('report'), s = getComputedStyle(r); "
            "return [r.dataset.kind, s.color, s.borderTopColor];")
        h.check(kind == expected[0], f"{label}: #report's kind is {kind}, not {expected[0]}")
        colours[kind] = colour
        corner = v.TRIANGLE_COLOURS[kind][REPORT_CORNER[kind]]
        h.check(border == "rgb({}, {}, {})".format(*corner),
                f"{label}: #report's border is {border}, not the {kind}'s {corner}")
        c.check_colours(p.picture(f"step{number:02}"), W, H, expected[0], label)
        if picture_check is not None:
            picture_check(before, p.picture(), W, H, label)
        if kinds[-1] != expected[0]:
            kinds.append(expected[0])
    h.check(len(set(colours.values())) == 3, f"#report's colours by kind: {colours}")
    return kinds


def check_history(p, kinds):
    history = p.history()
    h.check([k for _, k, _ in history] == kinds,
            f"#history's kinds are {[k for _, k, _ in history]}, the steps gave {kinds}")
    frames = [f for f, _, _ in history]
    h.check(frames[0] == 1 and frames == sorted(set(frames)),
            f"#history's frames should rise from 1: {frames}")
    for frame, kind, text in history:
        h.check(b.message_frame(text).kind == kind,
                f"#history's entry of frame {frame} ({kind}) says {text!r}")


def check_escape(p):
    """Escape reaches the program in the swap that ends the frame counted
    when it was sent, and that frame is its last."""
    before = p.state()
    p.key("Escape")
    sent = p.frame()
    ended = p.wait_for(lambda s: s["ended"], 30, "the end after Escape")
    h.check(ended["message"] == before["message"],
            f"after Escape the message changed from {before['message']!r} to "
            f"{ended['message']!r}")
    picture = p.picture("ended")
    time.sleep(1)
    after = p.state()
    h.check(after["frame"] == ended["frame"],
            f"frames went on after the end: {ended['frame']} then {after['frame']}")
    h.check(before["frame"] <= after["frame"] <= sent,
            f"Escape sent between frames {before['frame']} and {sent}, the last frame was "
            f"{after['frame']}")
    still = p.picture("ended-later")
    differing = sum(1 for (_, a), (_, c) in zip(picture.region(0, 0, W, H),
                                                  still.region(0, 0, W, H))
                    if max(abs(x - y) for x, y in zip(a, c)) > 8)
    h.check(differing == 0, f"the last picture changed after the end ({differing} pixels)")
    centre = v.scene_pixel(v.inside((v.A, v.B, v.C), (1 / 3, 1 / 3, 1 / 3)), W, H)
    h.check(max(picture.pixel(*centre)) > 100, "the last picture is not there after the end")
    box = p.js("var e = document.getElementById('ended'); "
               "return [e.hidden, e.textContent, document.getElementById('again').tagName];")
    h.check(not box[0] and "ended" in box[1] and box[2] == "BUTTON",
            f"no clear ended state with a button to start again: {box}")


def check_start_again(p):
    p.driver.find_element("id", "again").click()
    state = p.wait_for(lambda s: not s["ended"] and s["frame"] >= 5, 60, "a new run")
    h.check(state["message"] == "Nema preseka!",
            f"the new run should start from the default scene: {state['message']!r}")
    h.check(p.history() == [(1, "none", "Nema preseka!")],
            f"#history of the new run: {p.history()}")
    hidden = p.js("return document.getElementById('ended').hidden;")
    h.check(hidden, "the ended state still shows in the new run")
    p.key("ArrowDown", count=45)  # the keys reach the new run
    p.settle()
    c.check_turned(p.picture("again-down45"), W, H, "the new run after Down x45")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        check_turns(p)
        check_browser_keys(p)
        check_clicks(p)
        kinds = check_report_steps(p)
        check_history(p, kinds)
        check_escape(p)
        check_start_again(p)
        b.check_console_empty(p, "after the input")


if __name__ == "__main__":
    h.run_test(main, __doc__)
