"""The one interface of a driven page, whatever the browser.

Shown is what every page of the toolbox gives the tests: the program's
state (window.Kolvanta), waiting for its frames, the program's pixels on
the screen and its picture, clicks at the program's pixels and on the
page's elements, and key presses. Each browser's page (chromium.Page,
engines.FirefoxPage, engines.WebKitPage) adds what it drives itself:

    js(body)            runs `body` (a function body: `return` gives its value)
    screenshot()        the viewport, device pixels, a PIL image
    key(name, count)    presses and releases a key: "ArrowDown", "Escape", "w"...
    mouse_click(x, y)   a left click at viewport CSS position (x, y)
    console()           what reached the console since the start (empty: nothing)

and its `name` and `artifacts` folder. So the same checks
(engine_checks.main_checks) run in all three engines.
"""

import os
import time

import PIL.Image

import kolvanta_e2e as h

OWN = (800, 600)  # the program's pixels


class Shown:
    """What every driven page shares (see the module's description)."""

    def state(self):
        """window.Kolvanta as a dict: frame, message, ended."""
        return self.js("var k = window.Kolvanta; "
                       "return k ? {frame: k.frame, message: k.message, ended: k.ended} : null;")

    def reloaded(self):
        """The page has loaded anew in the same tab (a link followed there):
        what the driver keeps in the page is set up again. Nothing here; an
        engine whose console a script in the page catches puts it back."""

    def frame(self):
        state = self.state()
        return state["frame"] if state else 0

    def wait_frames(self, count, timeout=60):
        """Waits until `count` more frames are drawn; returns the frame then."""
        target = self.frame() + count
        return self.wait_for(lambda s: s["frame"] >= target, timeout,
                             f"{count} frames")["frame"]

    def wait_for(self, condition, timeout, what):
        """Waits until condition(state) holds; returns that state."""
        deadline = time.monotonic() + timeout
        while True:
            state = self.state()
            if state and condition(state):
                return state
            if time.monotonic() > deadline:
                raise h.TestFailure(f"timed out waiting for {what}; state {state}")
            time.sleep(0.05)

    def settle(self, frames=4):
        """A few frames after the input sent so far; returns the message then."""
        self.wait_frames(frames)
        return self.state()["message"]

    def canvas_rect(self):
        """The canvas's place in the viewport, CSS pixels: x, y, width, height."""
        return self.js("var r = document.getElementById('picture').getBoundingClientRect(); "
                       "return [r.left, r.top, r.width, r.height];")

    def at(self, x, y):
        """Viewport CSS position of the middle of the program's pixel (x, y)."""
        left, top, width, height = self.canvas_rect()
        return left + (x + 0.5) * width / OWN[0], top + (y + 0.5) * height / OWN[1]

    # --- Pictures ----------------------------------------------------------------

    def picture(self, name=None, own=OWN, overlay=False):
        """The canvas as shown, scaled back to the program's pixels (each
        pixel the average of the device pixels it covers) as a harness Image;
        with `name`, also kept as artifacts/name.png. The points' names and
        the rest of #overlay are left out of the shot, so that it is the
        program's picture, unless `overlay`."""
        if not overlay:
            self.js("var o = document.getElementById('overlay'); "
                    "if (o) o.style.visibility = 'hidden';")
        try:
            shot = self.screenshot()
        finally:
            if not overlay:
                self.js("var o = document.getElementById('overlay'); "
                        "if (o) o.style.visibility = '';")
        ratio = shot.width / self.js("return window.innerWidth;")
        left, top, width, height = self.canvas_rect()
        box = (left * ratio, top * ratio, (left + width) * ratio, (top + height) * ratio)
        image = h.Image(shot.resize(own, PIL.Image.BOX, box=box))
        if name:
            image.save_png(os.path.join(self.artifacts, name + ".png"))
        return image

    # --- Input -------------------------------------------------------------------

    def click(self, x, y):
        """A left click at the program's pixel (x, y)."""
        self.mouse_click(*self.at(x, y))

    def click_element(self, selector):
        """A left click on the middle of the element at `selector`, once it
        stands still: a scroll that an engine finishes later (WebKit brings
        a focused field into view after the script that focused it) would
        otherwise move another element under the click. Where the middle is
        out of sight (scrolled away in its panel), the element is brought into
        view first, as a person would scroll to it."""
        where = ("var r = document.querySelector('" + selector + "')"
                 ".getBoundingClientRect(); return [r.left + r.width / 2, "
                 "r.top + r.height / 2];")
        seen = ("var e = document.querySelector('" + selector + "'), "
                "r = e.getBoundingClientRect(), "
                "at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2); "
                "if (at && e.contains(at)) return true; "
                "e.scrollIntoView({block: 'nearest'}); return false;")
        for _ in range(2):
            place = self.js(where)
            for _ in range(100):
                time.sleep(0.05)
                now = self.js(where)
                if now == place:
                    break
                place = now
            else:
                h.check(False, f"{selector} did not stand still to be clicked: last at {place}")
            if self.js(seen):
                break
        self.mouse_click(*place)


def check_console_empty(page, label):
    """No error, no warning, no line per frame: the console holds nothing."""
    lines = page.console()
    h.check(not lines, f"{label}: the browser's console holds {len(lines)} lines, the first: "
                       f"{lines[0]['level']} {lines[0]['message']}" if lines else "")


def differing_pixels(one, other, tolerance=8):
    """How many of the program's pixels differ between two pictures (harness
    Images of OWN's size) by more than `tolerance` in a colour component."""
    return sum(1 for (_, a), (_, c) in zip(one.region(0, 0, *OWN), other.region(0, 0, *OWN))
               if max(abs(x - y) for x, y in zip(a, c)) > tolerance)


def message_frame(message):
    """The message as a harness Frame (kind, points, text), parsed as the
    desktop's console report is: the page's lines are joined by newlines, the
    console ends the last one too."""
    frames = h.parse_report(message + "\n")
    h.check(len(frames) == 1, f"#report should hold one message, holds {message!r}")
    return frames[0]


def webgl_counter(timed=False):
    """A script that counts every WebGL call of the page in window.webglCalls
    and, `timed`, adds up their time in window.webglTime (milliseconds): for
    a page's new documents (Page.addScriptToEvaluateOnNewDocument)."""
    call = """
            window.webglCalls++;
            var start = performance.now();
            try { return f.apply(this, arguments); } finally {
                window.webglTime += performance.now() - start;
            }""" if timed else """
            window.webglCalls++;
            return f.apply(this, arguments);"""
    return """
    window.webglCalls = 0;
    window.webglTime = 0;
    var gl = WebGLRenderingContext.prototype;
    Object.getOwnPropertyNames(gl).forEach(function(name) {
        var d = Object.getOwnPropertyDescriptor(gl, name);
        if (typeof d.value !== 'function' || name === 'constructor') return;
        var f = d.value;
        gl[name] = function() {""" + call + """
        };
    });"""


def webgl_calls(page):
    """The WebGL calls that webgl_counter() has counted so far."""
    return page.js("return window.webglCalls;")
