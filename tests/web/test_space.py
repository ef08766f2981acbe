# ctest-labels: browser
"""The numbers of space and the two views, in one headless Chromium, against
the same worked out here in exact fractions (kolvanta_web.space):

- for a table of scenes (perpendicular, parallel, in the plane, tilted,
  |n|^2 not a square, a degenerate triangle, Q on the plane, Q = R, the
  links' largest coordinates), Kolvanta.why's distances, feet, angle and
  shadow: a distance exact where |n|^2 is a rational's square, else its
  square within a rounding; the feet and the shadow's ends within a
  rounding of the exact feet (a coordinate as given where N has no part
  along it, Q itself where Q lies on the plane); the angle 0 and 90 exactly
  where the line is parallel or perpendicular, the same point twice for the
  shadow then, else asin of the exact sine; null where the triangle spans
  no plane (and #why says so) or, for the angle, where Q = R;
- #why writes each distance as a textbook does, "d(Q) = |n · Q − n · A| /
  |n| = |400| / √10000 = 4": "=" and the exact value where |n|^2 is a
  square, "≈" and the exact root rounded to three decimals where it is not;
  and φ to one decimal; in all four languages, with each table's words;
- the views: [data-view=edge] turns to the turn of the grid (1 to 360
  degrees about each axis) whose eye is nearest the triangle's plane, the
  triangle drawn thinner there than at every turn around it;
  [data-view=face] to the turn whose turned normal is nearest the line of
  sight, the drawn triangle larger than at every turn around it; each is
  one step of undo; the link written after it carries x= and y=, not v=;
  a link with v=edge or v=face opens at the same turn; #spoken says once
  what the view shows, and #why how near it is;
- the shadow (#show-shadow, sh=1) drawn between the feet and the normal
  (#show-normal, nm=1) from the centroid, where the program's view puts
  them; the canvas's pixels the same with both on and off;
- the printed sheet carries the layers: #print-overlay has the names'
  pixels and none far from the overlay, and #print-picture the program's
  pixels alone;
- screenshots of "pierces" seen edge-on with the shadow and the normal, and
  of the working with a distance that is a fraction of a square root;
- nothing in the console.
"""

import math
import os
import re
from fractions import Fraction

import kolvanta_e2e as h

from kolvanta_web import chromium as b
from kolvanta_web import space
from kolvanta_web.words import read_words

TRIANGLE = "A=0,5,0&B=-5,-5,0&C=5,-5,0&"
# Scenes: name, link.
SCENES = [
    ("perpendicular", TRIANGLE + "Q=0.5,-1.2,3&R=0.5,-1.2,-3"),
    ("parallel", TRIANGLE + "Q=-6,1,3&R=6,1,3"),
    ("in the plane", TRIANGLE + "Q=-6,-2,0&R=6,-2,0"),
    ("tilted", "A=-3,2,1&B=2,-3,2&C=3,3,-2&Q=-2,-2,-3&R=2,2,4"),
    ("|n|² not a square", "A=0,0,0&B=1,0,0&C=0,1,1&Q=0,0,3&R=1,1,-1"),
    ("no plane", "A=0,0,0&B=1,1,1&C=2,2,2&Q=0,0,1&R=0,0,-1"),
    ("Q on the plane", TRIANGLE + "Q=1,1,0&R=2,3,5"),
    ("Q = R", TRIANGLE + "Q=1,1,1.5&R=1,1,1.5"),
    ("the largest coordinates", "A=1000,-1000,999.9&B=-1000,1000,-999.999999&"
                                "C=999.999999,999.999999,-1000&Q=-1000,-1000,1000&"
                                "R=999.999999,-999.999999,-1000"),
]
VIEW_SCENES = [("pierces, turned", TRIANGLE + "Q=2,1,4&R=-2,-3,-4&x=330&y=50"),
               ("tilted", SCENES[3][1] + "&x=45&y=120")]
TRUE_SHAPE = 0.03  # how far the drawn sides' proportions may stray, face-on on the grid
AREA_NOISE = 0.01  # square CSS pixels: a drawn area's rounding
ROUNDING = 1e-13  # relative: what the doubles of a number formed exactly may miss it by
NUMBER = r"(-?\d+(?:\.\d+)?(?:e[-+]\d+)?)"
DISTANCE = re.compile(rf"d\((Q|R)\) = \|n · \1 − n · A\| / \|n\| = \|{NUMBER}\| / "
                      rf"√{NUMBER} ([=≈]) {NUMBER}")
# Keeps what #spoken says, each time it changes.
SPOKEN = ("window.spokenTexts = []; new MutationObserver(() => spokenTexts.push("
          "document.getElementById('spoken').textContent)).observe("
          "document.getElementById('spoken'), {childList: true, characterData: true,"
          " subtree: true});")
STEPS = "return Array.from(document.querySelectorAll('#why-steps li'), e => e.textContent);"
LANGUAGES = ["en", "sr-Cyrl", "sr", "hr"]
SWITCHES = ["show-meeting", "show-names", "show-hidden", "show-axes", "show-working",
            "show-shadow", "show-normal"]


def open_link(p, fragment):
    p.driver.get("about:blank")
    p.driver.get("file://" + p.path + "#" + fragment)
    p.wait_for(lambda s: s["frame"] >= 3, 60, f"frames of {fragment}")
    p.settle()


def close(got, want):
    return abs(got - float(want)) <= ROUNDING * max(1, abs(float(want)))


def as_shown(text, want):
    """A number written to four decimals, or to a double's precision."""
    return abs(float(text) - float(want)) <= max(5e-5, ROUNDING * abs(float(want)))


def check_distance_text(steps, worked, label):
    found = {m.group(1): m for step in steps for m in DISTANCE.finditer(step)}
    h.check(sorted(found) == ["Q", "R"], f"{label}: #why writes no distances: {steps}")
    for i, name in enumerate("QR"):
        m = found[name]
        h.check(as_shown(m.group(2), worked["sides"][i]),
                f"{label}: d({name})'s n · {name} − n · A is {m.group(2)}")
        h.check(as_shown(m.group(3), worked["nn"]), f"{label}: d({name})'s |n|² is {m.group(3)}")
        if worked["square"]:
            d = worked["distances"][i]
            exact = float(m.group(5)) == float(d) and Fraction(m.group(5)) == d
            h.check((m.group(4) == "=") == exact, f"{label}: d({name}) {m.group(0)!r}, "
                                                  f"exactly {d}")
        else:
            want = space.rounded_root(worked["distances2"][i], 3)
            h.check(m.group(4) == "≈" and Fraction(m.group(5)) == want,
                    f"{label}: d({name}) {m.group(0)!r}, to three decimals {float(want)}")


def check_numbers(p):
    for name, fragment in SCENES:
        open_link(p, fragment)
        scene = space.scene_of(fragment)
        why = p.js("return window.Kolvanta.why;")
        worked = space.space_numbers(scene)
        steps = p.js(STEPS)
        label = f"{name}: Kolvanta.why {why}"
        if worked is None:
            h.check(why["distances"] is None and why["feet"] is None and
                    why["shadow"] is None and why["angle"] is None, label)
            h.check(any("no distance" in s for s in steps), f"{name}: #why says {steps}")
            continue
        for i, end in enumerate("QR"):
            got = why["distances"][i]
            if worked["square"]:
                h.check(got == float(worked["distances"][i]) or
                        close(got, worked["distances"][i]),
                        f"{label}: d({end}) is {got}, exactly {worked['distances'][i]}")
            else:
                h.check(close(got * got, worked["distances2"][i]),
                        f"{label}: d({end})² is {got * got}, exactly {worked['distances2'][i]}")
            foot, want = why["feet"][i], worked["feet"][i]
            h.check(all(close(g, w) for g, w in zip(foot, want)),
                    f"{label}: {end}'s foot {foot}, exactly {[float(w) for w in want]}")
            if worked["sides"][i] == 0:
                h.check(foot == [float(c) for c in scene[end]],
                        f"{label}: {end} lies on the plane, its foot is {foot}")
        h.check(why["shadow"] == why["feet"], f"{label}: the shadow is not between the feet")
        angle = worked["angle"]
        if angle == "none":
            h.check(why["angle"] is None, label)
        elif angle in (0, 90):
            h.check(why["angle"] == angle, f"{label}: the angle is not {angle} exactly")
            if angle == 90:
                h.check(why["shadow"][0] == why["shadow"][1],
                        f"{label}: perpendicular, the shadow is not one point")
        else:
            want = math.degrees(math.asin(math.sqrt(angle)))
            h.check(abs(why["angle"] - want) < 1e-9, f"{label}: the angle, exactly {want}")
            h.check(any(f"φ ≈ {want:.1f}°" in s for s in steps),
                    f"{name}: #why says no φ ≈ {want:.1f}°: {steps}")
        check_distance_text(steps, worked, name)


def check_languages(p):
    """The distances' and the angle's sentences in each language, with its
    table's words around the same formula."""
    tables, _ = read_words()
    fragment = SCENES[4][1]
    open_link(p, fragment)
    english = p.js(STEPS)
    formula = [m.group(0) for s in english for m in DISTANCE.finditer(s)]
    h.check(len(formula) == 2, f"the English working {english}")
    for language in LANGUAGES:
        p.js(f"var s = document.getElementById('language'); s.value = '{language}';"
             "s.dispatchEvent(new Event('change'));")
        p.settle()
        steps = p.js(STEPS)
        for end, f in zip("QR", formula):
            want = tables[language]["whyDistance"].replace("{0}", end).replace("{1}", f)
            h.check(want in steps, f"{language}: #why lacks {want!r}: {steps}")
        lead = tables[language]["whyAngle"].split("{0}")[0]
        h.check(any(s.startswith(lead) for s in steps), f"{language}: no angle in {steps}")
        if language in ("en", "sr-Cyrl"):
            why_shot(p, f"working-root-{language.lower()}")
    p.js("var s = document.getElementById('language'); s.value = 'en';"
         "s.dispatchEvent(new Event('change'));")
    p.settle()


def why_shot(p, name):
    """A screenshot of #why alone."""
    os.makedirs(p.artifacts, exist_ok=True)
    p.js("document.getElementById('why').scrollIntoView();")
    p.driver.find_element("id", "why").screenshot(os.path.join(p.artifacts, name + ".png"))


def check_views(p):
    size = tuple(p.js("var r = document.getElementById('picture').getBoundingClientRect();"
                      "return [r.width, r.height];"))
    for name, fragment in VIEW_SCENES:
        scene = space.scene_of(fragment)
        for view in ("edge", "face"):
            open_link(p, fragment)
            p.js(SPOKEN)
            p.click_element(f"[data-view={view}]")
            p.settle()
            label = f"{name}, {view}-on"
            turn = space.check_view(p, scene, view, label)
            label += f" at {turn}"
            area = space.drawn_area(scene, turn, size)
            around = [space.drawn_area(scene, ((turn[0] + dx - 1) % 360 + 1,
                                               (turn[1] + dy - 1) % 360 + 1), size)
                      for dx in (-2, 0, 2) for dy in (-2, 0, 2) if dx or dy]
            if view == "edge":
                # Beside it, along the eye's circle in the plane, a turn may be as thin.
                h.check(area <= min(around) + AREA_NOISE and area <= 0.01 * max(around),
                        f"{label}: drawn {area:.3f} px², around it {min(around):.3f} to "
                        f"{max(around):.3f}")
            else:
                # The true shape: the drawn sides in the proportions of the sides in space.
                drawn = [space.place(scene[n], turn, size) for n in "ABC"]
                sides = [math.dist(drawn[i], drawn[(i + 1) % 3]) /
                         math.dist([float(c) for c in scene["ABC"[i]]],
                                   [float(c) for c in scene["ABC"[(i + 1) % 3]]])
                         for i in range(3)]
                h.check(max(sides) / min(sides) < 1 + TRUE_SHAPE,
                        f"{label}: the drawn sides over the true ones {sides}")
            link = p.js("return document.getElementById('scene-link').href;").split("#")[1]
            parts = link.split("&")
            h.check(f"x={turn[0]}" in parts and f"y={turn[1]}" in parts and
                    not any(part.startswith("v=") for part in parts),
                    f"{label}: the link {link}")
            said = p.js("return window.spokenTexts;")
            word = "edge-on" if view == "edge" else "face-on"
            h.check(len(said) == 1 and word in said[0], f"{label}: #spoken said {said}")
            if view == "edge":
                sides = [w for w in ("Q above", "R below") if w in said[0]]
                h.check(name != "pierces, turned" or len(sides) == 2, f"{label}: {said}")
            steps = p.js(STEPS)
            h.check(re.search(rf"Seen within \d+\.\d° of {word}\.", steps[-1]) is not None,
                    f"{label}: #why ends {steps[-1]!r}")
            p.click_element("#undo")
            p.settle()
            h.check(tuple(p.js("return window.Kolvanta.scene.turn;")) == scene["turn"],
                    f"{label}: undo turned back to {p.js('return window.Kolvanta.scene.turn;')}")
            open_link(p, fragment + f"&v={view}")
            h.check(tuple(p.js("return window.Kolvanta.scene.turn;")) == turn,
                    f"{label}: the link with v={view} opens at "
                    f"{p.js('return window.Kolvanta.scene.turn;')}")
    open_link(p, SCENES[5][1] + "&x=30&y=20")
    p.click_element("[data-view=edge]")
    p.settle()
    h.check(tuple(p.js("return window.Kolvanta.scene.turn;")) == (30, 20) and
            "no plane" in p.js("return document.getElementById('spoken').textContent;"),
            "no plane: the edge-on view turned, or said nothing of it")


SHAPES = """
    var box = document.getElementById('picture').getBoundingClientRect();
    var ends = e => ['x1', 'y1', 'x2', 'y2'].map(a => parseFloat(e.getAttribute(a)));
    return {shadow: Array.from(document.querySelectorAll('#overlay line.shadow'), ends),
            dots: document.querySelectorAll('#overlay .shadow-point').length,
            joins: Array.from(document.querySelectorAll('#overlay .shadow-join'), ends),
            normal: Array.from(document.querySelectorAll('#overlay .normal .normal-line'),
                               ends),
            arrows: document.querySelectorAll('#overlay .normal .normal-arrow').length,
            names: Array.from(document.querySelectorAll('#overlay .normal-name'),
                              e => e.textContent),
            size: [box.width, box.height]};"""
CANVAS = """
    var canvas = document.getElementById('picture');
    var copy = document.createElement('canvas');
    copy.width = canvas.width; copy.height = canvas.height;
    var context = copy.getContext('2d', {willReadFrequently: true});
    window.dispatchEvent(new Event('beforeprint'));
    context.drawImage(document.getElementById('print-picture'), 0, 0);
    return copy.toDataURL('image/png');"""


def joined(pieces):
    """The two ends of lines drawn piece by piece along one line."""
    return pieces[0][:2], pieces[-1][2:]


def check_layers(p):
    fragment = VIEW_SCENES[0][1]
    open_link(p, fragment + "&sh=1&nm=1")
    h.check(p.js("return ['show-shadow', 'show-normal'].map(id => document.getElementById(id)"
                 ".getAttribute('aria-checked'));") == ["true", "true"], "sh=1&nm=1 not on")
    scene = space.scene_of(fragment)
    worked = space.space_numbers(scene)
    shapes = p.js(SHAPES)
    size, turn = shapes["size"], scene["turn"]
    feet = [space.place(f, turn, size) for f in worked["feet"]]
    h.check(shapes["shadow"], f"no .shadow: {shapes}")
    ends = joined(shapes["shadow"])
    h.check(math.dist(ends[0], feet[0]) <= 1.5 and math.dist(ends[1], feet[1]) <= 1.5,
            f"the shadow {ends}, the feet at {feet}")
    h.check(len(shapes["joins"]) >= 2, f"the shadow's ends not joined to Q and R: {shapes}")
    h.check(shapes["normal"] and shapes["arrows"] == 1 and shapes["names"] == ["n"],
            f"the normal {shapes}")
    start = space.place(worked["centroid"], turn, size)
    h.check(math.dist(shapes["normal"][0][:2], start) <= 1.5,
            f"the normal starts at {shapes['normal'][0][:2]}, the centroid at {start}")
    link = p.js("return document.getElementById('scene-link').href;").split("#")[1].split("&")
    h.check("sh=1" in link and "nm=1" in link, f"the link {link}")
    # Seen from behind, the normal points away from the eye: its piece by the
    # centroid lies behind the triangle, dashed.
    open_link(p, TRIANGLE + "Q=2,1,4&R=-2,-3,-4&x=20&y=200&nm=1")
    behind = p.js("return document.querySelectorAll('#overlay .normal-line.behind').length;")
    h.check(behind >= 1, "seen from behind, no piece of the normal dashed behind the triangle")
    open_link(p, TRIANGLE + "Q=2,1,4&R=-2,-3,-4&x=330&y=50&nm=1")
    behind = p.js("return document.querySelectorAll('#overlay .normal-line.behind').length;")
    h.check(behind == 0, f"seen from the front, {behind} pieces of the normal dashed")
    # A switch says once what it shows.
    p.js(SPOKEN)
    p.click_element("#show-shadow")
    p.settle()
    said = p.js("return window.spokenTexts;")
    h.check(len(said) == 1 and "shadow" in said[0], f"after #show-shadow #spoken said {said}")
    # Perpendicular: the shadow is one point.
    open_link(p, SCENES[0][1] + "&x=330&y=50&sh=1")
    shapes = p.js(SHAPES)
    h.check(shapes["dots"] == 1 and not shapes["shadow"], f"perpendicular: {shapes}")
    # The canvas stays the program's.
    open_link(p, fragment + "&sh=1&nm=1")
    on = p.js(CANVAS)
    for switch in ("show-shadow", "show-normal"):
        p.click_element("#" + switch)
    p.settle()
    h.check(p.js(CANVAS) == on, "the canvas's pixels differ with the shadow and normal off")


PRINTED = """
    window.dispatchEvent(new Event('beforeprint'));
    var box = document.getElementById('picture').getBoundingClientRect();
    var printed = document.getElementById('print-overlay');
    var over = document.createElement('canvas');
    over.width = printed.width; over.height = printed.height;
    var context = over.getContext('2d', {willReadFrequently: true});
    context.drawImage(printed, 0, 0);
    var data = context.getImageData(0, 0, over.width, over.height).data;
    var ratio = over.width / box.width;
    var boxes = Array.from(document.querySelectorAll('#overlay *, #meeting *'), e => {
        var r = e.getBoundingClientRect();
        return [(r.left - box.left - 4) * ratio, (r.top - box.top - 4) * ratio,
                (r.right - box.left + 4) * ratio, (r.bottom - box.top + 4) * ratio]; });
    var names = Array.from(document.querySelectorAll('#overlay .point-name'), e => {
        var r = e.getBoundingClientRect();
        return [(r.left - box.left) * ratio, (r.top - box.top) * ratio,
                (r.right - box.left) * ratio, (r.bottom - box.top) * ratio]; });
    var inNames = names.map(() => 0), far = 0;
    for (var y = 0; y < over.height; y += 2)
        for (var x = 0; x < over.width; x += 2) {
            if (data[4 * (y * over.width + x) + 3] < 128) continue;
            names.forEach((n, i) => { if (n[0] <= x && x <= n[2] && n[1] <= y && y <= n[3])
                                          inNames[i]++; });
            if (!boxes.some(g => g[0] <= x && x <= g[2] && g[1] <= y && y <= g[3])) far++;
        }
    return {inNames: inNames, far: far, size: [over.width, over.height]};"""


def check_print(p):
    fragment = VIEW_SCENES[0][1]
    open_link(p, fragment + "&a=1&w=1&sh=1&nm=1&m=1")
    printed = p.js(PRINTED)
    print(f"printed overlay: {printed}")
    h.check(printed["inNames"] and min(printed["inNames"]) >= 5,
            f"the printed sheet lacks the names: {printed}")
    h.check(printed["far"] == 0, f"the printed overlay has pixels far from the layers: {printed}")
    with_layers = p.js(CANVAS)
    for switch in SWITCHES:
        p.click_element("#" + switch)
    p.settle()
    h.check(p.js(CANVAS) == with_layers, "#print-picture differs with the layers off: it is "
                                         "not the program's picture alone")
    off = p.js(PRINTED)
    h.check(not off["inNames"] and off["far"] == 0, f"with every layer off: {off}, the layers "
            + p.js("return document.getElementById('overlay').innerHTML + ' | ' + "
                   "document.getElementById('meeting').innerHTML;")[:600])


def screenshots(p):
    os.makedirs(p.artifacts, exist_ok=True)
    open_link(p, "")
    p.js("document.querySelector('[data-case=pierce]').click();")
    p.settle()
    p.click_element("#show-shadow")
    p.click_element("#show-normal")
    p.click_element("[data-view=edge]")
    p.settle()
    p.picture("pierce-edge-on-shadow-normal", overlay=True)


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        check_numbers(p)
        check_languages(p)
        check_views(p)
        check_layers(p)
        check_print(p)
        screenshots(p)
        b.check_console_empty(p, "at the end")


if __name__ == "__main__":
    h.run_test(main, __doc__)
