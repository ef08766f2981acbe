# ctest-labels: browser
"""The picture is sharp at every density of device pixels, and looks and
answers as at one device pixel per CSS pixel.

One headless Chromium (1200x1000 CSS pixels), its DevTools' device emulation
giving the page 1, 2 and 3 device pixels per CSS pixel in turn, as a zoom or
another screen would (the page follows the change by itself). At each:

- the drawing buffer is the canvas's size on the page times the device
  pixels per CSS pixel (to a pixel);
- at 2 and 3, seen in device pixels (a screenshot), the edges blur over
  at most 2 device pixels: the white segment's sides and the triangle's
  lower edge, across them, and the left panel's white frame, across its
  outer side; and the white segment is one CSS pixel thick (its full-white
  core, as many device pixels as a CSS pixel holds, give or take one). (At
  1 a line one device pixel wide that falls between two pixels shows as
  two grey ones, as it always has.)
- scaled back to the program's pixels, the picture passes the desktop's
  checks of the default picture and the panels: the same size and place;
- a click on each handle selects its point.
"""

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v

from kolvanta_web import chromium as b

W, H = b.OWN
WINDOW = (1200, 1000)  # CSS pixels
RATIOS = (2, 3, 1)     # device pixels per CSS pixel, in this order
BLUR = 2               # device pixels an edge may blur over


def dark(rgb):
    return max(rgb) < 40


def white(rgb):
    return min(rgb) >= 200


def device(p, shot_ratio, x, y):
    """Device pixel (int x, y) of the program's pixel position (x, y)."""
    left, top, width, height = p.canvas_rect()
    return (int((left + x * width / W) * shot_ratio), int((top + y * height / H) * shot_ratio))


def run(shot, x, y, dx, dy, limit):
    """The colours from (x, y) on in steps (dx, dy), `limit` of them."""
    return [shot.getpixel((x + i * dx, y + i * dy)) for i in range(limit)]


def blur_into_white(colours):
    """Pixels between the last dark one and the first white one after it,
    scanning into a white line from the black beside it; None when the scan
    finds no dark pixel followed by a white one."""
    first_white = next((i for i, rgb in enumerate(colours) if white(rgb)), None)
    if first_white is None:
        return None
    last_dark = max((i for i in range(first_white) if dark(colours[i])), default=None)
    return None if last_dark is None else first_white - last_dark - 1


def check_edges(p, ratio):
    shot = p.screenshot()
    shot_ratio = shot.width / p.js("return window.innerWidth;")
    h.check(abs(shot_ratio - ratio) < 0.01, f"at {ratio}x: the screenshot is at {shot_ratio}x")
    reach = int(12 * ratio)  # device pixels a scan goes, well past one edge

    # The white segment QR, horizontal at the window's middle column: from
    # the black gap above it down into it, and from below up into it.
    sx, sy = v.scene_pixel((0.0, -6.0, 0.0), W, H)
    x, y = device(p, shot_ratio, sx, sy)
    for label, start, step in (("above", y - reach // 2, 1), ("below", y + reach // 2, -1)):
        colours = run(shot, x, start, 0, step, reach)
        blur = blur_into_white(colours)
        h.check(blur is not None and blur <= BLUR,
                f"at {ratio}x: the segment's side {label} blurs over {blur} device pixels "
                f"(colours {colours})")
    core = sum(1 for rgb in run(shot, x, y - reach // 2, 0, 1, reach) if white(rgb))
    h.check(abs(core - ratio) <= 1,
            f"at {ratio}x: the segment is {core} white device pixels thick, not about {ratio}")

    # The triangle's lower edge (its white outline) from the black gap below it.
    ex, ey = v.scene_pixel((0.0, -5.0, 0.0), W, H)
    gx, gy = device(p, shot_ratio, ex, (ey + sy) / 2)
    blur = blur_into_white(run(shot, gx, gy, 0, -1, 3 * reach))
    h.check(blur is not None and blur <= BLUR,
            f"at {ratio}x: the triangle's lower edge blurs over {blur} device pixels")

    # The left panel's white frame, from the black left of the panel.
    fx, fy = v.overlay_pixel((-7.0, -3.5), W, H)
    x, y = device(p, shot_ratio, fx, fy)
    blur = blur_into_white(run(shot, x - reach // 2, y, 1, 0, reach))
    h.check(blur is not None and blur <= BLUR,
            f"at {ratio}x: the panel's frame blurs over {blur} device pixels")
    print(f"at {ratio}x: the segment {core} device pixels thick, edges within {BLUR}")


def check_buffer(p, ratio):
    left, top, width, height = p.canvas_rect()
    buffer = p.js("var c = document.getElementById('picture'); return [c.width, c.height];")
    wanted = [round(width * ratio), round(height * ratio)]
    h.check(all(abs(a - b_) <= 1 for a, b_ in zip(buffer, wanted)),
            f"at {ratio}x: the drawing buffer is {buffer}, the canvas {width}x{height} CSS "
            f"pixels, so {wanted}")
    print(f"at {ratio}x: drawing buffer {buffer[0]}x{buffer[1]} for {width:.1f}x{height:.1f}")


def check_clicks(p, ratio):
    for name, (x, y) in v.BUILDS["kolvanta"][2].items():
        p.click(x, y)
        p.settle()
        selected = p.js("return window.Kolvanta.scene.selected;")
        h.check(selected == name, f"at {ratio}x: a click on the handle of {name} selected "
                                  f"{selected}")
    p.click(*v.BUILDS["kolvanta"][2]["A"])  # back to the start's selection
    p.move(0, 0)  # and the cursor back to its corner
    p.settle()


def main(args):
    with b.Page(args.build_dir, args.artifacts, window=WINDOW, scale=1) as p:
        p.wait_frames(3)
        for ratio in RATIOS:
            p.emulate(*WINDOW, ratio, mobile=False)
            p.settle()
            check_buffer(p, ratio)
            if ratio > 1:
                check_edges(p, ratio)
            image = p.picture(f"sharp-{ratio}x")
            c.check_picture(image, W, H, f"at {ratio}x")
            c.check_start(image, W, H, f"at {ratio}x")
            check_clicks(p, ratio)
        b.check_console_empty(p, "at the end")


if __name__ == "__main__":
    h.run_test(main, __doc__)
