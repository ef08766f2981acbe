# ctest-labels: browser
"""Coordinates typed into #points.

In headless Chromium (1200x1000 CSS pixels, 1.5 device pixels each), with
the keys that the browser itself sends, into the fields of #points:

- each coordinate is a text field with data-point (A B C Q R) and data-axis
  (x y z), named in the page's language ("y of Q", "y tačke Q"), at least
  44 CSS pixels high;
- a table of good values, each typed over the field's text and set with
  Enter or by leaving the field (Tab): the page does not load again, the
  frames go on, and the program holds exactly the double that Python reads
  from the typed decimal ("1e-7", "-0", "0.30000000000000004", "-1000",
  a value with spaces around it), while the point's other two coordinates
  keep their doubles exactly (off the tenths' grid after key steps) and
  the rest of the scene stays; the next frame's #report answers for the
  new scene;
- a table of bad values (a word, NaN, Infinity, a decimal comma, beyond
  1000 and -1000 written both ways, an empty field, a text that would add
  a part of its own to the scene's text): the scene stays exactly as it
  was, #typed-notice (role="alert") names the field and the text and says
  what is wrong, the field is marked aria-invalid and keeps the text
  after Enter; Escape takes it back and the notice goes; a bad value left
  by Tab takes the field back and keeps the notice;
- the keys typed into a field are the field's: letters that move points
  and Escape that ends the program reach neither the program nor, typed,
  the scene;
- Up and Down step the field's number by 0.1 in its own decimals and set
  it at once (1.25 goes to 1.35 exactly, and down twice to 1.15);
- a field being edited is not written over by the frames that come in:
  with the demonstration moving Q, Q's x field keeps the person's text for
  frame after frame while its y field follows; Enter then stops the
  demonstration and sets the typed value;
- in Serbian the notice is Serbian;
- the console holds nothing.
"""

import math

import kolvanta_e2e as h

from kolvanta_web import chromium as b
from kolvanta_web.shown import message_frame

FIELD = "#points input[data-point={0}][data-axis={1}]"
# Typed text, and the double that the program must hold.
GOOD = [("1.25", 1.25), ("-0.5", -0.5), ("1e-7", 1e-7), ("-0", -0.0),
        ("0.30000000000000004", 0.30000000000000004), ("-1000", -1000.0), (" 2.5 ", 2.5),
        ("1000", 1000.0), ("3", 3.0)]
# Typed text, and a word that the notice must hold.
BAD = [("abc", "not a number"), ("NaN", "not a number"), ("Infinity", "not a number"),
       ("1,5", "not a number"), ("1000.5", "±1000"), ("-1e4", "±1000"), ("", "not a number"),
       ("1&x=90", "not a number"), ("1.", "not a number")]

NOTICE = """
    var n = document.getElementById('typed-notice'), f = document.querySelector(arguments[0]);
    return {hidden: n.hidden, role: n.getAttribute('role'), text: n.textContent,
            invalid: f.getAttribute('aria-invalid'), value: f.value,
            focused: document.activeElement === f};"""


def scene(p):
    return p.js("return window.Kolvanta.scene;")


def field_text(p, selector):
    return p.js(f"return document.querySelector('{selector}').value;")


def check_fields(p):
    fields = p.js("return Array.from(document.querySelectorAll('#points input'), f => "
                  "[f.dataset.point, f.dataset.axis, f.type, f.getAttribute('aria-label'), "
                  "f.getBoundingClientRect().height]);")
    want = [(n, a) for n in "ABCQR" for a in "xyz"]
    h.check([(f[0], f[1]) for f in fields] == want, f"the fields are {fields}")
    for point, axis, kind, label, height in fields:
        h.check(kind == "text" and label == f"{axis} of {point}" and height >= 44,
                f"the field of {point} {axis}: {kind}, {label!r}, {height} CSS pixels high")


def check_good(p):
    """Each good value, set by Enter or by Tab, is the double Python reads."""
    p.js("window.sameLoad = true;")
    p.click_element("button[data-point=Q]")
    p.key("w", 3)  # Q's y off the tenths' grid: -6 + 0.1 + 0.1 + 0.1
    p.settle()
    for n, (text, value) in enumerate(GOOD):
        before = scene(p)
        start = p.frame()
        p.fill(FIELD.format("Q", "x"), text)
        p.key("Enter" if n % 2 == 0 else "Tab")
        message = p.settle()
        after = scene(p)
        got = after["Q"][0]
        # JSON writes -0 as 0: its sign is asked of the page.
        negative = p.js("return 1 / window.Kolvanta.scene.Q[0] < 0;")
        h.check(got == value and negative == (math.copysign(1, value) < 0),
                f"{text!r}: the program holds Q's x as {got!r} (negative: {negative}), "
                f"not {value!r}")
        h.check(after["Q"][1:] == before["Q"][1:],
                f"{text!r}: Q's y and z went from {before['Q'][1:]} to {after['Q'][1:]}")
        h.check({k: v for k, v in after.items() if k != "Q"} ==
                {k: v for k, v in before.items() if k != "Q"},
                f"{text!r}: the rest of the scene changed: {before} to {after}")
        h.check(p.js("return window.sameLoad === true;") and p.frame() > start,
                f"{text!r}: the page loaded again, or the frames stopped")
        frame = message_frame(message)
        h.check(frame.kind in ("none", "point"), f"{text!r}: #report says {message!r}")
        h.check(p.js("return document.getElementById('typed-notice').hidden;"),
                f"{text!r}: a notice shows")
    # The last value, 3, set by Enter: Q = (3, -5.7, 0), R = (-5, -6, 0)
    # lies in the plane of the triangle, beside it.
    h.check(message_frame(p.state()["message"]).kind == "none",
            f"after Q's x = 3, #report says {p.state()['message']!r}")


def check_bad(p):
    """Each bad value leaves the scene as it was and says why."""
    selector = FIELD.format("Q", "y")
    for text, reason in BAD:
        before = scene(p)
        p.fill(selector, text)
        p.key("Enter")
        p.settle()
        after = scene(p)
        notice = p.js(NOTICE, selector)
        h.check(after == before, f"{text!r}: the scene went from {before} to {after}")
        h.check(not notice["hidden"] and notice["role"] == "alert"
                and "y of Q" in notice["text"] and reason in notice["text"]
                and f"“{text.strip()}”" in notice["text"]
                and "The scene stays as it was." in notice["text"],
                f"{text!r}: the notice is {notice}")
        h.check(notice["invalid"] == "true" and notice["value"] == text and notice["focused"],
                f"{text!r}: the field after Enter is {notice}")
        p.key("Escape")
        p.wait_frames(2)
        notice = p.js(NOTICE, selector)
        shown = float(notice["value"])
        h.check(notice["hidden"] and notice["invalid"] is None
                and abs(shown - after["Q"][1]) < 5e-5 and not p.state()["ended"],
                f"{text!r}: after Escape {notice}")
    # Left by Tab: the field shows the scene again, the notice stays.
    p.fill(selector, "ten")
    p.key("Tab")
    p.settle()
    notice = p.js(NOTICE, selector)
    h.check(not notice["hidden"] and "“ten”" in notice["text"] and notice["invalid"] is None
            and abs(float(notice["value"]) - scene(p)["Q"][1]) < 5e-5,
            f"a bad value left by Tab: {notice}")


def check_keys_stay(p):
    """Keys typed into a field are not the program's."""
    before = scene(p)
    p.js(f"document.querySelector('{FIELD.format('A', 'z')}').focus();")
    for key in ["q", "w", "e", "a", "s", "d", "b", "Escape"]:
        p.key(key)
    p.settle()
    after = scene(p)
    h.check(after == before and not p.state()["ended"],
            f"keys typed into a field reached the program: {before} to {after}, "
            f"{p.state()}")


def check_arrows(p):
    selector = FIELD.format("R", "z")
    p.fill(selector, "1.25")
    p.key("Enter")
    p.settle()
    steps = [("ArrowUp", 1.35), ("ArrowDown", 1.25), ("ArrowDown", 1.15)]
    for key, value in steps:
        p.key(key)
        p.settle()
        got = scene(p)["R"][2]
        h.check(got == value and field_text(p, selector) == str(value),
                f"{key}: R's z is {got!r}, its field {field_text(p, selector)!r}, not {value}")
    p.key("Escape")


def check_not_overwritten(p):
    """With the demonstration moving Q, the field being edited keeps its text."""
    p.js("document.getElementById('picture').focus();")
    p.key("b")
    p.wait_frames(5)
    x, y = FIELD.format("Q", "x"), FIELD.format("Q", "y")
    p.fill(x, "2.5")
    first = field_text(p, y)
    p.wait_frames(30)
    h.check(field_text(p, x) == "2.5" and field_text(p, y) != first
            and p.js("return document.activeElement.dataset.axis;") == "x",
            f"while the demonstration runs: x field {field_text(p, x)!r}, y field "
            f"{first!r} then {field_text(p, y)!r}")
    p.key("Enter")
    p.settle()
    moved = scene(p)
    p.wait_frames(10)
    h.check(moved["Q"][0] == 2.5 and scene(p) == moved,
            f"Enter during the demonstration: Q {moved['Q']}, then {scene(p)['Q']}")


def check_serbian(p):
    p.js("var s = document.getElementById('language'); s.value = 'sr';"
         "s.dispatchEvent(new Event('change'));")
    selector = FIELD.format("C", "x")
    p.fill(selector, "2000")
    p.key("Enter")
    p.wait_frames(2)
    notice = p.js(NOTICE, selector)
    label = p.js(f"return document.querySelector('{selector}').getAttribute('aria-label');")
    h.check("x tačke C" in notice["text"] and "van opsega od −1000 do 1000" in notice["text"]
            and label == "x tačke C", f"in Serbian: {notice}, the field's name {label!r}")
    p.key("Escape")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        check_fields(p)
        check_good(p)
        check_bad(p)
        check_keys_stay(p)
        check_arrows(p)
        check_not_overwritten(p)
        check_serbian(p)
        b.check_console_empty(p, "after the typed values")


if __name__ == "__main__":
    h.run_test(main, __doc__)
