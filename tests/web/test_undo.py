# ctest-labels: browser
"""Undo and redo: every kind of step, back and forth, restored exactly.

In headless Chromium (1200x1000 CSS pixels, 1.5 device pixels each), with
the keyboard and mouse events that the browser itself sends:

- at the start #undo and #redo are disabled, and Ctrl+Z does nothing;
- a table of steps, one of each kind: a click on Q's handle (a selection),
  a key press, a key held with its repeats, a key's button clicked, a point's
  button (a selection), a drag across the picture (its whole turn), a
  value typed into a field, a case chosen; after each, the scene, and each
  is one step;
- then undone one at a time, alternately by #undo, Ctrl+Z on the picture,
  Ctrl+Z with the focus on a button and ⌘Z (Meta): after each, the scene
  is exactly the one before that step (the same doubles, turns and
  selected point), the frames going on, and at the start #undo is
  disabled and one more Ctrl+Z changes nothing;
- then redone, alternately by #redo, Ctrl+Shift+Z, Ctrl+Y and ⌘⇧Z: each
  scene exactly again, and #redo disabled at the end;
- a new step after an undo leaves nothing to redo;
- in a field that the person is editing, Ctrl+Z is the field's own: the
  scene stays;
- the demonstration: while it runs both buttons are disabled and Ctrl+Z
  changes nothing; stopped, it is one step, undone to the scene before it
  and redone to the scene where it stopped;
- the two buttons never move: their places are the same after every step,
  undo and redo, and each is at least 44x44 CSS pixels;
- on a phone (DevTools' emulation, touch), a case tapped is undone and
  redone by taps on the buttons;
- the console holds nothing.
"""

import kolvanta_e2e as h
from kolvanta_e2e import view as v

from kolvanta_web import chromium as b

CLICKS = v.BUILDS["kolvanta"][2]
CTRL, META, SHIFT = 2, 4, 8  # DevTools' modifiers

# Their disabled states and places on the page: the column beside the
# picture scrolls (to a case, a field), and that is no move.
BUTTONS = """
    var scrolled = document.getElementById('side').scrollTop + scrollY;
    return ['undo', 'redo'].map(id => { var e = document.getElementById(id),
        r = e.getBoundingClientRect();
        return [e.disabled, r.left, r.top + scrolled, r.width, r.height]; });"""


def scene(p):
    return p.js("return window.Kolvanta.scene;")


def buttons(p):
    """([undo disabled, redo disabled], their places)."""
    both = p.js(BUTTONS)
    return [x[0] for x in both], [tuple(round(c, 2) for c in x[1:]) for x in both]


def drag(p, dx):
    """A mouse drag across the picture from its middle, dx CSS pixels to
    the right, in steps of 6."""
    left, top, width, height = p.canvas_rect()
    x, y = left + width / 2, top + height / 3
    p.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    p.cdp("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", buttons=1,
          clickCount=1)
    for step in range(6, dx + 1, 6):
        p.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=x + step, y=y, button="left",
              buttons=1)
        p.wait_frames(1)
    p.cdp("Input.dispatchMouseEvent", type="mouseReleased", x=x + dx, y=y, button="left",
          buttons=0, clickCount=1)


def hold(p, key, repeats):
    """A key held on the picture for `repeats` repeats, a frame apart, so
    that the frames in between see it held."""
    focus_canvas(p)
    p.key_event(key, "keyDown")
    for _ in range(repeats):
        p.wait_frames(1)
        p.key_event(key, "keyDown", repeat=True)
    p.key_event(key, "keyUp")


def type_value(p, selector, text):
    p.js(f"var f = document.querySelector('{selector}'); f.focus(); f.select();")
    for ch in text:
        p.key(ch)
    p.key("Enter")


def choose_case(p, name):
    p.js(f"document.querySelector('[data-case={name}]').scrollIntoView({{block: 'center'}});")
    p.click_element(f"[data-case={name}]")
    p.js("document.getElementById('side').scrollTop = 0;")


def focus_canvas(p):
    p.js("document.getElementById('picture').focus();")


# The steps: what each does, and how.
STEPS = [
    ("a click on Q's handle", lambda p: p.click(*CLICKS["Q"])),
    ("a key press", lambda p: (focus_canvas(p), p.key("w"))),
    ("a key held", lambda p: hold(p, "e", repeats=12)),
    ("a key's button", lambda p: p.click_element("[data-key=KeyA]")),
    ("a point's button", lambda p: p.click_element("button[data-point=B]")),
    ("a drag", lambda p: drag(p, 60)),
    ("a typed value", lambda p: type_value(p, "#points input[data-point=C][data-axis=y]",
                                           "-2.5")),
    ("a case", lambda p: choose_case(p, "across")),
]

# How each undo and redo is asked for, in turn.
UNDOS = [("#undo", None), ("Ctrl+Z on the picture", CTRL), ("Ctrl+Z on a button", "button"),
         ("⌘Z", META)]
REDOS = [("#redo", None), ("Ctrl+Shift+Z", CTRL | SHIFT), ("Ctrl+Y", "y"),
         ("⌘⇧Z", META | SHIFT)]


def ask(p, way, button_id):
    """An undo or redo, `way` as UNDOS and REDOS say it."""
    if way is None:
        p.click_element(button_id)
    elif way == "button":
        p.js("document.querySelector('button[data-point=A]').focus();")
        p.key("z", modifiers=CTRL)
    elif way == "y":
        focus_canvas(p)
        p.key("y", modifiers=CTRL)
    else:
        focus_canvas(p)
        p.key("z", modifiers=way)


def check_place(p, places, label):
    now = buttons(p)[1]
    h.check(now == places, f"{label}: #undo and #redo moved from {places} to {now}")


def check_touch(p):
    """On a phone, by finger: a case tapped, undone and redone by taps."""
    p.emulate(390, 844, 3, mobile=True)
    p.wait_frames(3)
    before = scene(p)
    p.js("document.querySelector('[data-case=vertex]').scrollIntoView({block: 'center'});")
    p.tap("[data-case=vertex]")
    p.settle()
    chosen = scene(p)
    h.check(chosen != before and chosen["turn"] == [330, 50],
            f"a tap on a case: the scene {chosen}")
    p.js("document.getElementById('undo').scrollIntoView({block: 'center'});")
    for button, want in [("#undo", before), ("#redo", chosen)]:
        p.tap(button)
        p.settle()
        h.check(scene(p) == want, f"a tap on {button}: the scene {scene(p)}, not {want}")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        # A click is one press, however long it takes here.
        p.js("document.getElementById('controls').setAttribute('data-repeat-delay', '600000');")
        disabled, places = buttons(p)
        h.check(disabled == [True, True], f"at the start the buttons' disabled: {disabled}")
        h.check(all(w >= 44 and hh >= 44 for _, _, w, hh in places), f"the buttons: {places}")
        focus_canvas(p)
        start = scene(p)
        p.key("z", modifiers=CTRL)
        p.settle()
        h.check(scene(p) == start, "Ctrl+Z with nothing to undo changed the scene")

        scenes = [start]
        for what, do in STEPS:
            do(p)
            p.settle()
            now = scene(p)
            h.check(now != scenes[-1], f"{what} changed nothing: {now}")
            scenes.append(now)
            disabled = buttons(p)[0]
            h.check(disabled == [False, True], f"after {what} the buttons' disabled: {disabled}")
            check_place(p, places, f"after {what}")
            print(f"{what}: {now}")

        # Back, one step at a time.
        for n in range(len(STEPS), 0, -1):
            label, way = UNDOS[n % len(UNDOS)]
            frame = p.frame()
            ask(p, way, "#undo")
            p.settle()
            now = scene(p)
            h.check(now == scenes[n - 1] and p.frame() > frame,
                    f"{label} after {STEPS[n - 1][0]}: the scene is {now}, not "
                    f"{scenes[n - 1]}")
            check_place(p, places, f"after {label}")
        h.check(buttons(p)[0] == [True, False], f"undone to the start: {buttons(p)[0]}")
        focus_canvas(p)
        p.key("z", modifiers=CTRL)
        p.settle()
        h.check(scene(p) == start, "Ctrl+Z at the start changed the scene")

        # Forth again.
        for n in range(1, len(STEPS) + 1):
            label, way = REDOS[n % len(REDOS)]
            ask(p, way, "#redo")
            p.settle()
            now = scene(p)
            h.check(now == scenes[n], f"{label} to after {STEPS[n - 1][0]}: the scene is "
                                      f"{now}, not {scenes[n]}")
            check_place(p, places, f"after {label}")
        h.check(buttons(p)[0] == [False, True], f"redone to the end: {buttons(p)[0]}")

        # A new step after an undo: nothing left to redo.
        p.click_element("#undo")
        p.settle()
        focus_canvas(p)
        p.key("s")
        p.settle()
        h.check(buttons(p)[0] == [False, True], f"a step after an undo: {buttons(p)[0]}")

        # In a field being edited, Ctrl+Z is the field's.
        field = "#points input[data-point=A][data-axis=x]"
        p.js(f"var f = document.querySelector('{field}'); f.focus(); f.select();")
        p.key("7")
        before = scene(p)
        p.key("z", modifiers=CTRL)
        p.settle()
        h.check(scene(p) == before, f"Ctrl+Z in a field being edited: {scene(p)}")
        p.key("Escape")

        # The demonstration: one step, and no undo while it runs.
        focus_canvas(p)
        before = scene(p)
        p.key("b")
        p.wait_frames(20)
        disabled = buttons(p)[0]
        moving = scene(p)
        p.key("z", modifiers=CTRL)
        p.wait_frames(5)
        h.check(disabled == [True, True] and buttons(p)[0] == [True, True]
                and scene(p) != moving and scene(p)["Q"][1] > moving["Q"][1],
                f"while the demonstration runs: buttons {disabled}, the scene {scene(p)}")
        p.key("b")
        p.settle()
        stopped = scene(p)
        h.check(buttons(p)[0] == [False, True], f"after the demonstration: {buttons(p)[0]}")
        p.js("document.getElementById('side').scrollTop = 0;")  # the field scrolled it
        p.click_element("#undo")
        p.settle()
        h.check(scene(p) == before, f"the demonstration undone: {scene(p)}, not {before}")
        p.click_element("#redo")
        p.settle()
        h.check(scene(p) == stopped, f"the demonstration redone: {scene(p)}, not {stopped}")
        check_place(p, places, "after the demonstration")
        check_touch(p)
        b.check_console_empty(p, "after undo and redo")


if __name__ == "__main__":
    h.run_test(main, __doc__)
