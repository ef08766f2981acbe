"""Where Kolvanta draws things: scene and overlay points in window pixels.

The camera sits at (0, 0, 30) in scene units and looks at the origin with a
30 degree vertical field and aspect 1; scene x is multiplied by H / W before
projection, so on screen the scene keeps its proportions: a scene point
(x, y, z) turned by the two angles to (x', y', z') lands at window pixel

    (W / 2 + x' * k, H / 2 - y' * k),  k = (H / 2) / ((30 - z') * tan 15deg)

(37.3 pixels per unit at z = 0 in the 800x600 window, 47.8 in 1024x768).
Overlay shapes (cursor and panels) lie in the plane 27 units in front of the
eye, which shows +-27 * tan 15deg = +-7.2346 overlay units across the full width
and height of the window. The click conversion maps the window onto
+-7.3 overlay units, a little wider: a person clicks where a handle is drawn,
and so do the tests, at the pixel of each handle's drawn centre (about 3
pixels nearer the window's edges than the click conversion puts it; the hit
radius, twice the drawn one, covers that). test_panels finds the drawn
centres in the picture too.
"""

import math

TAN15 = math.tan(math.radians(15))
OVERLAY_HALF = 27 * TAN15  # overlay units from the window's centre to its edge
DEGREE = 3.14159265 / 180  # the program's degree factor

# The screens the tests give each program. kolvanta's window sits on a larger
# screen, as on a person's desktop. kolvanta-fs switches the screen to its
# own 1024x768 where the screen has that mode; Xvfb cannot switch, so it is
# given that screen here, test_desktop runs it on a larger one too, and
# test_fullscreen on Xorg, whose dummy driver has several modes.
SCREENS = {"kolvanta": (1280, 1024), "kolvanta-fs": (1024, 768)}

# Default scene.
A, B, C = (0.0, 5.0, 0.0), (-5.0, -5.0, 0.0), (5.0, -5.0, 0.0)
Q, R = (5.0, -6.0, 0.0), (-5.0, -6.0, 0.0)

# Handles of the left panel and ring centres of the right panel, overlay units.
HANDLES = {"A": (-5.75, -1.5), "B": (-6.5, -3.5), "C": (-5.0, -3.5), "R": (-5.0, -4.525),
           "Q": (-6.5, -4.525)}
RING_X = (5.75, -2.4)  # the upper ring shows the turn about X (Up/Down)
RING_Y = (5.75, -4.6)  # the lower ring shows the turn about Y (Left/Right)

# Colours.
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
BLUE, CYAN = (0, 0, 255), (0, 255, 255)
RED = (255, 0, 0)
GREY, DARK = (122, 122, 122), (66, 66, 66)
TRIANGLE_COLOURS = {  # by the previous frame's result: colours at A, B, C
    "none": (BLUE, CYAN, WHITE),
    "point": ((255, 255, 0), (0, 255, 0), WHITE),
    "piece": (RED, (255, 127, 0), WHITE),
}


def turn(p, xangle=0, yangle=0):
    """A scene point as drawn: turned about X by xangle, then about Y by
    yangle (degrees, the program's degree factor)."""
    x, y, z = p
    a, b = xangle * DEGREE, yangle * DEGREE
    y, z = y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a)
    x, z = x * math.cos(b) + z * math.sin(b), -x * math.sin(b) + z * math.cos(b)
    return x, y, z


def scene_pixel(p, width, height, xangle=0, yangle=0):
    """Window pixel (float x, y) of a scene point."""
    x, y, z = turn(p, xangle, yangle)
    k = (height / 2) / ((30 - z) * TAN15)
    return width / 2 + x * k, height / 2 - y * k


def overlay_pixel(p, width, height):
    """Window pixel (float x, y) of an overlay point (x, y)."""
    return (width / 2 + p[0] * (width / 2) / OVERLAY_HALF,
            height / 2 - p[1] * (height / 2) / OVERLAY_HALF)


def drawn_centres(width, height):
    """The pixel (x, y) on which each handle's centre is drawn, by name."""
    return {name: tuple(math.floor(c) for c in overlay_pixel(p, width, height))
            for name, p in HANDLES.items()}


BUILDS = {
    # program: (window width, height, where to click the handles A, B, C, R, Q:
    # kolvanta A (82, 362), B (40, 445), C (123, 445), R (123, 487), Q (40, 487))
    "kolvanta": (800, 600, drawn_centres(800, 600)),
    "kolvanta-fs": (1024, 768, drawn_centres(1024, 768)),
}


def pixel_overlay(px, py, width, height):
    """Overlay point of a window pixel's centre: the inverse of overlay_pixel."""
    return ((px + 0.5 - width / 2) * OVERLAY_HALF / (width / 2),
            (height / 2 - py - 0.5) * OVERLAY_HALF / (height / 2))


def blend(weights, colours):
    """Colour of a point with barycentric `weights` over vertex `colours`."""
    return tuple(round(sum(w * c[i] for w, c in zip(weights, colours))) for i in range(3))


def inside(corners, weights):
    """Point with barycentric `weights` over three scene points."""
    return tuple(sum(w * c[i] for w, c in zip(weights, corners)) for i in range(3))


def is_red(rgb):
    return rgb[0] > 150 and rgb[1] < 90 and rgb[2] < 90


def marker_angle(image, ring, width, height):
    """Angle in degrees (0 right, counter-clockwise, 0 ... 360) at which the
    red marker stands on a ring of the right panel, from the centroid of its
    red pixels; None when no red pixel is there."""
    x0, y0 = overlay_pixel((ring[0] - 1.1, ring[1] + 1.1), width, height)
    x1, y1 = overlay_pixel((ring[0] + 1.1, ring[1] - 1.1), width, height)
    reds = [xy for xy, rgb in image.region(x0, y0, x1 + 1, y1 + 1) if is_red(rgb)]
    if not reds:
        return None
    cx = sum(x for x, _ in reds) / len(reds)
    cy = sum(y for _, y in reds) / len(reds)
    ox, oy = pixel_overlay(cx, cy, width, height)
    return math.degrees(math.atan2(oy - ring[1], ox - ring[0])) % 360
