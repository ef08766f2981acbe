# ctest-labels: browser
"""The page of the browser build, opened from disk, as a person sees it on start.

build-web/kolvanta.html alone in a folder, opened from file:// in headless
Chromium (1200x1000 CSS pixels, 1.5 device pixels each):

- it is one file of at most 1 MiB, opened alone from its folder, and loads
  nothing else; it declares its character set in its first 1024 bytes and
  ships none of its sources' comments;
- the picture (canvas#picture) fits the window in the program's 4:3
  proportions, its drawing buffer in device pixels (sharp), the system
  pointer hidden over it, and it has the keyboard focus;
- the default picture passes the desktop's pixel checks of the scene, the
  panels and the drawn arrow at the top-left corner, through the canvas's
  scale;
- #report holds "Nema preseka!" with the kind "none"; #history one entry,
  from frame 1; window.Kolvanta counts frames and cannot be changed, nor
  can the program's scene through the copy that it gives, nor the trace through its own;
- the program's keys do not scroll a page taller than the window;
- "Full screen" shows the page on the whole screen (a screen of 1920x1080
  device pixels), the picture as large as fits beside the answer and the
  buttons, all of them on the screen, the picture still sharp and with the
  keyboard focus; the same button, now "Leave full screen", leaves it;
- in full screen again, the first Escape is the browser's: it leaves full
  screen and the program runs on; the second ends the program;
- where the browser cannot show a page in full screen (document's
  fullscreenEnabled false, as on an iPhone's Safari), the page opened anew
  shows no "Full screen" button, and all its other buttons;
- served from 127.0.0.1 by a server that sends the markup, waits a second
  and then sends the rest (as a slow network does), the markup holds its
  English words as it arrives, the page is not shown before its script has
  put its language's words in (the browser renders frames meanwhile), then
  shown whole, and nothing on it moves (no layout shift) up to its first
  frames;
- the browser's console holds nothing: no error, no warning, no line per frame.
"""

import functools
import http.server
import os
import threading
import time

import kolvanta_e2e as h
from kolvanta_e2e import checks as c

from kolvanta_web import chromium as b

W, H = b.OWN
LIMIT = 1024 * 1024  # bytes
SCREEN = "--screen-info={1920x1080}"  # the screen full screen fills, device pixels


def check_file(path):
    size = os.path.getsize(path)
    print(f"page: {size} bytes")
    h.check(size <= LIMIT, f"the page is {size} bytes, more than {LIMIT}")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    h.check("data:application/octet-stream;base64," in text,
            "the page does not hold the WebAssembly")
    # The sources' comments stay in the sources: the markup's, the style's
    # and the scripts' (minified) alike.
    for opening in ("<!--", "/*"):
        h.check(opening not in text, f"the page ships a comment: {opening!r} at "
                                     f"{text[text.find(opening):][:60]!r}")
    # Browsers look for the character set in the first 1024 bytes only.
    with open(path, "rb") as f:
        start = f.read(1024).lower()
    h.check(b'<meta charset="utf-8">' in start,
            "the page does not declare its character set in its first 1024 bytes")


def check_canvas(p):
    state = p.js("""
        var c = document.getElementById('picture');
        var r = c.getBoundingClientRect();
        return {tag: c.tagName, width: c.width, height: c.height, css: [r.left, r.top, r.width,
                r.height], window: [innerWidth, innerHeight], ratio: devicePixelRatio,
                cursor: getComputedStyle(c).cursor, focused: document.activeElement === c,
                resources: performance.getEntriesByType('resource').map(e => e.name)};""")
    print(f"canvas: {state['css'][2]:.1f}x{state['css'][3]:.1f} CSS pixels, drawing buffer "
          f"{state['width']}x{state['height']}")
    h.check(state["resources"] == [], f"the page loaded other files: {state['resources']}")
    left, top, width, height = state["css"]
    h.check(abs(width / height - W / H) < 0.005,
            f"the picture is {width:.1f}x{height:.1f} CSS pixels, not in 4:3")
    h.check(left >= 0 and left + width <= state["window"][0] + 0.5
            and top + height <= state["window"][1] + 0.5,
            f"the picture at {state['css']} does not fit the window {state['window']}")
    h.check(width >= 0.55 * state["window"][0],
            f"the picture is only {width:.0f} CSS pixels wide in a window of "
            f"{state['window'][0]}")
    for buffer, css in ((state["width"], width), (state["height"], height)):
        h.check(abs(buffer - css * state["ratio"]) <= 1,
                f"drawing buffer {state['width']}x{state['height']} for {width:.1f}x{height:.1f} "
                f"CSS pixels at {state['ratio']} device pixels each: not sharp")
    h.check(state["cursor"] == "none", f"the system pointer over the picture: {state['cursor']}")
    h.check(state["focused"], "the picture does not have the keyboard focus at the start")


def check_api(p):
    result = p.js("""
        'use strict';
        var k = window.Kolvanta, threw = [];
        for (const name of ['frame', 'message', 'ended', 'scene', 'why', 'practice', 'trace']) {
            try { k[name] = 12345; } catch (e) { threw.push(name); }
        }
        try { window.Kolvanta = null; } catch (e) { threw.push('Kolvanta'); }
        k.scene.A[0] = 12345;
        k.why.sides[0] = 12345;
        k.practice.right = 12345;
        k.trace.points[0].time = 12345;
        return {threw: threw, same: window.Kolvanta === k, frame: k.frame,
                keys: Object.keys(k).sort(), a: k.scene.A, sides: k.why.sides,
                right: k.practice.right, time: k.trace.points[0].time};""")
    h.check(result["threw"] == ["frame", "message", "ended", "scene", "why", "practice",
                                "trace", "Kolvanta"]
            and result["same"] and result["frame"] != 12345 and result["a"] == [0, 5, 0]
            and result["sides"] == [0, 0] and result["right"] == 0 and result["time"] == 0,
            f"window.Kolvanta could be changed: {result}")
    h.check(result["keys"] == ["ended", "frame", "message", "practice", "scene", "sheet", "task",
                               "trace", "why"],
            f"window.Kolvanta has {result['keys']}")
    first = p.frame()
    later = p.wait_frames(10)
    h.check(later >= first + 10, f"frame went from {first} to {later}")


def check_report(p):
    state = p.state()
    h.check(state["message"] == "Nema preseka!" and not state["ended"],
            f"at the start window.Kolvanta says {state}")
    report = p.js("var r = document.getElementById('report'); "
                  "return [r.textContent, r.dataset.kind];")
    h.check(report == ["Nema preseka!", "none"], f"#report holds {report}")
    history = p.history()
    h.check(history == [(1, "none", "Nema preseka!")], f"#history holds {history}")


def check_no_scrolling(p):
    """A page longer than the window: the program's keys leave it where it is."""
    p.js("document.body.style.paddingBottom = '3000px'; window.scrollTo(0, 0);")
    for key in ("ArrowDown", "ArrowUp", "ArrowRight", "ArrowLeft", "s", "w"):
        p.key(key, count=3)
    p.settle()
    scrolled = p.js("return [window.scrollX, window.scrollY];")
    p.js("document.body.style.paddingBottom = '';")
    h.check(scrolled == [0, 0], f"the keys scrolled the page to {scrolled}")


def check_full_screen(p):
    """"Full screen" shows the whole page, buttons and all, on the screen;
    its button then leaves full screen again."""
    button = p.driver.find_element("id", "fullscreen")
    button.click()
    p.wait_frames(3)
    state = p.js("""
        var c = document.getElementById('picture'), r = c.getBoundingClientRect();
        var s = document.getElementById('stage').getBoundingClientRect();
        var outside = Array.from(document.querySelectorAll('#controls button, #report'))
            .filter(e => { var b = e.getBoundingClientRect();
                           return b.left < 0 || b.top < 0 || b.right > innerWidth
                                  || b.bottom > innerHeight; })
            .map(e => e.getAttribute('data-key') || e.getAttribute('data-point') || e.id);
        return {element: document.fullscreenElement && document.fullscreenElement.id,
                css: [r.left, r.top, r.width, r.height], stage: [s.width, s.height],
                window: [innerWidth, innerHeight], buffer: [c.width, c.height],
                ratio: devicePixelRatio, focused: document.activeElement === c,
                outside: outside, button: document.getElementById('fullscreen').textContent};""")
    print(f"full screen: {state}")
    h.check(state["element"] == "app", f"full screen shows {state['element']}, not the page")
    left, top, width, height = state["css"]
    screen_width, screen_height = state["window"]
    h.check(abs(width / height - W / H) < 0.005, f"full screen: the picture is {width}x{height}")
    h.check(abs(width - state["stage"][0]) <= 1 or abs(height - state["stage"][1]) <= 1,
            f"full screen: the picture {width}x{height} does not fill its place {state['stage']}")
    h.check(left >= 0 and top >= 0 and left + width <= screen_width
            and top + height <= screen_height,
            f"full screen: the picture at {state['css']} is not on the screen {state['window']}")
    h.check(not state["outside"], f"full screen: off the screen: {state['outside']}")
    h.check(all(abs(buffer - css * state["ratio"]) <= 1
                for buffer, css in zip(state["buffer"], (width, height))),
            f"full screen: drawing buffer {state['buffer']} for {width}x{height} CSS pixels")
    h.check(state["focused"], "full screen: the picture does not have the keyboard focus")
    h.check(state["button"] == "Leave full screen", f"full screen: the button says "
                                                    f"{state['button']!r}")
    # The whole picture at its new size: the triangle's colours, the panels
    # and the arrow. (Its one-pixel outline, which check_picture looks for,
    # lies on the triangle's own edge and shows only at some sizes.)
    image = p.picture("full-screen")
    c.check_colours(image, W, H, "none", "full screen")
    c.check_start(image, W, H, "full screen")
    button.click()
    p.wait_frames(3)
    h.check(p.js("return document.fullscreenElement;") is None, "full screen did not end")
    h.check(button.text == "Full screen", f"after full screen the button says {button.text!r}")


def check_escape_in_full_screen(p):
    h.check(not p.state()["ended"], "leaving full screen by its button ended the program")
    p.driver.find_element("id", "fullscreen").click()
    p.wait_frames(3)
    h.check(p.js("return document.fullscreenElement;") is not None, "no full screen again")
    sent = p.frame()
    p.key("Escape")
    frame = p.wait_for(lambda s: s["ended"] or s["frame"] >= sent + 5, 30,
                       "five frames after the first Escape, or the end")["frame"]
    state = p.js("return [document.fullscreenElement, window.Kolvanta.ended];")
    h.check(state == [None, False], f"after the first Escape in full screen, the full-screen "
                                    f"element and the program's end are {state}")
    p.key("Escape")
    ended = p.wait_for(lambda s: s["ended"], 30, "the end after the second Escape")
    print(f"Escape in full screen: left it at frame {frame}, the program ended at frame "
          f"{ended['frame']}")


# Makes the browser one that cannot show a page in full screen.
NO_FULL_SCREEN = """
    for (const name of ['fullscreenEnabled', 'webkitFullscreenEnabled'])
        Object.defineProperty(Document.prototype, name, {get: () => false, configurable: true});"""


def check_no_full_screen(p):
    p.cdp("Page.addScriptToEvaluateOnNewDocument", source=NO_FULL_SCREEN)
    p.driver.get("about:blank")
    p.driver.get("file://" + p.path)
    p.wait_frames(3)
    shown = p.js("""
        return [document.fullscreenEnabled, Array.from(document.querySelectorAll('button'))
            .filter(e => e.getClientRects().length > 0).map(e => e.id || e.textContent.trim()
                                                            || e.dataset.key)];""")
    print(f"without full screen: {shown}")
    h.check(shown[0] is False, "the browser still offers full screen")
    h.check("fullscreen" not in shown[1] and "copy-link" in shown[1]
            and "Demo" in shown[1], f"without full screen, the page shows {shown[1]}")


# Records, from the document's start, each layout shift and each animation
# frame before the page's words are in (the language list still empty):
# whether the page was shown in it.
OPENING = """
    window.opening = {shifts: [], frames: 0, shown: 0, wordless: 0};
    new PerformanceObserver(function(list) {
        list.getEntries().forEach(e => window.opening.shifts.push(e.value));
    }).observe({type: 'layout-shift', buffered: true});
    requestAnimationFrame(function frame() {
        if ('Kolvanta' in window)  // the page's script has run: its language's words are in
            return;
        if (document.body) {
            window.opening.frames++;
            if (getComputedStyle(document.body).visibility !== 'hidden')
                window.opening.shown++;
            if (Array.from(document.querySelectorAll('[data-text], #language option'))
                     .some(e => !e.textContent))
                window.opening.wordless++;
        }
        requestAnimationFrame(frame);
    });"""


class SlowPage(http.server.BaseHTTPRequestHandler):
    """Sends the page in two pieces, its markup and the rest, a second apart."""

    def __init__(self, page, *args, **kwargs):
        self.page = page
        super().__init__(*args, **kwargs)

    def do_GET(self):
        with open(self.page, "rb") as f:
            body = f.read()
        cut = body.index(b"</main>")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body[:cut])
        self.wfile.flush()
        time.sleep(1)
        self.wfile.write(body[cut:])

    def log_message(self, *args):
        pass


def check_opening(p):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(SlowPage, p.path))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    recorder = p.cdp("Page.addScriptToEvaluateOnNewDocument", source=OPENING)["identifier"]
    try:
        p.driver.get(f"http://127.0.0.1:{server.server_address[1]}/kolvanta.html")
        p.wait_frames(5)
        opening = p.js("return window.opening;")
    finally:
        p.cdp("Page.removeScriptToEvaluateOnNewDocument", identifier=recorder)
        server.shutdown()
        server.server_close()
    print(f"opened slowly: {opening}")
    h.check(opening["frames"] > 0, "the browser rendered no frame while the page arrived")
    h.check(opening["wordless"] == 0, f"the markup lacked words in {opening['wordless']} of "
                                      f"{opening['frames']} frames while it arrived")
    h.check(opening["shown"] == 0, f"the page was shown before its script had put its "
                                   f"language's words in, in {opening['shown']} of "
                                   f"{opening['frames']} frames")
    h.check(p.js("return getComputedStyle(document.body).visibility;") == "visible",
            "the page is not shown once it has started")
    h.check(sum(opening["shifts"]) == 0, f"the page moved while it opened: layout shifts "
                                         f"{opening['shifts']}")


def main(args):
    with b.Page(args.build_dir, args.artifacts, extra=[SCREEN]) as p:
        check_file(p.path)
        opened = p.js("return location.href;")
        h.check(opened == "file://" + p.path, f"the page opened is {opened}, not the copy "
                                               f"alone in its folder, {p.path}")
        p.wait_frames(5)
        check_canvas(p)
        image = p.picture("default")
        c.check_picture(image, W, H, "the default picture")
        c.check_start(image, W, H, "the default picture")
        check_report(p)
        check_api(p)
        check_no_scrolling(p)
        check_full_screen(p)
        check_escape_in_full_screen(p)
        check_opening(p)
        check_no_full_screen(p)
        b.check_console_empty(p, "after the start")


if __name__ == "__main__":
    h.run_test(main, __doc__)
