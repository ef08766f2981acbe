# ctest-labels: browser
"""Nothing leaves the machine: every request of a whole session, and the
page's Content-Security-Policy at work.

In headless Chromium, with DevTools' network events recorded from the
start (the driver's performance log), a whole session: the first frames,
keys, a click on a handle, "Save picture", "Copy link", full screen and
back, Escape, "Start again" and more frames. Then:

- every request of the session is the page itself (its file:// address) or
  a data: address (the inline WebAssembly, the saved picture), nothing
  else;
- the console holds nothing: the policy refused nothing the page needs;
- the page carries the policy and the browser enforces it: a fetch from the
  page, to this machine's own address, and from there an image, a script,
  a style sheet, a frame and a font are each refused by the policy
  (securitypolicyviolation, one for each, by its own directive), before
  any request.
"""

import json
import os

import kolvanta_e2e as h
from kolvanta_e2e import view as v

from kolvanta_web import chromium as b

_, _, CLICKS = v.BUILDS["kolvanta"]

# What a page may not reach: the loopback address, on the discard port.
FORBIDDEN = "http://127.0.0.1:9/"

# Each thing the page asks for from FORBIDDEN, and the policy's directive
# that must refuse it.
REFUSED = ["connect-src", "font-src", "frame-src", "img-src", "script-src-elem",
           "style-src-elem"]

PROBES = """
    var base = arguments[0], done = arguments[1], refused = [];
    document.addEventListener('securitypolicyviolation', function(e) {
        refused.push(e.effectiveDirective + ' ' + e.blockedURI);
    });
    // An element with a src or href from `base`, settled when it loads or fails.
    function element(tag, attributes) {
        return new Promise(function(resolve) {
            var e = document.createElement(tag);
            e.onload = e.onerror = resolve;
            Object.keys(attributes).forEach(k => e.setAttribute(k, attributes[k]));
            document.body.appendChild(e);
        });
    }
    var face = document.createElement('style');  // inline: the policy allows it
    face.textContent = "@font-face { font-family: probe; src: url('" + base + "font.woff'); }";
    document.head.appendChild(face);
    var fetched = fetch(base + 'data').then(() => 'answered', () => 'refused');
    Promise.all([fetched,
                 element('img', {src: base + 'picture.png'}),
                 element('script', {src: base + 'script.js'}),
                 element('link', {rel: 'stylesheet', href: base + 'style.css'}),
                 document.fonts.load('12px probe').catch(() => null),
                 Promise.race([element('iframe', {src: base + 'frame.html'}),
                               new Promise(r => setTimeout(r, 2000))])])
        .then(function(results) {
            setTimeout(function() { done({fetch: results[0], refused: refused}); }, 300);
        });"""


def requests(p, page):
    """URLs of the requests in the performance log from the page's own on,
    but for those of the browser's own pages (its new-tab page, loaded
    before the page)."""
    urls = []
    for entry in p.driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] != "Network.requestWillBeSent":
            continue
        url = message["params"]["request"]["url"]
        if url == page or urls and not message["params"]["documentURL"].startswith("chrome:"):
            urls.append(url)
    return urls


def session(p):
    p.wait_frames(5)
    p.key("ArrowDown", count=3)
    p.click(*CLICKS["R"])
    p.key("w", count=2)
    p.settle()
    downloads = os.path.join(p.folder, "downloads")
    os.mkdir(downloads)
    p.cdp("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    p.driver.find_element("id", "save-picture").click()
    p.driver.find_element("id", "copy-link").click()
    p.wait_frames(3)
    p.driver.find_element("id", "fullscreen").click()
    p.wait_frames(3)
    p.driver.execute_async_script(
        "var done = arguments[0]; document.exitFullscreen().then(() => done(), () => done());")
    p.key("Escape")
    p.wait_for(lambda s: s["ended"], 30, "the end after Escape")
    p.driver.find_element("id", "again").click()
    p.wait_for(lambda s: not s["ended"] and s["frame"] >= 5, 60, "a new run")


def main(args):
    with b.Page(args.build_dir, args.artifacts, network=True) as p:
        session(p)
        page = "file://" + p.path
        urls = requests(p, page)
        print(f"{len(urls)} requests: " + ", ".join(u[:60] for u in urls))
        h.check(urls, "the page's own request is not in the log")
        others = [u for u in urls if u != page and not u.startswith("data:")]
        h.check(not others, f"the session asked for more than the page and data: {others}")
        b.check_console_empty(p, "after the session")

        result = p.driver.execute_async_script(PROBES, FORBIDDEN)
        print(f"probes: {result}")
        h.check(result["fetch"] == "refused", f"a fetch to {FORBIDDEN} was answered")
        directives = sorted(r.split()[0] for r in result["refused"])
        h.check(directives == REFUSED,
                f"the policy should refuse each of {REFUSED} once: {result['refused']}")


if __name__ == "__main__":
    h.run_test(main, __doc__)
