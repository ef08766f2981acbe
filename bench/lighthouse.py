#!/usr/bin/python3
"""Lighthouse's audit of the browser build, as a school's web admin would run
it before putting the page on the school's site (scripts/web.sh --tests
first: it builds the page and installs Chromium and npm).

    bench/lighthouse.py               # both presets, three runs each, about 2 minutes
    bench/lighthouse.py --runs 5 --preset mobile
    bench/lighthouse.py --page before.html --page build-web/kolvanta.html
                                      # pages side by side, in turn within each run
    bench/lighthouse.py --site        # and beside the page, in turn, the site that
                                      # installs (build-web/site/index.html, its
                                      # manifest, worker and icons served beside it)
    bench/lighthouse.py --floors      # and beside the page, in turn, the floors:
                                      # bench/web/floor-plain.html (no picture),
                                      # bench/web/floor-webgl.html (the picture's WebGL
                                      # context and one triangle, nothing else) and
                                      # bench/web/floor-program.html (the build's
                                      # program alone, no page around it)

The floors tell which figures the page can change: whatever a page that
draws one triangle in the picture's WebGL context scores on this renderer,
no page that draws the picture scores better; whatever the program alone
scores, no page that runs it does.

Lighthouse comes from npm at the version that bench/lighthouse/package-lock.json
pins, installed with `npm ci` into build-web/lighthouse/; it runs Debian's
Chromium (headless, WebGL on SwiftShader), which downloads nothing. The page
is served from 127.0.0.1 by Python's own HTTP server, as a school's server
would serve the one file.

For every run it prints, in one Markdown table, the four scores, the total
blocking time, the cumulative layout shift, the largest and first
contentful paint, the time from navigation to the program's first frame
(the page's user-timing mark "kolvanta-first-frame", where it sets one) and
the longest main-thread task after that frame. Then, for each preset, the
main-thread tasks over 50 ms of the last run as the trace recorded them
(not slowed down): when each starts, how long it takes and what most of its
time went to (the trace's longest kinds of event inside it). Lighthouse's
mobile preset scores a slowed-down replay of that trace (four times slower
processor, a slow network), so its blocking time is larger than the
trace's own tasks.
"""

import argparse
import collections
import functools
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHROMIUM = "/usr/bin/chromium"
CHROME_FLAGS = ("--headless=new --no-sandbox --disable-gpu --no-first-run "
                "--disable-background-networking --disable-component-update --disable-sync")
LONG = 50  # ms: a task longer than this blocks input (a "long task")
MARK = "kolvanta-first-frame"


def log(*args):
    print(*args, file=sys.stderr, flush=True)


def install(folder):
    """npm ci of the pinned Lighthouse into folder, unless it is there already."""
    lock = os.path.join(REPO, "bench", "lighthouse", "package-lock.json")
    here = os.path.join(folder, "package-lock.json")
    binary = os.path.join(folder, "node_modules", ".bin", "lighthouse")
    same = os.path.exists(here) and open(here, "rb").read() == open(lock, "rb").read()
    if same and os.path.exists(binary):
        return binary
    os.makedirs(folder, exist_ok=True)
    for name in ("package.json", "package-lock.json"):
        shutil.copy(os.path.join(REPO, "bench", "lighthouse", name), folder)
    subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"], cwd=folder,
                   check=True)
    return binary


def serve(folder):
    """An HTTP server for folder on 127.0.0.1, in a thread; returns it."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {".webmanifest": "application/manifest+json", ".js": "text/javascript",
                      ".html": "text/html; charset=utf-8", ".png": "image/png"}

    def log_message(self, *args):
        pass


def main_thread_tasks(trace):
    """The renderer main thread's top-level tasks of the page, in ms from
    navigation: [(start, duration, [(kind, ms), ...])], and the first-frame
    mark's time or None."""
    events = trace["traceEvents"] if isinstance(trace, dict) else trace
    names = {(e["pid"], e["tid"]): e["args"]["name"] for e in events
             if e.get("ph") == "M" and e.get("name") == "thread_name"}
    starts = [e for e in events if e.get("name") == "navigationStart"
              and e.get("args", {}).get("data", {}).get("isLoadingMainFrame")]
    if not starts:
        starts = [e for e in events if e.get("name") == "navigationStart"]
    start = starts[-1]
    page = (start["pid"], start["tid"])
    if names.get(page) != "CrRendererMain":
        raise RuntimeError("no main thread of the page in the trace")
    t0 = start["ts"]
    marks = [e["ts"] for e in events if e.get("name") == MARK and e.get("pid") == page[0]]
    first_frame = (min(marks) - t0) / 1000 if marks else None
    mine = sorted((e for e in events if (e.get("pid"), e.get("tid")) == page
                   and e.get("ph") == "X" and e.get("ts", 0) >= t0), key=lambda e: e["ts"])
    tasks = []
    for i, e in enumerate(mine):
        if e["name"] not in ("RunTask", "ThreadControllerImpl::RunTask"):
            continue
        if tasks and e["ts"] < tasks[-1][0] + tasks[-1][1]:
            continue  # nested
        end = e["ts"] + e.get("dur", 0)
        kinds = collections.Counter()
        for inner in mine[i + 1:]:
            if inner["ts"] >= end:
                break
            if inner["name"] not in ("RunTask", "ThreadControllerImpl::RunTask"):
                kinds[inner["name"]] += inner.get("dur", 0)
        tasks.append((e["ts"], e.get("dur", 0), kinds))
    return ([((ts - t0) / 1000, dur / 1000, [(k, d / 1000) for k, d in kinds.most_common(4)])
             for ts, dur, kinds in tasks], first_frame)


def program_floor(program, folder):
    """bench/web/floor-program.html with the build's program (its
    kolvanta.js, at `program`) in place of its marker line, written into
    folder; returns the page's path."""
    with open(os.path.join(REPO, "bench", "web", "floor-program.html")) as f:
        page = f.read()
    marker = "/*KOLVANTA_PROGRAM*/"
    if page.count(marker) != 1:
        raise RuntimeError(f"floor-program.html names {marker} other than once")
    with open(program) as f:
        page = page.replace(marker, f.read())
    path = os.path.join(folder, "floor-program.html")
    with open(path, "w") as f:
        f.write(page)
    return path


def run_once(lighthouse, url, preset, folder):
    out = os.path.join(folder, preset)
    command = [lighthouse, url, "--quiet", "--output=json", f"--output-path={out}.json",
               "--save-assets", f"--chrome-flags={CHROME_FLAGS}"]
    if preset == "desktop":
        command.append("--preset=desktop")
    subprocess.run(command, check=True, env=dict(os.environ, CHROME_PATH=CHROMIUM))
    report = json.load(open(out + ".json"))
    tasks, first_frame = main_thread_tasks(json.load(open(out + "-0.trace.json")))
    audits = report["audits"]
    after = [t for t in tasks if first_frame is not None and t[0] + t[1] > first_frame]
    return {
        "scores": {k: round(100 * (v["score"] or 0)) for k, v in report["categories"].items()},
        "tbt": audits["total-blocking-time"]["numericValue"],
        "lcp": audits["largest-contentful-paint"]["numericValue"],
        "fcp": audits["first-contentful-paint"]["numericValue"],
        "cls": audits["cumulative-layout-shift"]["numericValue"],
        "first_frame": first_frame,
        "longest_after": max((t[1] for t in after), default=0.0),
        "long": [t for t in tasks if t[1] > LONG],
        "failed": sorted(k for k, v in audits.items() if v.get("score") is not None
                         and v["score"] < 1 and v.get("scoreDisplayMode") == "binary"),
    }


def fmt(value, digits=0):
    return "-" if value is None else f"{value:.{digits}f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(REPO, "build-web"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--preset", choices=("desktop", "mobile", "both"), default="both")
    parser.add_argument("--page", action="append",
                        help="a page to audit in place of the build's (repeat it to compare "
                             "pages: each run takes them in turn)")
    parser.add_argument("--floors", action="store_true",
                        help="also audit, in turn with the pages, a page with no picture, "
                             "one that draws one triangle in the picture's WebGL context and "
                             "the build's program alone (bench/web/floor-*.html)")
    parser.add_argument("--site", action="store_true",
                        help="also audit, in turn with the pages, the site that installs "
                             "(build-web/site), served with its files")
    args = parser.parse_args()
    pages = args.page or [os.path.join(args.build_dir, "kolvanta.html")]
    site_dir = os.path.join(args.build_dir, "site")
    if args.site and not os.path.isdir(site_dir):
        sys.exit(f"no {site_dir}: run scripts/web.sh --tests first")
    if args.floors:
        pages += [os.path.join(REPO, "bench", "web", f"floor-{name}.html")
                  for name in ("plain", "webgl")]
        pages.append(program_floor(os.path.join(args.build_dir, "kolvanta.js"),
                                   tempfile.mkdtemp(prefix="kolvanta-floor-")))
    for page in pages:
        if not os.path.exists(page):
            sys.exit(f"no {page}: run scripts/web.sh --tests first")
    lighthouse = install(os.path.join(args.build_dir, "lighthouse"))
    presets = ("desktop", "mobile") if args.preset == "both" else (args.preset,)
    names = [os.path.basename(p) if len(pages) == 1 and not args.site
             else f"{n + 1}: {os.path.basename(p)}" for n, p in enumerate(pages)]
    paths = [f"page-{n + 1}.html" for n in range(len(pages))]
    if args.site:
        names.append("site: index.html")
        paths.append("installs/index.html")
    results = {(n, p): [] for n in names for p in presets}
    with tempfile.TemporaryDirectory() as folder:
        site = os.path.join(folder, "site")
        os.mkdir(site)
        for n, page in enumerate(pages):  # each under a name of its own, one server for all
            shutil.copyfile(page, os.path.join(site, f"page-{n + 1}.html"))
        if args.site:
            shutil.copytree(site_dir, os.path.join(site, "installs"))
        server = serve(site)
        port = server.server_address[1]
        for run in range(args.runs):
            # The pages and the presets in turn, so that all see the same load.
            for preset in presets:
                for n, name in enumerate(names):
                    url = f"http://127.0.0.1:{port}/{paths[n]}"
                    result = run_once(lighthouse, url, preset, folder)
                    results[(name, preset)].append(result)
                    log(name, preset, run + 1,
                        json.dumps({k: v for k, v in result.items() if k != "long"}))
        server.shutdown()

    print("| page | preset | run | performance | accessibility | best practices | SEO "
          "| blocking (ms) | layout shift | largest paint (ms) | first paint (ms) "
          "| first frame (ms) | longest task after it (ms) |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for (name, preset), runs in results.items():
        for n, r in enumerate(runs):
            s = r["scores"]
            print(f"| {name} | {preset} | {n + 1} | {s['performance']} | {s['accessibility']} "
                  f"| {s['best-practices']} | {s['seo']} | {fmt(r['tbt'])} | {fmt(r['cls'], 2)} "
                  f"| {fmt(r['lcp'])} "
                  f"| {fmt(r['fcp'])} | {fmt(r['first_frame'])} | {fmt(r['longest_after'])} |")
        perf = [r["scores"]["performance"] for r in runs]
        tbt = [r["tbt"] for r in runs]
        print(f"| {name} | {preset} | median | {statistics.median(perf)} | | | "
              f"| {fmt(statistics.median(tbt))} | | | | | |")
    for (name, preset), runs in results.items():
        last = runs[-1]
        print(f"\n{name}, {preset}, last run: audits not passed: "
              f"{', '.join(last['failed']) or 'none'}")
        print(f"{name}, {preset}, last run: main-thread tasks over {LONG} ms, as traced:")
        for start, duration, kinds in last["long"]:
            what = ", ".join(f"{k} {d:.0f}" for k, d in kinds)
            print(f"  at {start:6.0f} ms: {duration:5.0f} ms  ({what})")


if __name__ == "__main__":
    main()
