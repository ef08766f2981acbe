"""The scene in space as the tests work it out on their own, to check what the
page draws over the picture (overlay.js) against it: where the program's view
puts a point (engine_checks.picture_place), the points turned as the program
turns them, the pieces of the segment that the triangle hides from the eye
(found by casting the eye's rays in space, not by the page's depths), the
crossing of the line QR with the triangle's plane and the feet of the
perpendiculars from Q and R, in exact fractions from the link's decimals.

    scene = space.scene_of("A=0,5,0&...&x=30&y=20")
    pieces = space.hidden_pieces(scene, (800, 600))
"""

import math
from fractions import Fraction

import kolvanta_e2e as h

from kolvanta_web.engine_checks import picture_place

NEAR = 24  # CSS pixels at an 800 pixel wide picture: the most from a point to its name
EYE = (0.0, 0.0, 30.0)  # the eye in turned scene units (src/seminarski.cpp: Camera)

# The overlay's elements as the page lays them out: each one's box in the
# picture (CSS pixels from its top left corner), and for lines their ends.
OVERLAY = """
    var box = document.getElementById('picture').getBoundingClientRect();
    var rect = e => { var r = e.getBoundingClientRect();
                      return [r.left - box.left, r.top - box.top, r.right - box.left,
                              r.bottom - box.top]; };
    var ends = e => ['x1', 'y1', 'x2', 'y2'].map(a => parseFloat(e.getAttribute(a)));
    var all = s => Array.from(document.querySelectorAll('#overlay ' + s));
    return {size: [box.width, box.height],
            turn: window.Kolvanta.scene.turn,
            names: all('.point-name').map(e => [e.getAttribute('data-point'), e.textContent,
                                                rect(e)]),
            hidden: all('.hidden-part').map(e => [ends(e),
                                                  getComputedStyle(e).strokeDasharray]),
            axes: all('.axis').map(e => [e.getAttribute('data-axis'), ends(e)]),
            axisNames: all('.axis-name').map(e => [e.getAttribute('data-axis'), rect(e)]),
            ticks: all('.axis-tick').length,
            axisNumbers: all('.axis-number').map(e => [e.getAttribute('data-axis'),
                                                       e.textContent, rect(e)]),
            crossings: all('.crossing').map(rect),
            extensions: all('.extension').map(ends),
            feet: all('.foot').map(e => [e.getAttribute('data-point'), rect(e)]),
            perpendiculars: all('.perpendicular').map(ends),
            pointers: all('.offpicture').map(e => [e.getAttribute('data-point'), rect(e),
                                                   e.textContent])};"""


def overlay(p):
    """What #overlay shows now (OVERLAY)."""
    return p.js(OVERLAY)


def scene_of_page(p):
    """The scene that the page shows now (window.Kolvanta.scene), as scene_of
    gives it: each double as the Fraction it is."""
    now = p.js("return window.Kolvanta.scene;")
    scene = {name: [Fraction(c) for c in now[name]] for name in "ABCQR"}
    scene["turn"] = tuple(now["turn"])
    return scene


def scene_of(link):
    """The scene of a link: its points as Fractions of the decimals, and its
    turns (degrees about X, then Y)."""
    parts = dict(part.split("=") for part in link.split("&"))
    scene = {name: [Fraction(c) for c in parts[name].split(",")] for name in "ABCQR"}
    scene["turn"] = (int(parts.get("x", 0)), int(parts.get("y", 0)))
    return scene


def turned(point, turn):
    """The point turned as the program turns it (about X, then Y, the
    program's pi), in floating point."""
    x, y, z = (float(c) for c in point)
    ax, ay = (angle * 3.14159265 / 180 for angle in turn)
    y, z = math.cos(ax) * y - math.sin(ax) * z, math.sin(ax) * y + math.cos(ax) * z
    x, z = math.cos(ay) * x + math.sin(ay) * z, -math.sin(ay) * x + math.cos(ay) * z
    return x, y, z


def place(point, turn, size):
    return picture_place([float(c) for c in point], turn, size)


def sub(a, b):
    return [x - y for x, y in zip(a, b)]


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross3(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def ray_hits_triangle(origin, target, corners):
    """The ray from `origin` towards `target` meets the triangle `corners`
    (turned points) strictly between the two (Moller and Trumbore)."""
    d = sub(target, origin)
    e1, e2 = sub(corners[1], corners[0]), sub(corners[2], corners[0])
    pv = cross3(d, e2)
    det = dot(e1, pv)
    if abs(det) < 1e-12:
        return False
    tv = sub(origin, corners[0])
    u = dot(tv, pv) / det
    qv = cross3(tv, e1)
    v = dot(d, qv) / det
    along = dot(e2, qv) / det
    return u >= -1e-9 and v >= -1e-9 and u + v <= 1 + 1e-9 and 1e-9 < along < 1 - 1e-7


def segment_crossings_2d(q, r, a, b):
    """Where the picture's segment q r crosses a b, as the fraction along q r."""
    den = (r[0] - q[0]) * (b[1] - a[1]) - (r[1] - q[1]) * (b[0] - a[0])
    if abs(den) < 1e-12:
        return None
    s = ((a[0] - q[0]) * (b[1] - a[1]) - (a[1] - q[1]) * (b[0] - a[0])) / den
    u = ((a[0] - q[0]) * (r[1] - q[1]) - (a[1] - q[1]) * (r[0] - q[0])) / den
    return s if 0 < s < 1 and 0 <= u <= 1 else None


def hidden_pieces(scene, size):
    """The pieces of the segment Q R that the triangle hides from the eye,
    as pairs of places in a picture of `size`: the segment's picture is
    cut where it crosses the triangle's drawn edges and where the segment
    pierces the triangle in space, and each piece is hidden where the eye's
    ray to its middle meets the triangle first."""
    turn = scene["turn"]
    tq, tr = turned(scene["Q"], turn), turned(scene["R"], turn)
    corners = [turned(scene[n], turn) for n in "ABC"]
    q, r = place(scene["Q"], turn, size), place(scene["R"], turn, size)
    drawn = [place(scene[n], turn, size) for n in "ABC"]
    if math.dist(q, r) < 0.5:
        return []

    def point_at(s):
        """The segment's point in space that the picture shows at s along it."""
        lo, hi = 0.0, 1.0
        for _ in range(60):
            mid = (lo + hi) / 2
            at = place([a + mid * (b - a) for a, b in zip(tq, tr)], (0, 0), size)
            along = dot(sub(at, q), sub(r, q)) / dot(sub(r, q), sub(r, q))
            lo, hi = (mid, hi) if along < s else (lo, mid)
        return [a + lo * (b - a) for a, b in zip(tq, tr)]

    cuts = {0.0, 1.0}
    for i in range(3):
        s = segment_crossings_2d(q, r, drawn[i], drawn[(i + 1) % 3])
        if s is not None:
            cuts.add(s)
    # The piercing: the segment meets the triangle in space.
    normal = cross3(sub(corners[1], corners[0]), sub(corners[2], corners[0]))
    sq, sr = dot(normal, sub(tq, corners[0])), dot(normal, sub(tr, corners[0]))
    if sq * sr < 0:
        lam = sq / (sq - sr)
        at = [a + lam * (b - a) for a, b in zip(tq, tr)]
        shown = picture_place(at, (0, 0), size)
        cuts.add(dot(sub(shown, q), sub(r, q)) / dot(sub(r, q), sub(r, q)))
    cuts = sorted(cuts)
    pieces = []
    for lo, hi in zip(cuts, cuts[1:]):
        if hi - lo < 1e-9:
            continue
        if ray_hits_triangle(EYE, point_at((lo + hi) / 2), corners):
            if pieces and pieces[-1][1] == lo:
                pieces[-1][1] = hi
            else:
                pieces.append([lo, hi])
    return [[[a + s * (b - a) for a, b in zip(q, r)] for s in piece] for piece in pieces]


def working_points(scene):
    """The crossing X of the line Q R with the triangle's plane (or None) and
    its fraction t along Q R, and the feet of the perpendiculars from Q and
    R, exactly; None for all where the triangle spans no plane or the
    segment lies in it."""
    a, b, c, q, r = (scene[n] for n in "ABCQR")
    n = cross3(sub(b, a), sub(c, a))
    nn = dot(n, n)
    sides = [dot(n, p) - dot(n, a) for p in (q, r)]
    if nn == 0 or sides == [0, 0]:
        return None
    feet = {name: [x - s / nn * k for x, k in zip(p, n)]
            for name, p, s in (("Q", q, sides[0]), ("R", r, sides[1]))}
    if sides[0] == sides[1]:
        return None, None, feet
    t = sides[0] / (sides[0] - sides[1])
    return [x + t * (y - x) for x, y in zip(q, r)], t, feet


def middle(rect):
    return ((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2)


def distance_to_line(point, a, b):
    d = sub(b, a)
    return abs((point[0] - a[0]) * d[1] - (point[1] - a[1]) * d[0]) / math.hypot(*d)


def inside(point, corners):
    signs = []
    for i in range(3):
        a, c = corners[i], corners[(i + 1) % 3]
        signs.append((c[0] - a[0]) * (point[1] - a[1]) - (c[1] - a[1]) * (point[0] - a[0]))
    return all(s > 0 for s in signs) or all(s < 0 for s in signs)


def check_names(shown, scene, label):
    size, turn = shown["size"], scene["turn"]
    scale = size[0] / 800
    places = {n: place(scene[n], turn, size) for n in "ABCQR"}
    names = {name: rect for name, text, rect in shown["names"] if name == text}
    h.check(len(names) == len(shown["names"]) == 5, f"{label}: the names {shown['names']}")
    drawn = [places[n] for n in "ABC"]
    centre = [sum(c[i] for c in drawn) / 3 for i in range(2)]
    for name, rect in names.items():
        at, mid = places[name], middle(rect)
        h.check(math.dist(at, mid) <= NEAR * scale,
                f"{label}: {name}'s name at {mid}, {math.dist(at, mid):.1f} px from its point "
                f"{at}")
        h.check(not (rect[0] <= at[0] <= rect[2] and rect[1] <= at[1] <= rect[3]),
                f"{label}: {name}'s name {rect} covers its point {at}")
        if name in "ABC":
            h.check(dot(sub(mid, at), sub(at, centre)) > 0 and
                    not inside(mid, drawn), f"{label}: {name}'s name at {mid} is not beyond "
                                            f"its corner {at} (the middle {centre})")
        else:
            other = places["R" if name == "Q" else "Q"]
            if math.dist(at, other) > 1:
                h.check(dot(sub(mid, at), sub(at, other)) > 0,
                        f"{label}: {name}'s name at {mid} is not beyond its end {at}")
    for one in names:
        for other in names:
            a, c = names[one], names[other]
            if one < other:
                h.check(not (a[0] < c[2] and c[0] < a[2] and a[1] < c[3] and c[1] < a[3]),
                        f"{label}: the names {one} {a} and {other} {c} overlap")


def check_hidden(shown, scene, label):
    want = hidden_pieces(scene, shown["size"])
    got = [[ends[:2], ends[2:]] for ends, dashes in shown["hidden"]]
    h.check(all(dashes not in ("none", "") for ends, dashes in shown["hidden"]),
            f"{label}: a hidden piece is not dashed: {shown['hidden']}")
    h.check(len(got) == len(want), f"{label}: {len(got)} hidden pieces {got}, the eye sees "
                                   f"{len(want)} {want}")
    for piece in want:
        h.check(any(all(min(math.dist(end, g) for g in drawn) <= 1.5 for end in piece)
                    for drawn in got),
                f"{label}: the hidden piece {piece} is not drawn within 1.5 px: {got}")


def overlay_checks(p):
    """After engine_checks.teach_checks, in any engine: the points' names and
    the segment's hidden pieces of the scene that the page shows, against
    the scene worked out here, and then turned to be seen from behind."""
    label = p.name
    for turns in (0, 65):  # 65 turns of 2 degrees to the right: seen from behind
        if turns:
            p.key("ArrowRight", count=turns)
        p.settle()
        scene = scene_of_page(p)
        shown = overlay(p)
        where = f"{label}: turned {scene['turn']}"
        check_names(shown, scene, where)
        check_hidden(shown, scene, where)
        h.check(shown["hidden"], f"{where}: no hidden piece of a pierced triangle")


def is_square(f):
    """Whether the Fraction f >= 0 is the square of a rational."""
    return (math.isqrt(f.numerator) ** 2 == f.numerator and
            math.isqrt(f.denominator) ** 2 == f.denominator)


def rounded_root(f, places):
    """The square root of the Fraction f >= 0 rounded to `places` decimals,
    half up, as an exact Fraction: from whole square roots, no floating
    point."""
    y = f * 10 ** (2 * places) * 4  # (2 sqrt(f) 10^places)^2
    twice = math.isqrt(y.numerator * y.denominator) // y.denominator  # floor(2 sqrt(..))
    return Fraction((twice + 1) // 2, 10 ** places)


def space_numbers(scene):
    """What a textbook works out after the sides, exactly, from the scene's
    Fractions: {nn: |n|^2, square: whether |n|^2 is a rational's square,
    sides, distances2: the squares of the distances, distances: the
    distances where square (else None), feet, angle: "none" (Q = R), 0, 90
    or sin^2 as a Fraction, centroid}; None where the triangle spans no
    plane."""
    a, b, c, q, r = (scene[n] for n in "ABCQR")
    n = cross3(sub(b, a), sub(c, a))
    nn = dot(n, n)
    if nn == 0:
        return None
    sides = [dot(n, p) - dot(n, a) for p in (q, r)]
    square = is_square(nn)
    root = Fraction(math.isqrt(nn.numerator), math.isqrt(nn.denominator)) if square else None
    feet = [[x - s / nn * k for x, k in zip(p, n)] for p, s in ((q, sides[0]), (r, sides[1]))]
    u = sub(r, q)
    if all(v == 0 for v in u):
        angle = "none"
    elif all(v == 0 for v in cross3(n, u)):
        angle = 90
    elif sides[0] == sides[1]:
        angle = 0
    else:
        angle = (sides[1] - sides[0]) ** 2 / (nn * dot(u, u))
    return {"nn": nn, "square": square, "sides": sides,
            "distances2": [s * s / nn for s in sides],
            "distances": [abs(s) / root for s in sides] if square else None,
            "feet": feet, "angle": angle,
            "centroid": [(x + y + z) / 3 for x, y, z in zip(a, b, c)]}


def view_miss(normal, offset, turn, view):
    """How far the turn (degrees about X, then Y) is from the view: "edge",
    the eye's distance from the plane n . X = offset times |n| (the eye at
    EYE in the turned picture); "face", |n| less the turned normal's part
    along the line of sight. The program's turn, in floating point."""
    n = turned(normal, turn)
    if view == "edge":
        return abs(EYE[2] * n[2] - float(offset))
    return math.hypot(*n) - abs(n[2])


def drawn_area(scene, turn, size):
    """The area of the triangle as drawn at `turn` in a picture of `size`,
    square CSS pixels."""
    a, b, c = (place(scene[n], turn, size) for n in "ABC")
    return abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2


def grid_misses(scene, view):
    """Each turn of the program's grid (1 to 360 degrees about each axis) by
    how far it misses the view (view_miss), and the scale of those misses
    (|n| times the eye's distance, and the offset)."""
    a, b, c = (scene[n] for n in "ABC")
    normal = cross3(sub(b, a), sub(c, a))
    offset = dot(normal, a)
    misses = {(x, y): view_miss(normal, offset, (x, y), view)
              for x in range(1, 361) for y in range(1, 361)}
    return misses, math.hypot(*[float(v) for v in normal]) * EYE[2] + abs(float(offset))


VIEW_SLACK = 1e-5  # of the misses' scale: the program turns in single precision


def check_view(p, scene, view, label):
    """The page's turn is the grid's nearest to the view, within VIEW_SLACK."""
    turn = tuple(p.js("return window.Kolvanta.scene.turn;"))
    misses, scale = grid_misses(scene, view)
    least = min(misses.values())
    h.check(turn in misses and misses[turn] <= least + VIEW_SLACK * scale,
            f"{label}: {view}-on at {turn} misses by {misses.get(turn)}, the grid's least "
            f"{least} at {min(misses, key=misses.get)}")
    return turn


def view_checks(p):
    """After overlay_checks, in any engine: each view's button turns the
    picture to the grid's nearest turn, one step that undo takes back."""
    for view in ("edge", "face"):
        scene = scene_of_page(p)
        p.click_element(f"[data-view={view}]")
        p.settle()
        check_view(p, scene, view, p.name)
        p.click_element("#undo")
        p.settle()
        back = tuple(p.js("return window.Kolvanta.scene.turn;"))
        h.check(back == scene["turn"], f"{p.name}: undo after {view}-on turned to {back}, "
                                       f"not back to {scene['turn']}")
