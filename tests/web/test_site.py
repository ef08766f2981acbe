# ctest-labels: browser
"""The site that installs (build-web/site), served from 127.0.0.1 in Chromium.

- its manifest names the page in English (with Serbian's and Croatian's
  names as translations), starts and stays in the site's folder, shows
  standalone in the page's colours, and has icons of 192 and 512 pixels, a
  maskable one among them, each a PNG of its size; index.html links it and
  Apple's icon and title, under a policy that allows the site's own
  manifest, worker and icons and nothing more than the one file's else;
- Chromium finds no installability error (Page.getInstallabilityErrors);
- after the first visit a service worker controls the page;
- with the server stopped, a reload runs the program, and so does
  index.html with a scene link never opened before, which opens its scene;
- a second real build on the server, of the same version with one word of
  the page changed (the build's own make_page.mjs and make_site.mjs), reaches
  the browser within two reloads: at the first, the page still open says a
  new version is ready; at the second, the page is the new one, with that
  word, and only the new build's cache is left, another than the first's;
- the one file links no manifest and keeps its policy (default-src 'none').
"""

import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading

import PIL.Image

import kolvanta_e2e as h
from kolvanta_web import chromium as b

# The site's files, as a web server serves them.
TYPES = {".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".html": "text/html; charset=utf-8", ".png": "image/png"}
HERE = os.path.dirname(os.path.abspath(__file__))
PAGE = os.path.join(HERE, "..", "..", "web", "page")    # the page's sources
BUILD = os.path.join(HERE, "..", "..", "web", "build")  # the build's steps in Node
LINK_SCENE = "A=1,5,0&B=-5,-5,0&C=5,-5,0&Q=5,-6,0&R=-5,-6,0&x=10&y=20&p=B"


class Files(http.server.SimpleHTTPRequestHandler):
    extensions_map = TYPES

    def log_message(self, *args):
        pass


class Server:
    """A folder served on 127.0.0.1, stopped and started again on the same
    port (the same origin)."""

    def __init__(self, folder):
        self.folder = folder
        self.port = 0
        self.httpd = None

    def start(self):
        handler = functools.partial(Files, directory=self.folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"


def check_manifest(site):
    with open(os.path.join(site, "manifest.webmanifest"), encoding="utf-8") as f:
        m = json.load(f)
    print(f"manifest: {m['name']!r}, {m['display']}, icons "
          f"{[(i['sizes'], i.get('purpose')) for i in m['icons']]}")
    h.check(m["name"] == "Kolvanta" and m["short_name"] == "Kolvanta" and m["lang"] == "en",
            f"the manifest's name and language: {m['name']!r}, {m['short_name']!r}, {m['lang']}")
    h.check(m["description"].startswith("Kolvanta, a 3-D geometry lesson"),
            f"the manifest's description: {m['description']!r}")
    h.check(m["start_url"] == "./" and m["scope"] == "./" and m["display"] == "standalone",
            f"start_url {m['start_url']!r}, scope {m['scope']!r}, display {m['display']!r}")
    h.check(m["theme_color"] == "#15171a" and m["background_color"] == "#15171a",
            f"the colours {m['theme_color']}, {m['background_color']}")
    h.check({t: m["translations"].get(t, {}).get("name") for t in ("sr-Cyrl", "sr-Latn", "hr")}
            == {"sr-Cyrl": "Колванта", "sr-Latn": "Kolvanta", "hr": "Kolvanta"},
            f"the names in the other languages: {m.get('translations')}")
    sizes = {}
    for icon in m["icons"]:
        with PIL.Image.open(os.path.join(site, icon["src"])) as image:
            h.check(image.format == "PNG" and f"{image.width}x{image.height}" == icon["sizes"],
                    f"{icon['src']} is a {image.format} of {image.size}, not {icon['sizes']}")
        sizes.setdefault(icon["sizes"], set()).add(icon.get("purpose", "any"))
    h.check("any" in sizes.get("192x192", ()) and "any" in sizes.get("512x512", ())
            and "maskable" in sizes.get("512x512", ()), f"the icons: {sizes}")


def check_heads(site, single):
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        index = f.read()
    with open(single, encoding="utf-8") as f:
        one = f.read()
    for tag in ('<link rel="manifest" href="manifest.webmanifest">',
                '<link rel="apple-touch-icon" href="apple-touch-icon.png">',
                '<meta name="apple-mobile-web-app-title" content="Kolvanta">'):
        h.check(tag in index, f"index.html lacks {tag}")
    for source in ("manifest-src 'self'", "worker-src 'self'", "img-src 'self'",
                   "default-src 'none'"):
        h.check(source in index, f"index.html's policy lacks {source}")
    h.check('<link rel="manifest"' not in one and "worker-src" not in one and
            "default-src 'none'" in one, "the one file links a manifest or allows a worker")


def controlled(p):
    return p.js("return !!navigator.serviceWorker.controller;")


def wait_ready(p):
    """Waits until the site's worker is active; its cache's names then."""
    return p.driver.execute_async_script(
        "var done = arguments[arguments.length - 1];"
        "navigator.serviceWorker.ready.then(function() { return caches.keys(); }).then(done);")


def wait_started(p, label):
    p.wait_for(lambda s: s["frame"] >= 3, 60, f"{label}: the program's frames")


def new_build(site, build_dir, work):
    """The site as a second real build leaves it, of the same version with
    one word of the page changed (English's noScript): the build's own
    steps, make_page.mjs --site and make_site.mjs, over the first build's
    style, script, program and worker, with the words changed. A cache named
    by the version alone would stay, and the new page never reach a tablet.
    Returns the word as the new page says it."""
    words = os.path.join(work, "words")
    shutil.copytree(PAGE, words)
    english = os.path.join(words, "words-en.js")
    with open(english, encoding="utf-8") as f:
        text = f.read()
    h.check('noScript: "Kolvanta needs JavaScript."' in text, "words-en.js has no noScript")
    with open(english, "w", encoding="utf-8") as f:
        f.write(text.replace('noScript: "Kolvanta needs JavaScript."',
                             'noScript: "Kolvanta needs JavaScript, next build."', 1))
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        version = re.search(r'"kolvanta-([0-9.]+)-', f.read()).group(1)
    small = os.path.join(build_dir, "minified")
    node = os.environ.get("KOLVANTA_NODE", "node")
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    built = os.path.join(words, "built")
    os.mkdir(built)
    for name in os.listdir(site):
        if name.endswith(".png"):
            shutil.copyfile(os.path.join(site, name), os.path.join(built, name))
    subprocess.run([node, os.path.join(BUILD, "make_page.mjs"), "--site",
                    "--page", os.path.join(PAGE, "page.html"),
                    "--style", os.path.join(small, "style.css"),
                    "--script", os.path.join(small, "page.js"),
                    "--program", os.path.join(small, "kolvanta.js"),
                    "--words", os.path.join(words, "words.js"),
                    "--output", os.path.join(built, "index.html")], check=True, env=env)
    subprocess.run([node, os.path.join(BUILD, "make_site.mjs"), "--site", built,
                    "--worker", os.path.join(small, "sw.js"),
                    "--words", os.path.join(words, "words.js"), "--version", version],
                   check=True, env=env)
    for name in os.listdir(built):
        shutil.copyfile(os.path.join(built, name), os.path.join(site, name))
    return "Kolvanta needs JavaScript, next build."


def main(args):
    built = os.path.join(args.build_dir, "site")
    h.check(os.path.isdir(built), f"no site at {built}")
    folder = tempfile.mkdtemp(prefix="kolvanta-site-")
    site = os.path.join(folder, "site")
    shutil.copytree(built, site)
    check_manifest(site)
    check_heads(site, os.path.join(args.build_dir, "kolvanta.html"))
    server = Server(site)
    server.start()
    running = True
    try:
        with b.Page(args.build_dir, args.artifacts) as p:
            p.driver.get(server.url)
            wait_started(p, "the first visit")
            first = wait_ready(p)
            print(f"first visit: caches {first}")
            errors = p.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
            h.check(errors == [], f"Chromium finds the site not installable: {errors}")
            p.driver.refresh()
            wait_started(p, "the second visit")
            h.check(controlled(p), "no service worker controls the page after the first visit")

            server.stop()
            running = False
            p.driver.refresh()
            wait_started(p, "offline")
            h.check(p.js("return document.title;") == "Kolvanta", "offline: not the page")
            p.driver.get(server.url + "index.html#" + LINK_SCENE)
            p.wait_for(lambda s: s["frame"] >= 3 and p.js(
                "var s = Kolvanta.scene; return !!s && s.A[0] === 1 && s.selected === 'B';"),
                60, "offline: the scene link's scene")
            p.screenshot().save(os.path.join(args.artifacts, "offline.png"))

            word = new_build(site, args.build_dir, folder)
            server.start()
            running = True
            p.driver.get(server.url)
            wait_started(p, "the first reload after the new build")
            p.wait_for(lambda s: p.js("var n = document.getElementById('new-version');"
                                      "return !!n && n.textContent.indexOf('ready') > 0;"),
                       30, "the notice of the new version")
            p.screenshot().save(os.path.join(args.artifacts, "new-version.png"))
            p.driver.refresh()
            wait_started(p, "the second reload after the new build")
            said = p.js("return document.querySelector('noscript').textContent;")
            h.check(word in said, "the second reload after a new build still shows the old "
                                  f"page: {said!r}")
            caches = wait_ready(p)
            print(f"after the new build: caches {caches}")
            h.check(len(caches) == 1 and caches != first,
                    f"the caches after the new build took over: {caches}, first {first}")
            b.check_console_empty(p, "the site")
    finally:
        if running:
            server.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    h.run_test(main, __doc__)
