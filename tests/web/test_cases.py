# ctest-labels: browser
"""The classic cases: each is what its name says, and the program answers it
as an exact calculation does.

In headless Chromium (1200x1000 CSS pixels, 1.5 device pixels each), from a
changed scene (keys and a turn), each of the nine buttons of #cases is
clicked (a mouse click where it stands on the screen), in turn:

- the whole scene changes at once: from a scene with A selected and the
  picture turned about each axis by a key, the segment's ends, both turns and the selected
  point change (the triangle is the starting one in every case), and the
  scene link's fragment writes the new scene;
- the scene is the case it names, by an exact calculation on the scene's
  own doubles (Python's fractions, independent of the program): pierced
  inside, through a vertex, through an edge (not at a vertex), ending on
  the triangle, parallel to its plane, in the plane across it, in the
  plane along an edge, in the plane beside it, and short of the triangle
  that its line meets, and none of the other eight;
- the next frame's #report gives the kind of that calculation's answer and
  its point or piece (to the report's six decimals), and #history takes
  the change;
- each button is at least 44x44 CSS pixels, has its name in both
  languages, and the page does not scroll sideways;
- the console holds nothing.
A screenshot of the list in each language is kept (cases-en.png,
cases-sr.png).
"""

import os
from fractions import Fraction

import kolvanta_e2e as h

from kolvanta_web import chromium as b
from kolvanta_web.exact import cross, exact, sub
from kolvanta_web.shown import message_frame

NAMES = ["pierce", "vertex", "edge", "ends", "parallel", "across", "along", "beside", "short"]
START_TRIANGLE = {"A": [0, 5, 0], "B": [-5, -5, 0], "C": [5, -5, 0]}


def is_case(name, scene, answer):
    """Whether the exact answer is that of the case `name`."""
    s, t, on = answer["sides"], answer["t"], answer["on"]
    apart = s[0] != 0 and s[1] != 0 and (s[0] > 0) != (s[1] > 0)
    in_plane = s == (0, 0)
    corners = [[Fraction(x) for x in scene[n]] for n in "ABC"]
    ends = [[Fraction(x) for x in scene[n]] for n in "QR"]
    return {
        "pierce": apart and on == ["inside"] and answer["kind"] == "point",
        "vertex": apart and on == ["vertex"] and answer["kind"] == "point",
        "edge": apart and on == ["edge"] and answer["kind"] == "point",
        "ends": (s.count(0) == 1 and answer["kind"] == "point"
                 and answer["points"][0] in ends and on == ["inside"]),
        "parallel": s[0] == s[1] != 0 and answer["kind"] == "none",
        "across": (in_plane and answer["kind"] == "piece" and on == ["edge", "edge"]
                   and not any(p in ends for p in answer["points"])),
        "along": (in_plane and answer["kind"] == "piece"
                  and any(all(cross(sub(e, c0), sub(c1, c0)) == [0, 0, 0]
                              for e in ends)
                          for c0, c1 in zip(corners, corners[1:] + corners[:1]))),
        "beside": in_plane and answer["kind"] == "none",
        "short": (t is not None and not 0 <= t <= 1 and on == ["inside"]
                  and answer["kind"] == "none"),
    }[name]


# --- The page ----------------------------------------------------------------------

SHOWN = """
    var link = document.getElementById('scene-link').href;
    return {scene: window.Kolvanta.scene, fragment: decodeURIComponent(link.split('#')[1] || '')};"""


def fragment_of(scene):
    """The scene's text as the link writes it: JavaScript's shortest forms,
    which Python's repr of a double matches for these numbers."""
    def number(v):
        return repr(v).removesuffix(".0") if float(v).is_integer() else repr(v)
    parts = [n + "=" + ",".join(number(float(v)) for v in scene[n]) for n in "ABCQR"]
    return "&".join(parts) + f"&x={scene['turn'][0]}&y={scene['turn'][1]}&p={scene['selected']}"


def check_points(got, want, label):
    got = sorted(tuple(p) for p in got)
    want = sorted(tuple(float(x) for x in p) for p in want)
    h.check(len(got) == len(want) and all(abs(g - w) <= 1.5e-6 for gp, wp in zip(got, want)
                                          for g, w in zip(gp, wp)),
            f"{label}: #report's points {got}, the exact answer's {want}")


def choose(p, name):
    p.js(f"document.querySelector('[data-case={name}]').scrollIntoView({{block: 'center'}});")
    p.click_element(f"[data-case={name}]")
    p.js("document.getElementById('side').scrollTop = 0;")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        buttons = p.js("return Array.from(document.querySelectorAll('[data-case]'), e => "
                       "[e.dataset.case, e.textContent, e.getBoundingClientRect().width, "
                       "e.getBoundingClientRect().height]);")
        h.check([n for n, *_ in buttons] == NAMES, f"the cases are {buttons}")
        english = {n: text for n, text, *_ in buttons}
        for name, text, width, height in buttons:
            h.check(text and width >= 44 and height >= 44,
                    f"the case {name} reads {text!r} at {width:.0f}x{height:.0f} CSS pixels")

        # A changed scene first: every case changes all of it.
        p.click_element("button[data-point=R]")
        p.key("w", 2)
        kinds = ["none"]
        for name in NAMES:
            # The turns and the selected point as no case has them.
            p.click_element("button[data-point=A]")
            p.key("ArrowDown")
            p.key("ArrowLeft")
            p.settle()
            before = p.js("return window.Kolvanta.scene;")
            choose(p, name)
            message = p.settle()
            shown = p.js(SHOWN)
            scene = shown["scene"]
            for point in "ABCQR":
                if point in "QR" or before[point] != START_TRIANGLE[point]:
                    h.check(scene[point] != before[point],
                            f"{name}: {point} stays at {scene[point]}")
            h.check(all(scene[n] == START_TRIANGLE[n] for n in "ABC"),
                    f"{name}: the triangle is {[scene[n] for n in 'ABC']}")
            h.check(scene["turn"] != before["turn"] and scene["turn"][0] != before["turn"][0]
                    and scene["turn"][1] != before["turn"][1],
                    f"{name}: the turns {before['turn']} became {scene['turn']}")
            h.check(shown["fragment"] == fragment_of(scene),
                    f"{name}: the link says {shown['fragment']!r} for {fragment_of(scene)!r}")
            answer = exact(scene)
            named = [n for n in NAMES if is_case(n, scene, answer)]
            h.check(named == [name], f"{name}: the scene {scene} is the case of {named}: "
                                     f"{answer}")
            frame = message_frame(message)
            h.check(frame.kind == answer["kind"],
                    f"{name}: #report says {message!r}, the exact answer is {answer['kind']}")
            check_points(frame.points, answer["points"], name)
            h.check(scene["selected"] != before["selected"],
                    f"{name}: {scene['selected']} stays selected")
            kinds.append(answer["kind"])
            print(f"{name}: {answer['kind']} {[tuple(map(float, x)) for x in answer['points']]}")
        changes = [k for _, k, _ in p.history()]
        want = [k for i, k in enumerate(kinds) if i == 0 or k != kinds[i - 1]]
        h.check(changes == want, f"#history's kinds {changes}, expected {want}")

        p.js("document.getElementById('cases').scrollIntoView();")
        p.screenshot().save(os.path.join(args.artifacts, "cases-en.png"))
        p.js("var s = document.getElementById('language'); s.value = 'sr';"
             "s.dispatchEvent(new Event('change'));")
        serbian = dict(p.js("return Array.from(document.querySelectorAll('[data-case]'), e => "
                            "[e.dataset.case, e.textContent]);"))
        h.check(all(serbian[n] and serbian[n] != english[n] for n in NAMES),
                f"the cases in Serbian: {serbian}, in English: {english}")
        p.screenshot().save(os.path.join(args.artifacts, "cases-sr.png"))
        scroll = p.js("return [document.documentElement.scrollWidth, innerWidth];")
        h.check(scroll[0] <= scroll[1], f"the page scrolls sideways: {scroll}")
        b.check_console_empty(p, "after the cases")


if __name__ == "__main__":
    h.run_test(main, __doc__)
