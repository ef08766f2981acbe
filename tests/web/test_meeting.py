# ctest-labels: browser
"""The meeting marked, the working shown and the answer said, in one
headless Chromium (1200x1000 CSS pixels, 1.5 device pixels each):

- marks: #show-meeting is off at the start, with no mark; a link with m=1
  opens with it on (the program reads the rest of the link, with no
  notice), and the scene link says m=1 while it is on and not when off;
  for a point and for a piece, turned, each .meeting-point is centred
  within a CSS pixel of where the program draws that point, worked out
  here on its own (engine_checks.picture_place), with a label of its
  coordinates as #points shows them, and a piece has its thick line; the
  marks follow a turn by the keys and a smaller picture; a scene with no
  meeting has no mark; the canvas's pixels are the same with the switch
  on and off; each of the marks' colours stands out at 3:1 against every
  colour of the triangle (facts.colours, white, and the black background)
  through one of its two tones;
- the working: for a table of scenes of every kind (a point inside, at a
  vertex, on an edge, at an end; a segment too short, parallel, in the
  plane across, beside and along an edge; a triangle that spans no plane;
  and a tilted plane where the doubles make 9e-16 of a zero),
  Kolvanta.why against the same numbers worked out in Python's fractions
  from the link's decimals: the normal, the offset and the sides to a
  relative 1e-12 and a zero exactly, their signs, t, and the answer's
  kind; #why says "above", "below" or "in the plane" by those signs,
  and the conclusion; screenshots of #why in English and Serbian;
- the answer said: #spoken is a status region that waits data-rest="500"
  ms; the picture has a name and a description with its keys, in the
  page's language; a held key that moves the meeting point frame after
  frame changes #why many times and #spoken once, at its end, to the
  final answer;
- nothing in the console.
"""

import os
import time
from fractions import Fraction

import kolvanta_e2e as h

from kolvanta_web import chromium as b
from kolvanta_web.engine_checks import check_marks

TRIANGLE = "A=0,5,0&B=-5,-5,0&C=5,-5,0&"
POINT = TRIANGLE + "Q=0.5,-1.2,3&R=0.5,-1.2,-3&x=30&y=20&p=Q"
PIECE = TRIANGLE + "Q=-6,0,0&R=6,0,0&x=50&y=340&p=R"

# Scenes of every kind: name, link, the answer's kind.
WHY_SCENES = [
    ("inside", TRIANGLE + "Q=0.5,-1.2,3&R=0.5,-1.2,-3", "point"),
    ("vertex", TRIANGLE + "Q=0,5,2&R=0,5,-2", "point"),
    ("edge", TRIANGLE + "Q=1,-5,1&R=-1,-5,-1", "point"),
    ("end on it", TRIANGLE + "Q=0,0,0&R=1,2,2", "point"),
    ("too short", TRIANGLE + "Q=0.5,-1.2,3&R=0.5,-1.2,1", "none"),
    ("outside", TRIANGLE + "Q=4,4,1&R=4,4,-1", "none"),
    ("parallel", TRIANGLE + "Q=-1,0,2&R=1,0.5,2", "none"),
    ("in the plane, across", TRIANGLE + "Q=-6,0,0&R=6,0,0", "piece"),
    ("in the plane, beside", TRIANGLE + "Q=6,0,0&R=8,1,0", "none"),
    ("in the plane, along an edge", TRIANGLE + "Q=-7,-5,0&R=1,-5,0", "piece"),
    ("no plane", "A=0,0,0&B=1,1,1&C=2,2,2&Q=0,0,1&R=0,0,-1", "none"),
    # Q lies in the plane as meant; the doubles make n . Q - n . A -8.9e-16.
    ("a rounded zero", "A=-1.6,0.3,-0.8&B=0.6,0.8,-2.6&C=-2.9,2,-1.4&Q=-1.42,0.74,-1.28"
                       "&R=1,1,1", "point"),
]
SIDE_WORDS = {1: "above the plane", -1: "below the plane", 0: "in the plane"}
CONCLUSIONS = {"none": "have no common point", "point": "in one point",
               "piece": "share a piece"}

# The texts that #spoken has had since the observer was put in, and the
# changes of #why's steps.
OBSERVE = """
    window.spokenTexts = []; window.whyChanges = 0;
    new MutationObserver(() => spokenTexts.push(document.getElementById('spoken').textContent))
        .observe(document.getElementById('spoken'), {childList: true, characterData: true,
                                                    subtree: true});
    new MutationObserver(() => whyChanges++)
        .observe(document.getElementById('why-steps'), {childList: true});"""

def open_link(p, fragment):
    """The page opened anew by a link with `fragment`, a few frames on."""
    p.driver.get("about:blank")
    p.driver.get("file://" + p.path + "#" + fragment)
    p.wait_for(lambda s: s["frame"] >= 3, 60, f"frames of {fragment}")
    p.settle()


def marks(p):
    return p.js("return document.querySelectorAll('#meeting .meeting-point').length;")


def switch_on(p):
    return p.js("return document.getElementById('show-meeting').getAttribute('aria-checked');"
                ) == "true"


def link(p):
    return p.js("return document.getElementById('scene-link').href;").split("#")[1]


def canvas_pixels(p):
    """A digest of the canvas's pixels: keep.js's copy for the print, which
    the program draws again for (kolvanta_draw_again) and the page copies
    in the same task."""
    return p.js("""
        window.dispatchEvent(new Event('beforeprint'));
        var printed = document.getElementById('print-picture');
        var copy = document.createElement('canvas');
        copy.width = printed.width; copy.height = printed.height;
        var context = copy.getContext('2d', {willReadFrequently: true});
        context.drawImage(printed, 0, 0);
        var data = context.getImageData(0, 0, copy.width, copy.height).data;
        var sum = 0;
        for (var i = 0; i < data.length; i++) sum = (sum * 31 + data[i]) % 1000000007;
        return [copy.width, copy.height, sum];""")


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, bl = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl


def contrast(one, other):
    a, c = sorted((luminance(one), luminance(other)))
    return (c + 0.05) / (a + 0.05)


def check_contrast(p):
    """Each part of a mark has two tones, and against every colour, so every
    colour the triangle takes (its corners and the blends between them),
    one of the two stands out at 3:1."""
    tones = p.js("""
        var rgb = s => s.match(/\\d+/g).slice(0, 3).map(Number);
        return Array.from(document.querySelectorAll('#meeting .under, #meeting .over'),
                          e => rgb(getComputedStyle(e).stroke));""")
    h.check(len(set(map(tuple, tones))) == 2, f"the marks' tones: {tones}")
    steps = range(0, 256, 15)
    for colour in ([r, g, bl] for r in steps for g in steps for bl in steps):
        best = max(contrast(tone, colour) for tone in tones)
        h.check(best >= 3, f"the marks stand out at only {best:.2f}:1 against {colour}")


def wait_said(p, said):
    """Waits until #spoken says `said`."""
    deadline = time.monotonic() + 30
    while p.js("return document.getElementById('spoken').textContent;") != said:
        h.check(time.monotonic() < deadline, f"#spoken never said {said!r}")
        time.sleep(0.1)


def check_marks_in_picture(p):
    h.check(not switch_on(p) and marks(p) == 0, "the switch is on, or marks, at the start")
    open_link(p, POINT + "&m=1")
    h.check(switch_on(p), "a link with m=1 opens with #show-meeting off")
    h.check(p.js("return document.getElementById('notice').hidden;"), "a notice for m=1")
    h.check(link(p).endswith("&m=1"), f"the scene link with the marks on: {link(p)}")
    check_marks(p, [(0.5, -1.2, 0)], "a point, turned")
    labels = p.js("return Array.from(document.querySelectorAll('#meeting .meeting-label'), "
                  "e => e.textContent);")
    h.check(labels == ["(0.5, -1.2, 0.0)"], f"the point's label: {labels}")
    p.screenshot().save(os.path.join(p.artifacts, "meeting-point.png"))

    open_link(p, PIECE + "&m=1")
    check_marks(p, [(-2.5, 0, 0), (2.5, 0, 0)], "a piece, turned")
    labels = p.js("return Array.from(document.querySelectorAll('#meeting .meeting-label'), "
                  "e => e.textContent).sort();")
    h.check(labels == ["(-2.5, 0.0, 0.0)", "(2.5, 0.0, 0.0)"], f"the piece's labels: {labels}")
    line = p.js("return Array.from(document.querySelectorAll('#meeting .meeting-piece line'), "
                "e => parseFloat(getComputedStyle(e).strokeWidth));")
    h.check(len(line) == 2 and min(line) >= 4, f"the piece is not drawn thick: {line}")
    check_contrast(p)
    p.screenshot().save(os.path.join(p.artifacts, "meeting-piece.png"))

    p.key("ArrowDown", count=7)
    p.key("ArrowLeft", count=4)
    p.settle()
    check_marks(p, [(-2.5, 0, 0), (2.5, 0, 0)], "a piece, turned by the keys")
    p.emulate(700, 900, 1, mobile=False)
    p.settle()
    check_marks(p, [(-2.5, 0, 0), (2.5, 0, 0)], "a piece in a smaller picture")
    p.cdp("Emulation.clearDeviceMetricsOverride")
    p.settle()

    shown = canvas_pixels(p)
    p.click_element("#show-meeting")
    p.settle()
    h.check(not switch_on(p) and marks(p) == 0 and not link(p).endswith("m=1"),
            f"with the switch off: {marks(p)} marks, link {link(p)}")
    hidden = canvas_pixels(p)
    h.check(shown == hidden and shown[2] != 0,
            f"the canvas's pixels with the marks on and off: {shown} {hidden}")
    p.click_element("#show-meeting")
    p.settle()
    h.check(marks(p) == 2, "the marks do not come back with the switch")
    open_link(p, TRIANGLE + "Q=6,0,1&R=6,0,-1&m=1")
    h.check(switch_on(p) and marks(p) == 0, f"{marks(p)} marks where nothing meets")


def sign(v):
    return (v > 0) - (v < 0)


def expected_working(fragment):
    """The working, worked out exactly from the link's decimals."""
    points = {part.split("=")[0]: [Fraction(c) for c in part.split("=")[1].split(",")]
              for part in fragment.split("&")}
    a, bb, c, q, r = (points[n] for n in "ABCQR")
    u = [y - x for x, y in zip(a, bb)]
    w = [y - x for x, y in zip(a, c)]
    n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]
    d = sum(x * y for x, y in zip(n, a))
    sides = [sum(x * y for x, y in zip(n, p)) - d for p in (q, r)]
    t = None if sides[0] == sides[1] else sides[0] / (sides[0] - sides[1])
    return n, d, sides, t


def close(got, want):
    return got == 0 if want == 0 else abs(got - want) <= 1e-12 * abs(want)


def check_working(p):
    for name, fragment, kind in WHY_SCENES:
        open_link(p, fragment)
        why = p.js("return window.Kolvanta.why;")
        n, d, sides, t = expected_working(fragment)
        label = f"{name} ({fragment}): Kolvanta.why {why}"
        h.check(sorted(why) == ["angle", "distances", "feet", "kind", "normal", "offset",
                                "shadow", "sides", "t"], label)
        h.check(why["kind"] == kind, f"{label}, not a {kind}")
        h.check(all(close(g, e) for g, e in zip(why["normal"] + [why["offset"]] + why["sides"],
                                                n + [d] + sides)),
                f"{label}; exactly: {[float(v) for v in n + [d] + sides]}")
        h.check([sign(v) for v in why["sides"]] == [sign(v) for v in sides], label)
        h.check((why["t"] is None) == (t is None) and (t is None or close(why["t"], t)),
                f"{label}; t exactly {t}")
        steps = p.js("return Array.from(document.querySelectorAll('#why-steps li'), "
                     "e => e.textContent);")
        if any(n):
            for point, side in zip("QR", sides):
                said = [s for s in steps if s.startswith(point + " lies")]
                h.check(len(said) == 1 and SIDE_WORDS[sign(side)] in said[0],
                        f"{name}: #why says of {point} {said}, its side is {side}")
        h.check(CONCLUSIONS[kind] in steps[-1], f"{name}: #why concludes {steps[-1]!r}")
        if name == "a rounded zero":
            q = [float(v) for v in fragment.split("&")[3][2:].split(",")]
            floats = [[float(c) for c in part.split("=")[1].split(",")]
                      for part in fragment.split("&")]
            fa, fb, fc = floats[:3]
            u = [y - x for x, y in zip(fa, fb)]
            w = [y - x for x, y in zip(fa, fc)]
            fn = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                  u[0] * w[1] - u[1] * w[0]]
            side = sum(x * y for x, y in zip(fn, q)) - sum(x * y for x, y in zip(fn, fa))
            h.check(side != 0, f"the doubles make n . Q - n . A {side}: no rounding to show")
            print(f"a rounded zero: the doubles make {side!r}; #why says {steps[1]!r}")
        if name == "too short":
            h.check(any("too short" in s for s in steps), f"{name}: #why says {steps}")
    for language in ("en", "sr"):
        p.js(f"var s = document.getElementById('language'); s.value = '{language}'; "
             "s.dispatchEvent(new Event('change'));")
        p.settle()
        steps = p.js("return document.getElementById('why-steps').textContent;")
        h.check(("iznad" in steps or "ispod" in steps or "u ravni" in steps) ==
                (language == "sr"), f"#why in {language}: {steps}")
        with open(os.path.join(p.artifacts, f"why-{language}.png"), "wb") as f:
            f.write(p.driver.find_element("id", "why").screenshot_as_png)
    p.js("var s = document.getElementById('language'); s.value = 'en'; "
         "s.dispatchEvent(new Event('change'));")


def check_said(p):
    h.check(p.js("var s = document.getElementById('spoken'); return s.getAttribute('role') "
                 "+ ' ' + s.getAttribute('data-rest');") == "status 500",
            "#spoken is not a status region that waits 500 ms")
    about = p.js("var c = document.getElementById('picture'); return [c.getAttribute("
                 "'aria-label'), document.getElementById(c.getAttribute('aria-describedby'))"
                 ".textContent];")
    h.check(about[0] and "arrow keys" in about[1] and "Q and A" in about[1],
            f"the picture's name and description: {about}")
    open_link(p, POINT)
    wait_said(p, "The segment meets the triangle in one point, (0.5, -1.2, 0.0).")
    # A long rest, so that however slowly the key's repeats arrive here the
    # held key is one input.
    p.js("document.getElementById('spoken').setAttribute('data-rest', '4000');" + OBSERVE)
    p.key_event("q", "keyDown")
    for _ in range(12):
        time.sleep(0.1)
        p.key_event("q", "keyDown", repeat=True)
    p.key_event("q", "keyUp")
    p.settle()
    changes = p.js("return whyChanges;")
    h.check(changes >= 3, f"#why changed {changes} times while Q moved: the key held no time")
    said = "The segment meets the triangle in one point, (1.15, -1.2, 0.0)."
    wait_said(p, said)
    texts = p.js("return spokenTexts;")
    h.check(texts == [said], f"#spoken during and after the held key: {texts}")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        check_marks_in_picture(p)
        check_working(p)
        check_said(p)
        b.check_console_empty(p, "at the end")


if __name__ == "__main__":
    h.run_test(main, __doc__)
