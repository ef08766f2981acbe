"""The meeting of the segment QR and the triangle ABC worked out exactly,
apart from the program: Python's fractions on the scene's own numbers.

    answer = exact(scene)   # {"kind", "points", "sides", "t", "on", ...}
"""

from fractions import Fraction

import kolvanta_e2e as h


def sub(a, b):
    return [x - y for x, y in zip(a, b)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def along(p, q, t):
    return [x + t * (y - x) for x, y in zip(p, q)]


def exact(scene):
    """The meeting of the segment QR and the triangle ABC, exactly, with the
    facts that name the case: {"kind", "points", "sides", "t", "on"}; sides
    are n.(Q - A) and n.(R - A), t the line's crossing of the plane (None
    where it has none or lies in it), `on` where the points lie (a vertex,
    an edge, inside); for a segment in the plane that meets the triangle,
    "range", the fractions along Q R where the shared part begins and ends."""
    a, b, c, q, r = ([Fraction(x) for x in scene[n]] for n in "ABCQR")
    n = cross(sub(b, a), sub(c, a))
    h.check(any(n), "the triangle is degenerate")
    sides = (dot(n, sub(q, a)), dot(n, sub(r, a)))
    corners = [a, b, c]

    def edge_sign(i, p):
        """n.((next - this) x (p - this)) for the edge from corner i: 0 on its
        line, positive on the triangle's side."""
        this, nxt = corners[i], corners[(i + 1) % 3]
        return dot(n, cross(sub(nxt, this), sub(p, this)))

    def where(p):
        signs = [edge_sign(i, p) for i in range(3)]
        if any(s < 0 for s in signs):
            return "outside"
        zeros = signs.count(0)
        return {0: "inside", 1: "edge", 2: "vertex"}[zeros]

    if sides[0] == 0 and sides[1] == 0:
        # In the plane: clip Q + t (R - Q), t in [0, 1], by each edge's side.
        low, high = Fraction(0), Fraction(1)
        for i in range(3):
            f0, f1 = edge_sign(i, q), edge_sign(i, r)
            if f0 == f1:
                if f0 < 0:
                    low, high = Fraction(1), Fraction(0)
                continue
            t = f0 / (f0 - f1)
            if f1 > f0:
                low = max(low, t)
            else:
                high = min(high, t)
        if low > high:
            return {"kind": "none", "points": [], "sides": sides, "t": None, "on": []}
        ends = [along(q, r, low), along(q, r, high)]
        kind = "point" if low == high else "piece"
        points = ends[:1] if kind == "point" else ends
        return {"kind": kind, "points": points, "sides": sides, "t": None,
                "on": [where(p) for p in points], "range": (low, high)}
    if sides[0] == sides[1]:
        return {"kind": "none", "points": [], "sides": sides, "t": None, "on": []}
    t = sides[0] / (sides[0] - sides[1])
    crossing = along(q, r, t)
    place = where(crossing)
    meets = 0 <= t <= 1 and place != "outside"
    return {"kind": "point" if meets else "none", "points": [crossing] if meets else [],
            "sides": sides, "t": t, "on": [place]}
