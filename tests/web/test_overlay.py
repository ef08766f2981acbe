# ctest-labels: browser
"""What the page draws over the picture (#overlay), in one headless Chromium
(1200x1000 CSS pixels, 1.5 device pixels each), against the scene worked out
here on its own (kolvanta_web.space: the program's projection, the eye's rays
cast in space, the crossing and the feet in exact fractions):

- for a table of scenes, turned, one seen from behind, one tilted, one with
  a point on a corner: each shown point's .point-name within 24 CSS pixels
  (scaled with the picture) of where the program draws it, its letter as
  its text; a corner's beyond its corner, away from the triangle's middle
  and outside the triangle as drawn, Q's and R's beyond the segment's ends;
  no name's box over its point or over another name's; each .hidden-part,
  dashed, within 1.5 CSS pixels of a piece that the triangle hides from the
  eye at both ends, as many pieces as there are; with #show-axes on, the
  three .axis through the origin along their axes as drawn, each with its
  .axis-name at its positive end, and ticks; with #show-working on, the
  .crossing where the line QR crosses the plane, the dotted extension from
  the nearer end where the segment falls short, each .foot where the
  perpendicular from its point meets the plane, and none of it where the
  segment lies in the plane or the triangle spans none;
- the names white over black; in forced colours the selected point's button
  and each switch that is on outlined, the others not;
- the switches: names and hidden pieces on and axes and working off at the
  start; n=0, h=0, a=1, w=1 in a link open with them so and the scene link
  carries them while so; the switches are 44 px targets; Kolvanta.scene is
  the same with every switch;
- a point beyond the picture has no name there but a .offpicture pointer
  with its name at the picture's edge, in its direction;
- the canvas's pixels are the same with every switch on and off;
- the saved PNG carries the overlay: its pixels differ from the program's
  within the names' boxes, and nowhere far from the overlay;
- at rest nothing in #overlay is rewritten; a turn rewrites it;
- screenshots of the nine cases with names and hidden pieces, and of "Too
  short" and "Parallel to the plane" with the working drawn;
- nothing in the console.
"""

import base64
import io
import math
import os

import PIL.Image

import kolvanta_e2e as h

from kolvanta_web import chromium as b
from kolvanta_web import space

TRIANGLE = "A=0,5,0&B=-5,-5,0&C=5,-5,0&"
SWITCHES = ["show-names", "show-hidden", "show-axes", "show-working"]

# Scenes: name, link. Each is checked with every part of the overlay on.
SCENES = [
    ("pierced, turned", TRIANGLE + "Q=2,1,4&R=-2,-3,-4&x=330&y=50"),
    ("pierced, from behind", TRIANGLE + "Q=2,1,4&R=-2,-3,-4&x=20&y=200"),
    ("parallel, in front", TRIANGLE + "Q=-6,1,3&R=6,1,3&x=330&y=50"),
    ("too short", TRIANGLE + "Q=2,1,4&R=1,0,2&x=330&y=50"),
    ("too short the other way", TRIANGLE + "Q=1,0,2&R=2,1,4&x=30&y=320"),
    ("behind, across", TRIANGLE + "Q=-7,1,-2&R=6,-2,-3&x=10&y=15"),
    ("in the plane", TRIANGLE + "Q=-6,-2,0&R=6,-2,0&x=330&y=50"),
    ("tilted", "A=-3,2,1&B=2,-3,2&C=3,3,-2&Q=-2,-2,-3&R=2,2,4&x=45&y=120"),
    ("Q on the corner C", TRIANGLE + "Q=5,-5,0&R=3,2,3&x=300&y=30"),
    ("no plane", "A=0,0,0&B=1,1,1&C=2,2,2&Q=0,0,1&R=0,0,-1&x=30&y=20"),
]
# The classic cases, for the screenshots (cases.js).
CASES = ["pierce", "vertex", "edge", "ends", "parallel", "across", "along", "beside", "short"]


def open_link(p, fragment):
    p.driver.get("about:blank")
    p.driver.get("file://" + p.path + "#" + fragment)
    p.wait_for(lambda s: s["frame"] >= 3, 60, f"frames of {fragment}")
    p.settle()


def states(p):
    return p.js("return " + str(SWITCHES) + ".map(id => document.getElementById(id)"
                ".getAttribute('aria-checked') === 'true');")


def link(p):
    return p.js("return document.getElementById('scene-link').href;").split("#")[1]


def check_axes(shown, scene, label):
    size, turn = shown["size"], scene["turn"]
    axes = dict(shown["axes"])
    h.check(sorted(axes) == ["x", "y", "z"], f"{label}: the axes {shown['axes']}")
    origin = space.place((0, 0, 0), turn, size)
    for i, axis in enumerate("xyz"):
        ends = axes[axis]
        a, c = ends[:2], ends[2:]
        for t in (-3, -1, 1, 2, 4):
            point = [0, 0, 0]
            point[i] = t
            at = space.place(point, turn, size)
            h.check(space.distance_to_line(at, a, c) <= 1.5,
                    f"{label}: the {axis} axis {ends} misses {point} at {at}")
        one = [0, 0, 0]
        one[i] = 1
        h.check(space.dot(space.sub(c, a), space.sub(space.place(one, turn, size), origin)) > 0,
                f"{label}: the {axis} axis's end {c} is not its positive end")
        letters = [space.middle(r) for name, r in shown["axisNames"] if name == axis]
        h.check(len(letters) == 1 and math.dist(letters[0], c) <= 30 * size[0] / 800,
                f"{label}: the {axis} axis's letter {letters} is not at its end {c}")
    h.check(shown["ticks"] >= 6, f"{label}: {shown['ticks']} ticks")
    check_axis_numbers(shown, turn, label)


NUMBER_GAP = 12.8  # CSS pixels at an 800 pixel wide picture: from a tick to its number's middle
NUMBER_SLACK = 3   # CSS pixels at an 800 pixel wide picture: how far a number may stray from it


def check_axis_numbers(shown, turn, label):
    """Each tick's number beside the tick of its own value, as the program
    projects it: NUMBER_GAP from it, and nearer it than the ticks on either
    side."""
    size = shown["size"]
    scale = size[0] / 800
    numbers = shown["axisNumbers"]
    h.check(numbers, f"{label}: no numbers on the axes")
    for axis, text, rect in numbers:
        i, value, at = "xyz".index(axis), int(text), space.middle(rect)

        def tick(t):
            point = [0, 0, 0]
            point[i] = t
            return space.place(point, turn, size)
        own = math.dist(at, tick(value))
        h.check(abs(own - NUMBER_GAP * scale) <= NUMBER_SLACK * scale,
                f"{label}: the {axis} axis's number {text} at {at} lies {own:.1f} px from its "
                f"tick {tick(value)}")
        h.check(all(math.dist(at, tick(value + d)) > own for d in (-1, 1)),
                f"{label}: the {axis} axis's number {text} at {at} lies nearer another tick")


def check_working(shown, scene, label):
    size, turn = shown["size"], scene["turn"]
    worked = space.working_points(scene)
    if worked is None:
        h.check(not (shown["crossings"] or shown["feet"] or shown["extensions"]),
                f"{label}: the working drawn where the plane takes no part: {shown}")
        return
    crossing, t, feet = worked
    got = dict((name, space.middle(r)) for name, r in shown["feet"])
    h.check(sorted(got) == ["Q", "R"] and len(shown["perpendiculars"]) == 2,
            f"{label}: the feet {shown['feet']}")
    for name, foot in feet.items():
        want = space.place(foot, turn, size)
        h.check(math.dist(got[name], want) <= 1.5,
                f"{label}: {name}'s foot at {got[name]}, in space at {want}")
    if crossing is None:
        h.check(not shown["crossings"], f"{label}: a crossing {shown['crossings']}, none in "
                                        "space")
        return
    want = space.place(crossing, turn, size)
    if not (0 <= want[0] <= size[0] and 0 <= want[1] <= size[1]):
        h.check(not shown["crossings"], f"{label}: a crossing {shown['crossings']} shown, "
                                        f"in space beyond the picture at {want}")
        return
    h.check(len(shown["crossings"]) == 1 and
            math.dist(space.middle(shown["crossings"][0]), want) <= 1.5,
            f"{label}: the crossing {shown['crossings']}, in space at {want}")
    extensions = shown["extensions"]
    if 0 <= t <= 1:
        h.check(not extensions, f"{label}: a dotted extension {extensions} at t = {t}")
    else:
        nearer = space.place(scene["Q"] if t < 0 else scene["R"], turn, size)
        h.check(len(extensions) == 1 and
                sorted([math.dist(extensions[0][:2], nearer), math.dist(extensions[0][2:], want)])
                [1] <= 1.5, f"{label}: the extension {extensions} from {nearer} to {want}")


def check_scenes(p):
    for name, fragment in SCENES:
        open_link(p, fragment + "&a=1&w=1")
        h.check(states(p) == [True, True, True, True], f"{name}: the switches {states(p)}")
        scene = space.scene_of(fragment)
        shown = space.overlay(p)
        h.check(tuple(shown["turn"]) == scene["turn"], f"{name}: turned {shown['turn']}")
        space.check_names(shown, scene, name)
        space.check_hidden(shown, scene, name)
        check_axes(shown, scene, name)
        check_working(shown, scene, name)
    # A smaller picture: everything follows it, the names nearer in scale.
    p.emulate(700, 900, 1, mobile=False)
    p.settle()
    shown = space.overlay(p)
    scene = space.scene_of(SCENES[-1][1])
    space.check_names(shown, scene, "no plane, a smaller picture")
    p.cdp("Emulation.clearDeviceMetricsOverride")
    p.settle()


def check_switches(p):
    open_link(p, TRIANGLE + "Q=2,1,4&R=-2,-3,-4&x=330&y=50&p=Q")
    h.check(states(p) == [True, True, False, False], f"the switches at the start {states(p)}")
    plain = link(p)
    h.check(not any(part in plain.split("&") for part in ("n=0", "h=0", "a=1", "w=1")),
            f"the link at the start {plain}")
    scene = p.js("return window.Kolvanta.scene;")
    for switch, part in zip(SWITCHES, ("n=0", "h=0", "a=1", "w=1")):
        size = p.js(f"var r = document.getElementById('{switch}').getBoundingClientRect();"
                    "return [r.width, r.height];")
        h.check(min(size) >= 44, f"#{switch} is a {size} target")
        p.click_element("#" + switch)
        p.settle()
        h.check(part in link(p).split("&"), f"after #{switch} the link {link(p)}")
        h.check(p.js("return window.Kolvanta.scene;") == scene, f"#{switch} changed the scene")
    counts = p.js("return ['.point-name', '.hidden-part', '.axis', '.foot'].map("
                  "s => document.querySelectorAll('#overlay ' + s).length);")
    h.check(counts == [0, 0, 3, 2], f"with every switch turned: {counts}")
    open_link(p, link(p))
    h.check(states(p) == [False, False, True, True], f"the link with n=0&h=0&a=1&w=1 opens "
                                                     f"with {states(p)}")
    h.check(p.js("return document.getElementById('notice').hidden;"), "a notice for the parts")


def check_look(p):
    """The names white over black, so that one of the two stands out against
    black and every colour of the triangle; in forced colours, the selected
    point's button and each switch that is on outlined, and no other."""
    looks = p.js("""return Array.from(document.querySelectorAll('#overlay .point-name'), e => {
        var s = getComputedStyle(e); return [s.fill, s.stroke, parseFloat(s.strokeWidth),
                                             s.paintOrder]; });""")
    h.check(looks and all(look[:2] == ["rgb(255, 255, 255)", "rgb(0, 0, 0)"] and look[2] >= 3
                          and look[3].startswith("stroke") for look in looks),
            f"the names' fill, stroke, its width and their order: {looks}")
    p.cdp("Emulation.setEmulatedMedia", features=[{"name": "forced-colors", "value": "active"}])
    outlines = p.js("""return Array.from(document.querySelectorAll(
        '#controls button[data-point], [role=switch]'), e => [e.id || e.dataset.point,
        e.getAttribute('aria-pressed') === 'true' || e.getAttribute('aria-checked') === 'true',
        getComputedStyle(e).outlineStyle, parseFloat(getComputedStyle(e).outlineWidth)]);""")
    p.cdp("Emulation.setEmulatedMedia", features=[])
    for name, on, style, width in outlines:
        h.check((style == "solid" and width >= 2) == on,
                f"in forced colours {name} ({'on' if on else 'off'}) has the outline {style} "
                f"{width}")
    h.check(sum(on for name, on, style, width in outlines) >= 3,
            f"in forced colours, too few buttons on to tell: {outlines}")


def check_pointer(p):
    open_link(p, TRIANGLE + "Q=1,0,2&R=16,2,0&x=0&y=0")
    shown = space.overlay(p)
    names = [n for n, text, r in shown["names"]]
    h.check(sorted(names) == ["A", "B", "C", "Q"], f"the names with R beyond the picture: "
                                                    f"{names}")
    pointers = shown["pointers"]
    h.check(len(pointers) == 1 and pointers[0][0] == "R" and pointers[0][2] == "R",
            f"the pointers: {pointers}")
    size = shown["size"]
    at = space.middle(pointers[0][1])
    want = space.place((16, 2, 0), (0, 0), size)
    h.check(want[0] > size[0], f"R is shown at {want}, within the picture {size}")
    h.check(size[0] - 60 <= at[0] <= size[0], f"the pointer at {at} is not at the right edge")
    centre = (size[0] / 2, size[1] / 2)
    angle = [math.atan2(q[1] - centre[1], q[0] - centre[0]) for q in (at, want)]
    h.check(abs(angle[0] - angle[1]) < 0.15, f"the pointer at {at} is not towards R at {want}")


CANVAS = """
    window.dispatchEvent(new Event('beforeprint'));
    var printed = document.getElementById('print-picture');
    var copy = document.createElement('canvas');
    copy.width = printed.width; copy.height = printed.height;
    var context = copy.getContext('2d', {willReadFrequently: true});
    context.drawImage(printed, 0, 0);
    return copy.toDataURL('image/png');"""


def image_of(data_url):
    return PIL.Image.open(io.BytesIO(base64.b64decode(data_url.split(",")[1]))).convert("RGB")


def check_pixels_and_png(p):
    open_link(p, TRIANGLE + "Q=2,1,4&R=-2,-3,-4&x=330&y=50&a=1&w=1")
    shown = p.js(CANVAS)
    for switch in SWITCHES:
        p.click_element("#" + switch)
    p.settle()
    hidden = p.js(CANVAS)
    h.check(shown == hidden, "the canvas's pixels differ with the switches on and off")
    for switch in SWITCHES:
        p.click_element("#" + switch)
    p.settle()
    program = image_of(p.js(CANVAS))
    p.js("window.savedPicture = null; HTMLAnchorElement.prototype.click = function() {"
         "window.savedPicture = this.href; };")
    p.js("document.getElementById('save-picture').click();")
    p.wait_for(lambda s: p.js("return window.savedPicture !== null;"), 30, "the saved PNG")
    saved = image_of(p.js("return window.savedPicture;"))
    h.check(saved.size == program.size, f"the PNG is {saved.size}, the picture {program.size}")
    layout = space.overlay(p)
    ratio = saved.width / layout["size"][0]
    boxes = p.js("""
        var box = document.getElementById('picture').getBoundingClientRect();
        return Array.from(document.querySelectorAll('#overlay *, #meeting *'), e => {
            var r = e.getBoundingClientRect();
            return [r.left - box.left, r.top - box.top, r.right - box.left, r.bottom - box.top];
        });""")
    grown = [[(r[0] - 4) * ratio, (r[1] - 4) * ratio, (r[2] + 4) * ratio, (r[3] + 4) * ratio]
             for r in boxes]
    a, c = saved.load(), program.load()
    far = 0
    for y in range(0, saved.height, 2):
        for x in range(0, saved.width, 2):
            if max(abs(u - v) for u, v in zip(a[x, y], c[x, y])) > 40 and not any(
                    g[0] <= x <= g[2] and g[1] <= y <= g[3] for g in grown):
                far += 1
    h.check(far == 0, f"the PNG differs from the picture in {far} places far from the overlay")
    for name, text, rect in layout["names"]:
        inside_name = sum(1 for y in range(int(rect[1] * ratio), int(rect[3] * ratio))
                          for x in range(int(rect[0] * ratio), int(rect[2] * ratio))
                          if max(abs(u - v) for u, v in zip(a[x, y], c[x, y])) > 100)
        h.check(inside_name >= 10, f"the PNG has not the name {name}: {inside_name} pixels")


MUTATIONS = """
    window.overlayChanges = 0;
    new MutationObserver(() => overlayChanges++).observe(document.getElementById('overlay'),
        {childList: true, subtree: true, attributes: true, characterData: true});"""


def check_rest(p):
    open_link(p, TRIANGLE + "Q=2,1,4&R=-2,-3,-4&x=330&y=50&a=1&w=1")
    p.js(MUTATIONS)
    p.wait_frames(60)
    h.check(p.js("return overlayChanges;") == 0,
            f"at rest #overlay was rewritten {p.js('return overlayChanges;')} times")
    p.key("ArrowDown", count=3)
    p.settle()
    h.check(p.js("return overlayChanges;") > 0, "a turn did not redraw #overlay")


def screenshots(p):
    os.makedirs(p.artifacts, exist_ok=True)
    open_link(p, "")
    for case in CASES:
        p.js(f"document.querySelector('[data-case={case}]').click();")
        p.settle()
        p.picture(f"case-{case}", overlay=True)
    for case in ("short", "parallel"):
        p.js(f"document.querySelector('[data-case={case}]').click();")
        p.settle()
        p.click_element("#show-working")
        p.settle()
        p.picture(f"case-{case}-working", overlay=True)
        p.click_element("#show-working")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        check_switches(p)
        check_scenes(p)
        check_look(p)
        check_pointer(p)
        check_pixels_and_png(p)
        check_rest(p)
        screenshots(p)
        b.check_console_empty(p, "at the end")


if __name__ == "__main__":
    h.run_test(main, __doc__)
