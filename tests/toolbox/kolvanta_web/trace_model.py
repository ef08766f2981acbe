"""The segment's trace in sound (trace.js, window.Kolvanta.trace) as the tests
expect it, worked out here apart from the page: the distance of each point
from the triangle's plane and its side, exactly (kolvanta_web.exact), the
pitch for that distance (one octave, E4 ten units below to E5 ten units
above, held beyond), the stereo place for where the program's view puts the
point (engine_checks.picture_place), the crossing's fraction sQ / (sQ - sR)
and its place against the triangle, and the piece shared in the plane.

    want = expected(scene, (800, 600), [p["time"] / duration for p in points])
"""

import math
from fractions import Fraction

from kolvanta_web.engine_checks import picture_place
from kolvanta_web.exact import cross, dot, exact, sub

LOW_HZ = 329.628  # E4, ten units below the plane; E5, an octave up, ten above
REACH = 10  # scene units from the plane at which the pitch is held


def pitch(distance):
    """The frequency for a point `distance` units above the plane."""
    d = max(-REACH, min(REACH, float(distance)))
    return LOW_HZ * 2 ** ((d + REACH) / (2 * REACH))


def point_at(q, r, u):
    return [a + u * (b - a) for a, b in zip(q, r)]


def expected(scene, size, fractions):
    """The trace of `scene` (points as Fractions, its turn) at each fraction
    along Q R in `fractions`: {"points": [{"distance", "frequency", "below",
    "pan"}], "crossing": (fraction, place) or None, "piece": (from, to) or
    None}; a picture of `size` CSS pixels."""
    a, b, c, q, r = (scene[n] for n in "ABCQR")
    n = cross(sub(b, a), sub(c, a))
    length = math.sqrt(dot(n, n))
    points = []
    for u in fractions:
        u = Fraction(u)
        p = point_at(q, r, u)
        side = dot(n, sub(p, a)) if length else Fraction(0)
        x = picture_place([float(v) for v in p], scene["turn"], size)[0]
        distance = float(side) / length if length else 0.0
        points.append({"distance": distance, "frequency": pitch(distance), "below": side < 0,
                       "pan": max(-1.0, min(1.0, 2 * x / size[0] - 1))})
    if not length:
        return {"points": points, "crossing": None, "piece": None}
    answer = exact(scene)
    t = answer["t"]
    crossing = (t, answer["on"][0]) if t is not None and 0 <= t <= 1 else None
    piece = answer.get("range")
    return {"points": points, "crossing": crossing, "piece": piece}
