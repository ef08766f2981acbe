"""Held keys in kolvanta: the X server's key repeat arrives as further presses.

Xvfb repeats a key held down through XTEST (xdotool keydown) as a keyboard
does; the test sets the repeat explicitly (on, 300 ms delay, 40 ms interval,
as `xset r rate 300 25` would) so that it does not depend on the server's
defaults.

- Holding Right turns the picture about Y by 2 degrees per repeat: after the
  key is released the lower marker stands many steps round its ring, the
  upper one has not moved, and the triangle is drawn turned by that angle.
- Holding B switches the demonstration on and off at every repeat. The first
  press resets the scene (a touch at C turns into "Nema preseka!"); had it
  stayed on, the segment would reach the triangle after 600 frames, and a
  switch-on that did not restart from the reset would get there after 600
  frames switched on in all. Over 1500 frames of holding it must never
  reach it.
"""


import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v

W, H, CLICKS = v.BUILDS["kolvanta"]


def main(args):
    path = h.program_path(args.build_dir, "kolvanta")
    with h.Session(path, W, H, args.artifacts) as s:
        on, delay, interval = h.keyboard_repeat(s.server)
        print(f"X server key repeat: {'on' if on else 'off'}, delay {delay} ms, "
              f"interval {interval} ms")
        h.set_keyboard_repeat(s.server, on=True, delay_ms=300, interval_ms=40)
        h.check(h.keyboard_repeat(s.server) == (True, 300, 40), "key repeat not set")

        # Right held for 1.2 s: one press and about 22 repeats.
        s.input.hold("Right", 1.2)
        s.program.settle()
        image = s.screenshot("right-held")
        lower = v.marker_angle(image, v.RING_Y, W, H)
        upper = v.marker_angle(image, v.RING_X, W, H)
        print(f"after holding Right: lower marker at {lower:.1f}, upper at {upper:.1f} degrees")
        h.check(min(upper, 360 - upper) <= 4, f"Right moved the upper marker to {upper:.1f}")
        h.check(12 <= lower <= 180,
                f"holding Right for 1.2 s should turn the picture by many 2-degree steps "
                f"(about 46 degrees), the lower marker stands at {lower:.1f} degrees")
        steps = round(lower / 2)
        h.check(abs(lower - 2 * steps) <= 1.5,
                f"the lower marker at {lower:.1f} degrees is not on a 2-degree step")
        c.check_turned_about_y(image, W, H, 2 * steps)

        # Q onto the corner C (the report does not depend on the turn).
        s.pointer.click(*CLICKS["Q"])
        s.input.key("w", count=10)
        touch = s.program.settle(8)
        h.check(touch.text == "Presek je tacka:\n(5.000000, -5.000000, 0.000000)\n",
                f"Q moved onto C should touch there, the report says {touch.text!r}")

        s.input.key_down("b")
        try:
            s.program.wait_for_frame(lambda f: f.kind == "none", timeout=30,
                                     what="the reset of the demonstration after B")
            first = s.program.wait_frames(1)
            s.program.wait_frames(1500, timeout=600)
            held = s.program.frames[first:]
        finally:
            s.input.key_up("b")
        reached = [i for i, f in enumerate(held) if f.kind != "none"]
        h.check(not reached,
                f"while B was held the segment reached the triangle after "
                f"{reached[0] if reached else 0} frames "
                f"({held[reached[0]].text if reached else ''!r}): the demonstration was "
                f"not switched off and restarted by the key repeat")
        s.screenshot("b-held")

        s.end("Escape", "kolvanta")


if __name__ == "__main__":
    h.run_test(main, __doc__)
