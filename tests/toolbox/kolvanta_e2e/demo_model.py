"""What the demonstration must report, frame by frame: a model of its six
phases (the segment's positions as the program moves them, s = 0.005 / 3 per
frame) and the geometry's answer for each. Used by the desktop's and the
browser's tests of the demonstration.
"""

S = 0.005 / 3
PHASES = [(1, 3300), (2, 3300), (3, 3300), (4, 3300), (5, 3300), (6, 3200)]
UPDATES = sum(n for _, n in PHASES)  # 19700 frames after the one of the reset
TOLERANCE = 7.5e-6  # single-precision steps on coordinates up to 6.4, and %f


def segment_ends(q, r):
    """Mock of the demonstration's positions: for a horizontal segment at
    height y in the triangle's plane (the triangle spans x = +-(5 - y) / 2 at
    that height), the overlap, from the end nearer Q."""
    y = q[1]
    if y < -5 - 1e-9 or y > 5 + 1e-9:
        return None
    if abs(y - 5) <= 1e-9:
        return "apex"
    half = (5 - y) / 2
    ends = ((half, y, 0.0), (-half, y, 0.0))
    return ends if q[0] > r[0] else ends[::-1]


def expected_reports():
    """What the report must say after each update U = 0 ... UPDATES (U = 0
    is the reset): a list of (phase, kind, points)."""
    q, r = [5.0, -6.0, 0.0], [-5.0, -6.0, 0.0]
    out = []

    def record(phase):
        if q[2] == r[2] == 0:  # lying in the plane
            ends = segment_ends(q, r)
            if ends is None:
                out.append((phase, "none", ()))
            elif ends == "apex":
                out.append((phase, "point", ((0.0, 5.0, 0.0),)))
            else:
                out.append((phase, "piece", ends))
        else:  # upright: it meets the plane at (x, y, 0)
            x, y = q[0], q[1]
            half = (5 - y) / 2
            inside = -5 <= y <= 5 and abs(x) <= half + 1e-9
            out.append((phase, "point", ((x, y, 0.0),)) if inside else (phase, "none", ()))

    record(0)
    for phase, count in PHASES:
        for k in range(count):
            if k == 0 and phase == 3:
                q, r = [0.0, 5.0, 6.0], [0.0, 5.0, -6.0]
            if k == 0 and phase == 6:
                q, r = [-5.0, -1.0, 0.0], [5.0, -1.0, 0.0]
            axis, sign = {1: (1, 1), 2: (1, 1), 3: (1, -1), 4: (0, -1), 5: (0, 1),
                          6: (1, -1)}[phase]
            q[axis] += sign * S
            r[axis] += sign * S
            record(phase)
    return out


def close(got, want):
    return all(abs(a - b) <= TOLERANCE for p, w in zip(got, want) for a, b in zip(p, w))
