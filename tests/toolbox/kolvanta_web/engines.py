"""The page in Firefox and in WebKit.

chromium.py drives Chromium; this module gives the same page, with the same
interface (shown.Shown), in the two other engines, each on an Xvfb server of
its own (headless Firefox has no WebGL):

- FirefoxPage: Debian's Firefox ESR, driven over WebDriver BiDi by
  puppeteer-core from npm (firefox_driver.js, run with Node; scripts/web.sh
  --tests installs puppeteer-core into build-web/node, and it downloads no
  browser);
- WebKitPage: Debian's WebKitGTK (its MiniBrowser), driven by
  webkit2gtk-driver through python3-selenium's WebKitGTK driver.

    with FirefoxPage(build_dir, artifacts) as p:
        engine_checks.main_checks(p)

Both open build-web/kolvanta.html, copied alone into a folder, from
file://, in a window of 1232x900 CSS pixels at one device pixel each, where
the picture is the program's 800x600 pixels.
Input is the engine's own, through WebDriver: key presses and mouse clicks
at viewport positions. The console: Firefox's is read from the start;
WebKitGTK's driver has none to read, so the page's console and its uncaught
errors are gathered by a script that the test puts in once the page runs.
"""

import io
import json
import os
import shutil
import subprocess
import tempfile

import PIL.Image

import kolvanta_e2e as h

from kolvanta_web.shown import Shown

HERE = os.path.dirname(os.path.abspath(__file__))

# CSS pixels, the window's inside as asked for: the page's picture is then
# 800x600 pixels, the program's own, as on the desktop (24rem beside it for
# the answer and buttons, 1rem around and between).
WINDOW = (1232, 900)
SCREEN = (1600, 1300)  # the Xvfb screen, pixels

# Gathers what reaches the console, and uncaught errors, from now on.
CONSOLE_HOOK = """
    if (!window.consoleLines) {
        window.consoleLines = [];
        ['log', 'info', 'warn', 'error', 'debug'].forEach(function(level) {
            var f = console[level];
            console[level] = function() {
                consoleLines.push(level + ' ' + Array.from(arguments).join(' '));
                return f.apply(console, arguments);
            };
        });
        window.addEventListener('error', e => consoleLines.push('error ' + e.message));
        window.addEventListener('unhandledrejection', e => consoleLines.push('error ' + e.reason));
        document.addEventListener('securitypolicyviolation',
            e => consoleLines.push('error refused ' + e.effectiveDirective + ' ' + e.blockedURI));
    }"""


class EnginePage(Shown):
    """What both engines add to Shown: the page alone in a folder, an Xvfb
    server, key presses on top of each engine's js(), key_event(),
    mouse_click() and screenshot()."""

    name = "engine"

    def __init__(self, build_dir, artifacts):
        self.source = os.path.join(build_dir, "kolvanta.html")
        self.artifacts = artifacts
        self.folder = None
        self.xserver = None

    def copy_page(self):
        h.check(os.path.isfile(self.source), f"no page at {self.source}")
        self.folder = tempfile.mkdtemp(prefix="kolvanta-web-")
        site = os.path.join(self.folder, "site")
        os.mkdir(site)
        self.path = os.path.join(site, "kolvanta.html")
        shutil.copyfile(self.source, self.path)
        self.xserver = h.XServer(*SCREEN).start()

    def remove_page(self):
        if self.xserver is not None:
            self.xserver.stop()
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)

    def key(self, name, count=1):
        """Presses and releases a key `count` times: "ArrowDown", "Escape", "w"..."""
        for _ in range(count):
            self.key_event(name, True)
            self.key_event(name, False)

class FirefoxPage(EnginePage):
    """The page in Firefox ESR over WebDriver BiDi (firefox_driver.js)."""

    name = "firefox"

    def __enter__(self):
        self.copy_page()
        node_path = os.environ.get("KOLVANTA_NODE_MODULES",
                                   os.path.join(os.path.dirname(self.source), "node",
                                                "node_modules"))
        h.check(os.path.isdir(os.path.join(node_path, "puppeteer-core")),
                f"no puppeteer-core in {node_path} (scripts/web.sh --tests installs it)")
        env = self.xserver.env()
        env["NODE_PATH"] = node_path
        self.log = open(os.path.join(self.artifacts, "firefox-driver.log"), "w")
        self.driver = subprocess.Popen(
            [os.environ.get("KOLVANTA_NODE", "node"), os.path.join(HERE, "firefox_driver.js"),
             "file://" + self.path, str(WINDOW[0]), str(WINDOW[1])],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, env=env, text=True)
        h.register(self.driver)
        return self

    def __exit__(self, *exc):
        try:
            if self.driver.poll() is None:
                self.command(op="close", answer=False)
                try:
                    self.driver.wait(30)
                except subprocess.TimeoutExpired:
                    pass
            h.stop_process(self.driver)
            self.log.close()
        finally:
            self.remove_page()
        return False

    def command(self, answer=True, **command):
        self.driver.stdin.write(json.dumps(command) + "\n")
        self.driver.stdin.flush()
        if not answer:
            return None
        line = self.driver.stdout.readline()
        h.check(line, f"firefox_driver.js ended (see firefox-driver.log) at {command['op']}")
        reply = json.loads(line)
        if "error" in reply:
            raise h.TestFailure(f"firefox: {command['op']} failed: {reply['error']}")
        return reply["value"]

    def js(self, body):
        return self.command(op="eval", expression=f"(() => {{ {body} }})()")

    def key_event(self, name, down):
        self.command(op="key", type="down" if down else "up", key=name)

    def mouse_click(self, x, y):
        self.command(op="mouse", type="move", x=x, y=y)
        self.command(op="mouse", type="down", x=x, y=y)
        self.command(op="mouse", type="up", x=x, y=y)

    def screenshot(self):
        path = os.path.join(self.folder, "shot.png")
        self.command(op="screenshot", path=path)
        return PIL.Image.open(path).convert("RGB")

    def console(self):
        return self.command(op="console")


class WebKitPage(EnginePage):
    """The page in WebKitGTK's MiniBrowser through webkit2gtk-driver."""

    name = "webkit"
    BROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

    def __enter__(self):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        self.copy_page()
        options = Options()
        options.binary_location = self.BROWSER
        options.add_argument("--automation")
        options.add_argument(f"--geometry={WINDOW[0]}x{WINDOW[1]}")
        # The driver and the browser find the X server through DISPLAY.
        self.saved_display = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = self.xserver.name
        self.driver = webdriver.WebKitGTK(
            executable_path="/usr/bin/WebKitWebDriver", options=options,
            service_log_path=os.path.join(self.artifacts, "webkit-driver.log"))
        self.driver.set_window_size(*WINDOW)
        self.driver.set_script_timeout(60)
        self.driver.get("file://" + self.path)
        self.js(CONSOLE_HOOK)
        return self

    def __exit__(self, *exc):
        try:
            self.driver.quit()
        finally:
            if self.saved_display is None:
                os.environ.pop("DISPLAY", None)
            else:
                os.environ["DISPLAY"] = self.saved_display
            self.remove_page()
        return False

    def js(self, body):
        return self.driver.execute_script(body)

    KEYS = {"ArrowUp": "\ue013", "ArrowDown": "\ue015", "ArrowLeft": "\ue012",
            "ArrowRight": "\ue014", "Escape": "\ue00c", "Enter": "\ue007", "Tab": "\ue004",
            "Backspace": "\ue003"}

    def key_event(self, name, down):
        from selenium.webdriver.common.action_chains import ActionChains
        key = self.KEYS.get(name, name)
        chain = ActionChains(self.driver)
        (chain.key_down(key) if down else chain.key_up(key)).perform()

    def mouse_click(self, x, y):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(round(x), round(y)).click()
        actions.perform()

    def screenshot(self):
        return PIL.Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert("RGB")

    def console(self):
        return self.js("return window.consoleLines || ['error the console hook is gone'];")

    def reloaded(self):
        self.js(CONSOLE_HOOK)
