# ctest-labels: browser
"""The scene to explore without the picture, in one headless Chromium
(1200x1000 CSS pixels, 1.5 device pixels each):

- Chromium's accessibility tree: #overlay a graphics-document with its
  name, holding the eight graphics-symbols in the order A, B, C, Q, R, the
  segment, the triangle, the meeting, and nothing else that a screen reader
  reads (the overlay's drawn names and numbers are hidden from it);
- each symbol's name, for scenes of every sort (pierced inside, parallel,
  short of the plane, in the plane along a piece, below the plane), against
  the distances and sides worked out here exactly: "Q, at (2.0, 1.0, 4.0),
  4.0 units above the plane, the segment's end"; in Serbian Cyrillic too;
  while practice hides the answer, the meeting's name and the summary say
  so and the segment's leaves the crossing's place out;
- each point's outline where the program draws the point (engine_checks);
- the keys: Tab from the picture reaches A, the arrow keys (and Home, End)
  go through the symbols in that order and stop at the ends, Shift+Tab
  goes back to the picture and from it to what comes before it; an arrow
  on a symbol turns nothing; on the picture the keys are the program's as
  before (W moves the point, an arrow turns); the focus stays on its
  symbol when the overlay is drawn anew (a switch), and does not come back
  to one that it left;
- #picture-summary, the first sentence of the picture's description, for
  each scene, rewritten when the points change and not for a turn;
- axe-core finds no violation, with a symbol focused.
Screenshots of a focused symbol on a laptop and a phone are kept
(explore-laptop.png, explore-phone.png). Nothing in the console.
"""

import math
from fractions import Fraction

import kolvanta_e2e as h

from kolvanta_web import chromium as b
from kolvanta_web import space
from kolvanta_web.axe import violations
from kolvanta_web.engine_checks import picture_place
from kolvanta_web.exact import cross, dot, sub

THINGS = ["A", "B", "C", "Q", "R", "segment", "triangle", "meeting"]
TRIANGLE = "A=0,5,0&B=-5,-5,0&C=5,-5,0&"
PIERCE = TRIANGLE + "Q=2,1,4&R=-2,-3,-4&p=Q&x=330&y=50"  # the case "pierce"
CORNERS = ("A, at (0.0, 5.0, 0.0), a vertex of the triangle",
           "B, at (-5.0, -5.0, 0.0), a vertex of the triangle",
           "C, at (5.0, -5.0, 0.0), a vertex of the triangle")
TRIANGLE_NAME = ("the triangle ABC, its corners at (0.0, 5.0, 0.0), (-5.0, -5.0, 0.0), "
                 "(5.0, -5.0, 0.0)")
# Scenes by link, the segment's and the meeting's names, and the summary.
SCENES = [
    ("pierce", "Q=2,1,4&R=-2,-3,-4&p=Q&x=330&y=50",
     "the segment QR, from (2.0, 1.0, 4.0) to (-2.0, -3.0, -4.0), it crosses the plane at "
     "(0.0, -1.0, 0.0), inside the triangle",
     "the meeting: one point, (0.0, -1.0, 0.0)",
     "The segment meets the triangle in one point, (0.0, -1.0, 0.0); Q lies above the "
     "triangle's plane, and R below the triangle's plane."),
    ("parallel", "Q=-6,1,3&R=6,1,3&p=Q&x=330&y=50",
     "the segment QR, from (-6.0, 1.0, 3.0) to (6.0, 1.0, 3.0), it runs parallel to the plane",
     "the meeting: none, the segment does not meet the triangle",
     "The segment does not meet the triangle; the whole segment lies above the triangle's "
     "plane."),
    ("short below", "Q=2,1,-4&R=1,0,-2.5&p=R&x=20&y=300",
     "the segment QR, from (2.0, 1.0, -4.0) to (1.0, 0.0, -2.5), it stops short of the plane",
     "the meeting: none, the segment does not meet the triangle",
     "The segment does not meet the triangle; the whole segment lies below the triangle's "
     "plane."),
    ("across", "Q=-6,-2,0&R=6,-2,0&p=Q&x=330&y=50",
     "the segment QR, from (-6.0, -2.0, 0.0) to (6.0, -2.0, 0.0), it lies in the plane",
     "the meeting: a piece, from (-3.5, -2.0, 0.0) to (3.5, -2.0, 0.0)",
     "The segment and the triangle share a piece, from (-3.5, -2.0, 0.0) to (3.5, -2.0, 0.0); "
     "the segment lies in the triangle's plane."),
]
PIERCE_CYRILLIC = "Q, у (2.0, 1.0, 4.0), изнад равни, на растојању 4.0, крај дужи"

# The graphics document in Chromium's accessibility tree: its name, and
# what a screen reader reads within it, in order, as [role, name].
def ax_document(p):
    nodes = p.cdp("Accessibility.getFullAXTree")["nodes"]
    by_id = {n["nodeId"]: n for n in nodes}
    docs = [n for n in nodes if n.get("role", {}).get("value") == "graphics-document"]
    h.check(len(docs) == 1, f"{len(docs)} graphics documents in the accessibility tree")
    inside = []

    def walk(node):
        for child in node.get("childIds", []):
            c = by_id.get(child)
            if c is None:
                continue
            role = c.get("role", {}).get("value")
            if not c.get("ignored") and role not in ("generic", "none", "group"):
                inside.append([role, c.get("name", {}).get("value")])
            walk(c)
    walk(docs[0])
    return docs[0].get("name", {}).get("value"), inside


def distance_words(scene, name):
    """"4.0 units above the plane", worked out exactly."""
    a, b_, c = (scene[n] for n in "ABC")
    n = cross(sub(b_, a), sub(c, a))
    side = dot(n, sub(scene[name], a))
    d = abs(float(side) / math.sqrt(dot(n, n)))
    if side == 0:
        return "in the plane"
    return f"{d:.1f} units {'above' if side > 0 else 'below'} the plane"


def names(p):
    return p.js("return Array.from(document.querySelectorAll('#overlay [data-thing]'), "
                "e => [e.getAttribute('data-thing'), e.getAttribute('role'), "
                "e.getAttribute('aria-label')]);")


def summary(p):
    return p.js("return document.getElementById('picture-summary').textContent;")


def check_scenes(p):
    for label, segment, segment_name, meeting_name, sentence in SCENES:
        p.open_scene(TRIANGLE + segment)
        scene = space.scene_of_page(p)
        want = list(CORNERS) + [
            f"{n}, at ({', '.join(f'{float(v):.1f}' for v in scene[n])}), "
            f"{distance_words(scene, n)}, the segment's end" for n in "QR"] + [
            segment_name, TRIANGLE_NAME, meeting_name]
        got = names(p)
        h.check([g[0] for g in got] == THINGS and all(g[1] == "graphics-symbol" for g in got),
                f"{label}: the symbols {[g[:2] for g in got]}")
        for g, w in zip(got, want):
            h.check(g[2] == w, f"{label}: {g[0]} is named “{g[2]}”, not “{w}”")
        name, inside = ax_document(p)
        h.check(name and name.startswith("The scene to explore"),
                f"{label}: the graphics document is named {name!r}")
        h.check(inside == [["graphics-symbol", w] for w in want],
                f"{label}: the accessibility tree reads in the scene {inside}")
        h.check(summary(p) == sentence, f"{label}: the summary says “{summary(p)}”")
        h.check(p.js("return document.getElementById('picture-about').firstElementChild.id;")
                == "picture-summary", f"{label}: the summary is not the description's start")
        check_places(p, scene, label)


def check_places(p, scene, label):
    """Each point's outline centred where the program draws it."""
    size = p.js("var r = document.getElementById('picture').getBoundingClientRect(); "
                "return [r.width, r.height];")
    boxes = p.js("var box = document.getElementById('picture').getBoundingClientRect(); "
                 "return 'ABCQR'.split('').map(n => { var r = document.querySelector("
                 "'#overlay [data-thing=' + n + ']').getBoundingClientRect(); "
                 "return [r.left + r.width / 2 - box.left, r.top + r.height / 2 - box.top]; });")
    for name, at in zip("ABCQR", boxes):
        want = picture_place([float(v) for v in scene[name]], scene["turn"], size)
        h.check(math.dist(at, want) < 1.5, f"{label}: {name}'s outline at {at}, not {want}")


def focused(p):
    return p.js("var e = document.activeElement; "
                "return e.getAttribute('data-thing') || e.id || e.tagName;")


def check_keys(p):
    p.open_scene(PIERCE)
    p.js("document.getElementById('picture').focus();")
    p.key("Tab")
    h.check(focused(p) == "A", f"Tab from the picture reached {focused(p)}, not A")
    turn = p.js("return window.Kolvanta.scene.turn;")
    went = []
    for _ in range(len(THINGS)):
        p.key("ArrowRight")
        went.append(focused(p))
    h.check(went == THINGS[1:] + ["meeting"], f"ArrowRight went {went}")
    went = []
    for key in ("ArrowUp", "ArrowLeft", "Home", "ArrowLeft", "ArrowDown", "End"):
        p.key(key)
        went.append(focused(p))
    h.check(went == ["triangle", "segment", "A", "A", "B", "meeting"], f"the keys went {went}")
    p.settle()
    h.check(p.js("return window.Kolvanta.scene.turn;") == turn, "an arrow on a symbol turned")
    p.key("Home")
    p.key("Tab", modifiers=8)
    h.check(focused(p) == "picture", f"Shift+Tab from A went to {focused(p)}")
    p.key("Tab", modifiers=8)
    h.check(focused(p) not in ("picture", "BODY") + tuple(THINGS),
            f"Shift+Tab from the picture went to {focused(p)}")
    # On the picture, the keys are the program's.
    p.js("document.getElementById('picture').focus();")
    before = p.js("return window.Kolvanta.scene;")
    p.key("w", count=2)
    p.key("ArrowDown")
    p.settle()
    after = p.js("return window.Kolvanta.scene;")
    h.check(abs(after["Q"][1] - before["Q"][1] - 0.2) < 1e-9 and after["turn"] != before["turn"],
            f"the picture's keys: {before} then {after}")
    # The focus stays as the overlay is drawn anew.
    p.js("document.querySelector('[data-thing=Q]').focus();"
         "document.getElementById('show-axes').click();")
    p.settle()
    h.check(focused(p) == "Q", f"with the overlay drawn anew the focus is on {focused(p)}")
    # Left for nothing (a click beside everything), it stays away.
    p.js("document.activeElement.blur();")
    p.js("document.getElementById('show-axes').click();")
    p.settle()
    h.check(focused(p) == "BODY", f"the overlay drawn anew took the focus to {focused(p)}")


def check_summary_changes(p):
    p.open_scene(PIERCE)
    p.js("window.summaryChanges = 0; new MutationObserver(() => window.summaryChanges++)"
         ".observe(document.getElementById('picture-summary'), "
         "{childList: true, characterData: true, subtree: true});")
    p.js("document.getElementById('picture').focus();")
    p.key("ArrowDown", count=3)
    p.key("ArrowLeft", count=2)
    p.settle()
    h.check(p.js("return window.summaryChanges;") == 0, "a turn rewrote the summary")
    p.key("d", count=50)  # Q from z = 4 down to z = -1: the segment below the plane
    p.settle()
    h.check(p.js("return window.summaryChanges;") > 0, "moving Q did not rewrite the summary")
    h.check(summary(p) == "The segment does not meet the triangle; the whole segment lies below "
            "the triangle's plane.", f"with Q moved below: “{summary(p)}”")


def check_hidden_and_language(p):
    p.open_scene(PIERCE)
    p.click_element("#practice")
    p.settle()
    got = dict((g[0], g[2]) for g in names(p))
    h.check(got["meeting"] == "the meeting: hidden while you guess",
            f"practising, the meeting is named “{got['meeting']}”")
    h.check("inside" not in got["segment"] and "crosses the plane" in got["segment"],
            f"practising, the segment is named “{got['segment']}”")
    h.check(summary(p).startswith("Where the segment meets the triangle is hidden"),
            f"practising, the summary says “{summary(p)}”")
    p.click_element("#practice")
    p.settle()
    h.check(dict((g[0], g[2]) for g in names(p))["meeting"].startswith("the meeting: one point"),
            "after practice the meeting's name did not come back")
    p.js("var s = document.getElementById('language'); s.value = 'sr-Cyrl'; "
         "s.dispatchEvent(new Event('change'));")
    got = dict((g[0], g[2]) for g in names(p))
    h.check(got["Q"] == PIERCE_CYRILLIC, f"in Cyrillic Q is named “{got['Q']}”")
    name, _ = ax_document(p)
    h.check(name.startswith("Сцена"), f"in Cyrillic the document is named {name!r}")
    p.js("var s = document.getElementById('language'); s.value = 'en'; "
         "s.dispatchEvent(new Event('change'));")


def check_axe_and_screens(p):
    p.open_scene(PIERCE)
    p.js("document.querySelector('[data-thing=Q]').focus();")
    found = violations(p, p.build_dir)
    h.check(not found, f"axe-core: {found}")
    p.screenshot().save(f"{p.artifacts}/explore-laptop.png")
    p.emulate(390, 844, 3, mobile=True)
    p.settle()
    p.js("document.querySelector('[data-thing=segment]').focus();")
    p.screenshot().save(f"{p.artifacts}/explore-phone.png")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.build_dir = args.build_dir
        p.wait_frames(3)
        check_scenes(p)
        check_keys(p)
        check_summary_changes(p)
        check_hidden_and_language(p)
        check_axe_and_screens(p)
        b.check_console_empty(p, "at the end")


if __name__ == "__main__":
    h.run_test(main, __doc__)
