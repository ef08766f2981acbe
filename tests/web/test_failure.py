# ctest-labels: browser
"""A browser that cannot draw the picture says so, in words a teacher can act on.

The page in headless Chromium with one of the things it needs taken away:

- WebGL turned off (--disable-webgl): #failed shows within a few seconds,
  over the picture, and says that WebGL is off and to turn on hardware
  acceleration or try another browser;
- no WebAssembly (the page loaded with window.WebAssembly removed before
  its scripts run): #failed says that WebAssembly is missing and to try
  another browser;
- WebAssembly that will not compile (WebAssembly.instantiate refusing):
  #failed says that the browser could not start Kolvanta, and to try
  another browser.

- WebGL turned off in a browser whose first language is Serbian, or
  Croatian: the same words in Serbian (in Cyrillic), or in Croatian.

In each, no frame is drawn and the program has not "ended".
"""

import os
import time

import kolvanta_e2e as h

from kolvanta_web import chromium as b

SHOWN_WITHIN = 5  # seconds from the page's load to the words in #failed

# Chromium's arguments, a script run before the page's own (or None), what
# the words must say (lower case), and a label.
CASES = [
    (["--disable-webgl"], None,
     ["webgl is turned off", "hardware acceleration", "another browser"], "WebGL turned off"),
    ([], "delete window.WebAssembly;", ["no webassembly", "another browser"], "no WebAssembly"),
    ([], "WebAssembly.instantiate = () => Promise.reject(new Error('refused'));",
     ["could not start", "another browser"], "WebAssembly refused"),
    (["--disable-webgl", "--accept-lang=sr"], None,
     ["webgl је искључен", "хардверско убрзање", "други прегледач"],
     "WebGL turned off, in Serbian"),
    (["--disable-webgl", "--accept-lang=hr"], None,
     ["webgl je isključen", "hardversko ubrzanje", "drugim preglednikom"],
     "WebGL turned off, in Croatian"),
]


def check_case(args, extra, script, words, label):
    with b.Page(args.build_dir, args.artifacts, extra=extra) as p:
        if script:
            p.cdp("Page.addScriptToEvaluateOnNewDocument", source=script)
            p.driver.get("file://" + p.path)
        start = time.monotonic()
        while True:
            box = p.js("""
                var f = document.getElementById('failed'), r = f.getBoundingClientRect(),
                    c = document.getElementById('picture').getBoundingClientRect();
                return {hidden: f.hidden, text: f.textContent, role: f.getAttribute('role'),
                        over: r.left >= c.left && r.right <= c.right && r.top >= c.top
                              && r.bottom <= c.bottom};""")
            if not box["hidden"] or time.monotonic() - start > SHOWN_WITHIN:
                break
            time.sleep(0.1)
        print(f"{label}: {box}")
        h.check(not box["hidden"], f"{label}: #failed did not show within {SHOWN_WITHIN} s")
        text = " ".join(box["text"].lower().split())
        for word in words:
            h.check(word in text, f"{label}: #failed does not say {word!r}: {box['text']!r}")
        h.check(box["over"] and box["role"] == "alert",
                f"{label}: #failed is not an alert over the picture: {box}")
        p.screenshot().save(os.path.join(args.artifacts, label.replace(" ", "-") + ".png"))
        state = p.state()
        h.check(state["frame"] == 0 and not state["ended"],
                f"{label}: window.Kolvanta says {state}")


def main(args):
    for case in CASES:
        check_case(args, *case)


if __name__ == "__main__":
    h.run_test(main, __doc__)
