# ctest-labels: browser
"""At rest the page costs nothing: a picture that stands still is drawn once.

In headless Chromium, with every WebGL call of the page counted (each
method of WebGLRenderingContext wrapped before the page's scripts run):

- after the first frames, with no input, the program goes on with its
  frames (window.Kolvanta.frame keeps rising) while WebGL gets no call at
  all, for 10 s; after them the default picture is still on the canvas
  and passes the desktop's checks;
- a key that turns the picture draws again (WebGL calls, the turned
  picture), and then the page is at rest again: no call;
- a change of the picture's size draws it again, at its new size;
- in a hidden tab (another tab opened in front of it for HIDDEN seconds)
  the program rests: at most one frame while the page is hidden, and the
  frames go on when it shows again.
"""

import time

import kolvanta_e2e as h
from kolvanta_e2e import checks as c

from kolvanta_web import chromium as b
from kolvanta_web.shown import webgl_calls, webgl_counter

W, H = b.OWN
REST = 10  # seconds the picture stands still
HIDDEN = 3  # seconds the page's tab stays behind another

# Records each change of the page's visibility: [state, frame, ms].
VISIBILITY = """
    window.visibility = [];
    document.addEventListener('visibilitychange', () => visibility.push(
        [document.visibilityState, window.Kolvanta.frame, performance.now()]));"""


def check_rest(p, seconds, label):
    """No WebGL call for `seconds` while the frames go on."""
    before, frame = webgl_calls(p), p.frame()
    time.sleep(seconds)
    after, later = webgl_calls(p), p.frame()
    print(f"{label}: {after - before} WebGL calls in {seconds} s, frames {frame} to {later}")
    h.check(later > frame + seconds * 5, f"{label}: the frames stopped ({frame} to {later})")
    h.check(after == before, f"{label}: {after - before} WebGL calls in {seconds} s at rest")


def check_hidden(p):
    """Another tab in front of the page's for HIDDEN seconds."""
    p.js(VISIBILITY)
    tab = p.driver.current_window_handle
    p.driver.switch_to.new_window("tab")
    time.sleep(HIDDEN)
    p.driver.close()
    p.driver.switch_to.window(tab)
    p.wait_frames(5)
    changes = p.js("return window.visibility;")
    print(f"hidden tab: {changes}")
    h.check([state for state, _, _ in changes] == ["hidden", "visible"],
            f"the page's visibility changed so: {changes}")
    (_, hidden, since), (_, shown, until) = changes
    h.check(until - since >= HIDDEN * 1000 * 0.9,
            f"the page was hidden for {until - since:.0f} ms only")
    h.check(shown - hidden <= 1, f"a hidden tab drew frames {hidden} to {shown} in "
                                 f"{(until - since) / 1000:.1f} s")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.cdp("Page.addScriptToEvaluateOnNewDocument", source=webgl_counter())
        p.driver.get("file://" + p.path)
        p.wait_frames(5)
        first = webgl_calls(p)
        h.check(first > 0, "the first frames made no WebGL call")
        check_rest(p, REST, "at rest")
        image = p.picture("after-rest")
        c.check_picture(image, W, H, f"after {REST} s at rest")
        c.check_start(image, W, H, f"after {REST} s at rest")

        before = webgl_calls(p)
        p.key("ArrowDown", count=45)
        p.settle()
        h.check(webgl_calls(p) > before, "the turn made no WebGL call")
        c.check_turned(p.picture("turned"), W, H, "after Down x45")
        check_rest(p, 2, "at rest after the turn")

        before = webgl_calls(p)
        p.js("document.getElementById('picture').style.maxWidth = '400px';")
        p.settle()
        h.check(webgl_calls(p) > before, "the smaller picture made no WebGL call")
        buffer = p.js("var c = document.getElementById('picture'); return [c.width, c.height];")
        h.check(buffer[0] == round(400 * b.SCALE_FACTOR), f"the drawing buffer is {buffer}")
        c.check_turned(p.picture("smaller"), W, H, "the smaller picture")
        check_rest(p, 2, "at rest in the smaller picture")
        check_hidden(p)
        b.check_console_empty(p, "at the end")


if __name__ == "__main__":
    h.run_test(main, __doc__)
