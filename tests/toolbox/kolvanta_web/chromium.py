"""Harness for the browser build: the page in headless Chromium.

A test opens build-web/kolvanta.html from disk (file://), copied alone into
a folder of its own, in Debian's Chromium, headless, driven by Debian's
chromium-driver through python3-selenium. WebGL runs on SwiftShader, the
CPU renderer. The window is 1200x1000 CSS pixels at 1.5 device pixels per CSS
pixel, so the picture is shown scaled and drawn in device pixels, as on a
high-density screen.

    with Page(build_dir, artifacts) as p:
        p.wait_frames(5)                      # frames drawn by the program
        p.open_scene("Q=2,1,4&p=Q&s=1")       # the page anew, opened by a scene link
        p.state()                             # window.Kolvanta: frame, message, ended
        p.key("ArrowDown", count=45)          # key presses, as the keyboard sends them
        p.hold("ArrowRight", repeats=20)      # a held key: a press, repeats, a release
        p.click(44, 486)                      # a click at a pixel of the program
        p.emulate(390, 844, 3, mobile=True)   # a phone's screen, with touch
        p.tap("[data-key=KeyW]")              # a finger's tap on an element
        image = p.picture("name")             # the picture in the program's pixels
        p.history()                           # [(frame, kind, text)] of #history
        p.console()                           # the browser console's lines

Input goes through the DevTools protocol's Input domain, as the browser's
own keyboard and mouse events; picture() reads the page's screenshot and
scales the canvas's part back to the program's 800x600 pixels (an average
over each pixel's area), so the desktop's pixel checks apply as they are.
The check helpers, the command line and the failure type are those of
kolvanta_e2e.
"""

import io
import os
import shutil
import tempfile

import PIL.Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput

import kolvanta_e2e as h

from kolvanta_web.shown import OWN, Shown, check_console_empty, message_frame

# The page, and the interface's helpers that the Chromium tests use with it.
__all__ = ["KEYS", "OWN", "Page", "SCALE_FACTOR", "WINDOW", "check_console_empty",
           "chromium_options", "do_step", "message_frame"]

WINDOW = (1200, 1000)  # CSS pixels
SCALE_FACTOR = 1.5  # device pixels per CSS pixel

# DevTools key descriptions: key, code, Windows virtual key code, text.
KEYS = {
    "ArrowUp": ("ArrowUp", "ArrowUp", 38, ""),
    "ArrowDown": ("ArrowDown", "ArrowDown", 40, ""),
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, ""),
    "ArrowRight": ("ArrowRight", "ArrowRight", 39, ""),
    "Escape": ("Escape", "Escape", 27, ""),
    "Enter": ("Enter", "Enter", 13, "\r"),
}
for _letter in "abcdefghijklmnopqrstuvwxyz":
    KEYS[_letter] = (_letter, "Key" + _letter.upper(), ord(_letter.upper()), _letter)
# What a number is typed with, and the keys that leave or clear a field.
for _digit in "0123456789":
    KEYS[_digit] = (_digit, "Digit" + _digit, ord(_digit), _digit)
KEYS.update({".": (".", "Period", 190, "."), "-": ("-", "Minus", 189, "-"),
             ",": (",", "Comma", 188, ","), "Tab": ("Tab", "Tab", 9, ""),
             "Backspace": ("Backspace", "Backspace", 8, ""), "Home": ("Home", "Home", 36, ""),
             "End": ("End", "End", 35, "")})


def chromium_options(user_data_dir, window, scale, unpaced, extra=(), network=False):
    """Headless Chromium as root, WebGL on SwiftShader, nothing from the net,
    English as the first language (an --accept-lang in `extra` gives another);
    a window of `window` CSS pixels at `scale` device pixels each; with
    `unpaced`, animation frames follow each other as fast as they are drawn
    rather than at the display's 60 a second; `extra` arguments after the
    others; with `network`, DevTools' network events go to the driver's
    performance log."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--no-sandbox", "--use-angle=swiftshader",
                     "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-dev-shm-usage",
                     "--disable-features=Translate,MediaRouter,OptimizationHints",
                     "--accept-lang=en-US,en",  # the first language, unless `extra` says
                     f"--user-data-dir={user_data_dir}",
                     f"--window-size={window[0]},{window[1]}",
                     f"--force-device-scale-factor={scale}"]:
        options.add_argument(argument)
    if unpaced:
        options.add_argument("--disable-frame-rate-limit")
        options.add_argument("--disable-gpu-vsync")
    for argument in extra:
        options.add_argument(argument)
    logs = {"browser": "ALL"}
    if network:
        logs["performance"] = "ALL"
        options.add_experimental_option("perfLoggingPrefs",
                                        {"enableNetwork": True, "enablePage": False})
    options.set_capability("goog:loggingPrefs", logs)
    return options


class Page(Shown):
    """The page in a headless Chromium of its own, with the window and scale
    of the tests unless told otherwise; `page` names another page file (the
    bench's clearing page); `extra` and `network` as in chromium_options.
    Its logs are kept in the artifacts as console.txt and chromedriver.log,
    those of the second page of a script as console-2.txt and
    chromedriver-2.log, and so on: one each per page."""

    name = "chromium"
    opened = 0  # pages opened by this process so far

    def __init__(self, build_dir, artifacts, page=None, window=WINDOW, scale=SCALE_FACTOR,
                 unpaced=False, extra=(), network=False):
        self.source = page or os.path.join(build_dir, "kolvanta.html")
        self.options = (window, scale, unpaced, extra, network)
        self.artifacts = artifacts
        self.folder = None
        self.driver = None
        self.logs = []

    def __enter__(self):
        h.check(os.path.isfile(self.source), f"no page at {self.source}")
        self.folder = tempfile.mkdtemp(prefix="kolvanta-web-")
        site = os.path.join(self.folder, "site")
        os.mkdir(site)
        self.path = os.path.join(site, os.path.basename(self.source))
        shutil.copyfile(self.source, self.path)
        profile = os.path.join(self.folder, "profile")
        os.mkdir(profile)
        Page.opened += 1
        self.suffix = "" if Page.opened == 1 else f"-{Page.opened}"
        service = Service("/usr/bin/chromedriver",
                          log_path=os.path.join(self.artifacts, f"chromedriver{self.suffix}.log"))
        self.driver = webdriver.Chrome(service=service,
                                       options=chromium_options(profile, *self.options))
        self.driver.set_script_timeout(120)
        self.driver.get("file://" + self.path)
        return self

    def __exit__(self, *exc):
        try:
            if self.driver is not None:
                self.console()  # keeps the log for the artifacts
                with open(os.path.join(self.artifacts, f"console{self.suffix}.txt"), "w") as f:
                    f.writelines(f"{e['level']} {e['message']}\n" for e in self.logs)
                self.driver.quit()
        finally:
            if self.folder:
                shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def open_scene(self, fragment, frames=5):
        """The page opened anew with `fragment` as its link's (a scene link's
        parts, "" for none), as a new tab opens it, and `frames` frames drawn."""
        self.driver.get("about:blank")
        self.driver.get("file://" + self.path + ("#" + fragment if fragment else ""))
        self.wait_frames(frames)

    # --- The program's state ---------------------------------------------------

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def history(self):
        """#history's entries as (frame, kind, text), oldest first."""
        return [tuple(e) for e in self.js(
            "return Array.from(document.querySelectorAll('#history > li'), "
            "e => [Number(e.dataset.frame), e.dataset.kind, e.textContent]);")]

    def console(self):
        """Everything in the browser's console since the start, any level."""
        self.logs += self.driver.get_log("browser")
        return self.logs

    # --- Input -------------------------------------------------------------------

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def key_event(self, name, kind, repeat=False, modifiers=0):
        """One key event; `modifiers` as DevTools counts them: Alt 1, Ctrl 2,
        Meta (Cmd) 4, Shift 8, added (a key with Alt, Ctrl or Meta types no
        text)."""
        key, code, vk, text = KEYS[name]
        params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": vk,
                  "nativeVirtualKeyCode": vk, "autoRepeat": repeat, "modifiers": modifiers}
        if text and kind == "keyDown" and not modifiers & 7:
            params["text"] = text
        if kind == "keyDown" and "text" not in params:
            params["type"] = "rawKeyDown"
        self.cdp("Input.dispatchKeyEvent", **params)

    def key(self, name, count=1, modifiers=0):
        """Presses and releases a key `count` times, with `modifiers` held
        (key_event)."""
        for _ in range(count):
            self.key_event(name, "keyDown", modifiers=modifiers)
            self.key_event(name, "keyUp", modifiers=modifiers)

    def fill(self, selector, text):
        """The field at `selector` focused, its text selected and `text`
        typed over it key by key (Input.insertText for what no key of KEYS
        types); an empty `text` deletes it with Backspace."""
        self.js(f"var f = document.querySelector('{selector}'); f.focus(); f.select();")
        if not text:
            self.key("Backspace")
        for ch in text:
            if ch in KEYS:
                self.key(ch)
            else:
                self.cdp("Input.insertText", text=ch)

    def hold(self, name, repeats):
        """A key held down: its press, `repeats` repeats, then its release."""
        self.key_event(name, "keyDown")
        for _ in range(repeats):
            self.key_event(name, "keyDown", repeat=True)
        self.key_event(name, "keyUp")

    def move(self, x, y):
        cx, cy = self.at(x, y)
        self.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=cx, y=cy)

    def mouse_click(self, cx, cy):
        """A left click at viewport CSS position (cx, cy), the mouse moved there first."""
        self.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=cx, y=cy)
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", type=kind, x=cx, y=cy, button="left",
                     buttons=1 if kind == "mousePressed" else 0, clickCount=1)

    # --- Screens and touch -------------------------------------------------------

    def emulate(self, width, height, scale, mobile):
        """A screen of width x height CSS pixels at `scale` device pixels each,
        through DevTools' device emulation; `mobile` a phone's or tablet's
        (mobile viewport, touch events)."""
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=scale, mobile=mobile)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5)

    def centre(self, selector):
        """Viewport CSS position of the middle of the element at `selector`."""
        return self.js("var r = document.querySelector(arguments[0]).getBoundingClientRect(); "
                       "return [r.left + r.width / 2, r.top + r.height / 2];", selector)

    def touch(self, kind, x=None, y=None):
        """One finger: "touchStart" or "touchMove" at viewport (x, y), or
        "touchEnd", as the touch screen sends them (emulate() first)."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y}]
        self.cdp("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, selector):
        """A tap of one finger on the middle of the element at `selector`, as
        one WebDriver action that chromedriver sends through DevTools' touch
        events: the finger lifts within a few ms of touching, however busy
        the machine (two touch() calls may lie half a second apart there,
        and that is a held button)."""
        x, y = self.centre(selector)
        finger = PointerInput(interaction.POINTER_TOUCH, "finger")
        actions = ActionBuilder(self.driver, mouse=finger)
        actions.pointer_action.move_to_location(round(x), round(y)).pointer_down().pointer_up()
        actions.perform()

    # --- Pictures ----------------------------------------------------------------

    def screenshot(self):
        """The viewport as the person sees it, in device pixels (PIL image)."""
        return PIL.Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert("RGB")


def do_step(page, step):
    """One step of a person's, then the frames it makes: ("type", point,
    axis, text), the text typed into that coordinate's field and Enter; or
    ("key", name), the key pressed on the picture."""
    if step[0] == "type":
        _, point, axis, text = step
        page.fill(f"#points input[data-point={point}][data-axis={axis}]", text)
        page.key("Enter")
    else:
        page.js("document.getElementById('picture').focus({preventScroll: true});")
        page.key(step[1])
    page.settle()
