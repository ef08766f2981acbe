#!/usr/bin/python3
"""Benchmark of the browser build (scripts/web.sh first; run as root, after
scripts/web.sh --tests has installed Chromium and its driver), with the
tests' toolbox on PYTHONPATH, as ctest gives it to the tests:

    export PYTHONPATH=tests/toolbox
    bench/web_bench.py                    # about 10 minutes
    bench/web_bench.py --rounds 5 --seconds 8
    bench/web_bench.py --only rest        # only the page at rest, against the program
                                          # alone and the empty loop
    bench/web_bench.py --only laptop      # only the frame rate on a 1366x768 laptop at 1x
                                          # and at 2x, the page and the clearing page

Prints Markdown tables (bench/README.md holds a copy) and every single run
on standard error:

- the page's size;
- its frame rate in headless Chromium (WebGL on SwiftShader), the
  demonstration running so that every frame draws a new picture, against
  the clearing page: the same page with a stand-in program
  (bench/web/clearing.js) that only clears the same canvas, with the same
  antialiasing, and prints the same one line a frame. Two windows: the
  browser tests' (1200x1000 CSS pixels at 1.5 device pixels, the picture
  about 1130x850 device pixels) and the demonstration test's small one
  (480x400 at 1, the picture about 250x185); each at the display's pace (60
  a second) and unpaced (Chromium's frame-rate limit off). Rounds take the
  two pages in turn; the ratio is the program's over the clearing page's
  within a round, the tables give the median and the least and most;
- where the page's main thread spends a frame: in the animation-frame
  callback (the program's whole frame, with its WebGL calls, timed apart,
  and the page's report), in all scripts and in all tasks (DevTools'
  Performance metrics);
- the page at rest (the default picture, no input, in the large window):
  WebGL calls a second, and the renderer's main-thread time a second (all
  tasks, and scripts), against the program alone (bench/web/floor-program.html:
  the build's program on the picture's canvas, no page around it) and a
  page that only runs an empty animation-frame loop;
- the time from the start of the page's loading to its first frame;
- one frame's own work (bench/web/frame_work.cpp), native against
  WebAssembly under Node, and the GL 1 layer's work for one frame's
  drawing in WebAssembly.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# The browser tests' toolbox, kolvanta_web, and the desktop's that it builds
# on, kolvanta_e2e, found by name on PYTHONPATH (tests/toolbox), as the tests
# find them; lighthouse beside this script.
from kolvanta_web import chromium as b
from kolvanta_web.shown import webgl_counter
from lighthouse import program_floor

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FIRST_FRAME = """
    new MutationObserver(function(changes, observer) {
        if (document.querySelector('#history li')) {
            window.firstFrameAt = performance.now();
            observer.disconnect();
        }
    }).observe(document, {childList: true, subtree: true});"""


def log(*args):
    print(*args, file=sys.stderr, flush=True)


def clearing_page(folder):
    """The page around bench/web/clearing.js in place of the program, made as
    the build makes kolvanta.html (web/CMakeLists.txt)."""
    path = os.path.join(folder, "clearing.html")
    page = f"{REPO}/web/page"
    minify = ["esbuild", "--minify", "--charset=utf8", "--target=es2017", "--log-level=warning"]
    subprocess.run(minify + [f"{page}/start.js", "--bundle", "--format=iife",
                             f"--outfile={folder}/page.js"], check=True)
    subprocess.run(minify + [f"{page}/style.css", f"--outfile={folder}/style.css"], check=True)
    subprocess.run(["node", f"{REPO}/web/build/make_page.mjs", "--page", f"{page}/page.html",
                    "--style", f"{folder}/style.css", "--script", f"{folder}/page.js",
                    "--program", f"{REPO}/bench/web/clearing.js", "--words", f"{page}/words.js",
                    "--output", path], check=True,
                   env=dict(os.environ, NODE_PATH="/usr/share/nodejs"))
    return path


# Window sizes (CSS pixels) and device pixels per CSS pixel: the browser
# tests' (the picture about 1130x850 device pixels) and the demonstration
# test's small one (about 250x185).
SIZES = {"large": ((1200, 1000), 1.5), "small": ((480, 400), 1)}
# The school laptop's 1366x768 at one and at two device pixels per CSS
# pixel (--only laptop): the picture drawn at twice the pixels each way.
LAPTOP = {"laptop at 1x": ((1366, 768), 1), "laptop at 2x": ((1366, 768), 2)}


# Times every animation-frame callback: the program's frame runs whole
# inside one (from the wake-up after its buffer swap to its next swap), its
# WebGL calls and the page's report included; and, apart, every WebGL call.
FRAME_TIMER = """
    window.callbackTime = 0;
    window.callbacks = 0;""" + webgl_counter(timed=True) + """
    var original = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = function(callback) {
        return original(function(now) {
            var start = performance.now();
            try { callback(now); } finally {
                window.callbackTime += performance.now() - start;
                window.callbacks++;
            }
        });
    };"""


def metrics(p):
    return {m["name"]: m["value"] for m in p.cdp("Performance.getMetrics")["metrics"]}


def frame_rate(page, size, seconds, unpaced, folder):
    """Frames a second, and the renderer's main-thread time a frame (ms): in
    animation-frame callbacks (the program's frame), in all scripts and in
    all its tasks."""
    window, scale = SIZES[size] if size in SIZES else LAPTOP[size]
    with b.Page(None, folder, page=page, window=window, scale=scale, unpaced=unpaced) as p:
        p.cdp("Page.addScriptToEvaluateOnNewDocument", source=FRAME_TIMER)
        p.driver.get("file://" + p.path)
        p.cdp("Performance.enable")
        p.wait_frames(10)
        p.key("b")  # the demonstration: a new picture every frame (the clearing page: nothing)
        time.sleep(1)
        timer = "return [window.callbackTime, window.callbacks, window.webglTime];"
        before, callbacks, start, first = metrics(p), p.js(timer), time.monotonic(), p.frame()
        time.sleep(seconds)
        frames, spent, after = p.frame() - first, time.monotonic() - start, metrics(p)
        callbacks = [a - c for a, c in zip(p.js(timer), callbacks)]
        per_frame = {k: (after[k] - before[k]) * 1000 / frames
                     for k in ("ScriptDuration", "TaskDuration")}
        return (frames / spent, callbacks[0] / max(1, callbacks[1]),
                per_frame["ScriptDuration"], per_frame["TaskDuration"],
                callbacks[2] / max(1, callbacks[1]))


# A page that only runs an empty animation-frame loop: what any page that
# animates costs the browser.
EMPTY_LOOP = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Empty loop</title></head><body>
<script>requestAnimationFrame(function frame() { requestAnimationFrame(frame); });</script>
</body></html>
"""


def at_rest(page, seconds, folder, program):
    """WebGL calls a second, the renderer's main-thread time a second (ms:
    all tasks, scripts), and the time of one animation-frame callback (ms:
    the program's frame with the page's part of it), of a page left alone
    after its start; with `program`, the page is Kolvanta's and its first
    frames are waited for."""
    window, scale = SIZES["large"]
    with b.Page(None, folder, page=page, window=window, scale=scale) as p:
        p.cdp("Page.addScriptToEvaluateOnNewDocument", source=FRAME_TIMER)
        p.driver.get("file://" + p.path)
        p.cdp("Performance.enable")
        if program:
            p.wait_frames(10)
        time.sleep(2)
        count = "return [window.webglCalls, window.callbackTime, window.callbacks];"
        before, counts, start = metrics(p), p.js(count), time.monotonic()
        time.sleep(seconds)
        counts = [a - b for a, b in zip(p.js(count), counts)]
        spent, after = time.monotonic() - start, metrics(p)
        return (counts[0] / spent,
                (after["TaskDuration"] - before["TaskDuration"]) * 1000 / spent,
                (after["ScriptDuration"] - before["ScriptDuration"]) * 1000 / spent,
                counts[1] / max(1, counts[2]))


def first_frame(page, loads, folder):
    times = []
    with b.Page(None, folder, page=page) as p:
        p.cdp("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME)
        for _ in range(loads):
            p.driver.get("file://" + p.path)
            p.wait_for(lambda s: s["frame"] >= 1, 60, "the first frame")
            times.append(p.js("return window.firstFrameAt;"))
    return times


def frame_work(folder):
    """{(build, case): nanoseconds} of bench/web/frame_work.cpp."""
    flags = ["-std=c++17", "-O2", "-ffp-contract=off", "-Wall", "-Wextra"]
    src = os.path.join(REPO, "src")
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    builds = {
        "native": (["g++", f"-I{src}"], [f"{src}/glfw2.cpp"],
                   subprocess.run(["pkg-config", "--libs", "glfw3", "gl", "glu", "x11"],
                                  check=True, capture_output=True, text=True).stdout.split(),
                   "frame-work"),
        "WebAssembly": (["em++", f"-I{src}/web", f"-I{src}"],
                        [f"{src}/web/glfw2_web.cpp", f"{src}/web/gl1_web.cpp",
                         f"{src}/web/gl1_webgl.cpp"],
                        ["--js-library", f"{src}/web/kolvanta_web.js", "-sENVIRONMENT=node",
                         "-sNODERAWFS", "-sSINGLE_FILE", "-sEXIT_RUNTIME"], "frame-work.js"),
    }
    commands = {}
    for build, (compiler, layers, link, name) in builds.items():
        entry = os.path.join(folder, f"entry-{build}.o")
        subprocess.run([*compiler, *flags, "-Dmain=KolvantaMain", "-c", f"{src}/Kolvanta.cpp",
                        "-o", entry], check=True, env=env)
        out = os.path.join(folder, name)
        subprocess.run([*compiler, *flags, f"{REPO}/bench/web/frame_work.cpp",
                        f"{src}/seminarski.cpp", *layers, entry, "-o", out, *link], check=True,
                       env=env)
        commands[build] = [out] if build == "native" else ["node", out]
    results = {}
    for build, command in commands.items():
        out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            case, ns = line.split()
            results[(build, case)] = float(ns)
            log(f"{build} {case}: {float(ns):.0f} ns")
    return results


def spread(values, digits):
    """Median (least-most) of values."""
    return (f"{statistics.median(values):.{digits}f} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")


def rest_rounds(args, folder):
    """The page, the program alone and the empty animation-frame loop at
    rest, in turn."""
    empty = os.path.join(folder, "empty.html")
    with open(empty, "w") as f:
        f.write(EMPTY_LOOP)
    order = [("kolvanta", args.page), ("alone", program_floor(args.program, folder)),
             ("empty", empty)]
    rest = {}
    for r in range(args.rounds):
        for name, page in order if r % 2 == 0 else order[::-1]:
            result = at_rest(page, 2 * args.seconds, folder, name != "empty")
            rest.setdefault(name, []).append(result)
            log(f"round {r + 1} at rest {name}: {result[0]:.1f} WebGL calls/s, main thread "
                f"{result[1]:.1f} ms/s (scripts {result[2]:.1f} ms/s), a frame's callback "
                f"{result[3]:.3f} ms")
    return rest


def print_rest(args, rest):
    print(f"| At rest, large window, {args.rounds} x {2 * args.seconds:g} s | WebGL calls a second | "
          "main thread a second: all tasks | scripts | one animation-frame callback |")
    print("|---|---|---|---|---|")
    labels = (("kolvanta", "kolvanta.html"), ("alone", "the program alone"),
              ("empty", "empty animation-frame loop"))
    for name, label in labels:
        results = rest[name]
        print(f"| {label} | {spread([r[0] for r in results], 1)} | "
              f"{spread([r[1] for r in results], 1)} ms | {spread([r[2] for r in results], 1)} ms "
              f"| {spread([r[3] for r in results], 3)} ms |")
    print("\nMain thread at rest over the empty loop's, within a round:")
    for name, label in labels[:2]:
        ratios = [a[1] / e[1] for a, e in zip(rest[name], rest["empty"])]
        print(f"- {label}: {spread(ratios, 2)}")


def rest_only(args, folder):
    load = os.getloadavg()[0]
    rest = rest_rounds(args, folder)
    print(f"- load average (1 min) at the start and the end: {load:.1f}, "
          f"{os.getloadavg()[0]:.1f}\n")
    print_rest(args, rest)


def laptop(args, folder):
    """The frame rate, the demonstration running, on the laptop's screen at
    1x and at 2x in turn, at the display's pace and unpaced: the page's, and
    the clearing page's (what the browser's own compositing allows)."""
    load = os.getloadavg()[0]
    pages = [("kolvanta.html", args.page), ("clearing page", clearing_page(folder))]
    rates = {}
    for unpaced in (False, True):
        for r in range(args.rounds):
            runs = [(name, page, size) for name, page in pages for size in LAPTOP]
            for name, page, size in runs if r % 2 == 0 else runs[::-1]:
                result = frame_rate(page, size, args.seconds, unpaced, folder)
                rates.setdefault((unpaced, name, size), []).append(result[0])
                log(f"round {r + 1} {name} {size} {'unpaced' if unpaced else 'paced'}: "
                    f"{result[0]:.1f} fps, frame callback {result[1]:.2f} ms")
    print(f"- load average (1 min) at the start and the end: {load:.1f}, "
          f"{os.getloadavg()[0]:.1f}\n")
    print("| Laptop, 1366x768 | Pace | frames/s at 1x | frames/s at 2x | 2x over 1x |")
    print("|---|---|---|---|---|")
    for name, _ in pages:
        for unpaced in (False, True):
            one = rates[(unpaced, name, "laptop at 1x")]
            two = rates[(unpaced, name, "laptop at 2x")]
            print(f"| {name} | {'unpaced' if unpaced else 'display (60 Hz)'} "
                  f"| {spread(one, 1)} | {spread(two, 1)} "
                  f"| {spread([t / o for o, t in zip(one, two)], 2)} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--page", default=os.path.join(REPO, "build-web", "kolvanta.html"))
    parser.add_argument("--program", default=os.path.join(REPO, "build-web", "kolvanta.js"),
                        help="the build's program, for the program alone at rest")
    parser.add_argument("--only", choices=("laptop", "rest"),
                        help="only the laptop's frame rate at 1x and 2x, or only the page at rest")
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="kolvanta-web-bench-")
    clearing = clearing_page(folder)
    load = os.getloadavg()[0]
    if args.only == "laptop":
        laptop(args, folder)
        return
    if args.only == "rest":
        rest_only(args, folder)
        return

    rates = {}
    for size in SIZES:
        for unpaced in (False, True):
            for r in range(args.rounds):
                order = [("kolvanta", args.page), ("clearing", clearing)]
                for name, page in order if r % 2 == 0 else order[::-1]:
                    result = frame_rate(page, size, args.seconds, unpaced, folder)
                    rates.setdefault((size, unpaced, name), []).append(result)
                    log(f"round {r + 1} {size} {'unpaced' if unpaced else 'paced'} {name}: "
                        f"{result[0]:.1f} fps, main thread a frame: frame callback "
                        f"{result[1]:.2f} ms (WebGL calls {result[4]:.2f} ms), scripts "
                        f"{result[2]:.2f} ms, tasks {result[3]:.2f} ms")
    rest = rest_rounds(args, folder)
    firsts = first_frame(args.page, 5, folder)
    log("first frame (ms):", ", ".join(f"{t:.0f}" for t in firsts))
    work = frame_work(folder)
    load_end = os.getloadavg()[0]

    print(f"- page: {os.path.getsize(args.page)} bytes")
    print(f"- load average (1 min) at the start and the end: {load:.1f}, {load_end:.1f}")
    print()
    print("| Window | Pace | kolvanta.html frames/s | clearing page frames/s | ratio | "
          "main thread a frame: frame callback (its WebGL calls) / scripts / all tasks, "
          "kolvanta.html; clearing page |")
    print("|---|---|---|---|---|---|")
    for size in SIZES:
        for unpaced in (False, True):
            ours = rates[(size, unpaced, "kolvanta")]
            theirs = rates[(size, unpaced, "clearing")]
            ratios = [a[0] / c[0] for a, c in zip(ours, theirs)]
            fps = [r[0] for r in ours], [r[0] for r in theirs]

            def ms(results):
                def m(i):
                    return f"{statistics.median(r[i] for r in results):.2f}"
                return f"{m(1)} ({m(4)}) / {m(2)} / {m(3)} ms"

            print(f"| {size} | {'unpaced' if unpaced else 'display (60 Hz)'} | "
                  f"{spread(fps[0], 1)} | {spread(fps[1], 1)} | {spread(ratios, 2)} | "
                  f"{ms(ours)}; {ms(theirs)} |")
    print()
    print_rest(args, rest)
    print()
    print(f"First frame, from the start of the page's loading: {spread(firsts, 0)} ms.")
    print()
    print("| One frame's own work | native | WebAssembly (Node) | ratio |")
    print("|---|---|---|---|")
    n, w = work[("native", "work")], work[("WebAssembly", "work")]
    print(f"| intersection, report, refresh, demonstration step | {n / 1000:.1f} µs | "
          f"{w / 1000:.1f} µs | {w / n:.2f} |")
    print(f"| drawing through the GL 1 layer (no WebGL) | | "
          f"{work[('WebAssembly', 'draw')] / 1000:.1f} µs | |")


if __name__ == "__main__":
    main()
