#!/usr/bin/env python3
"""Kolvanta's benchmark: frame rate, start-up and memory against a bare loop,
and the processor time of one frame's work without drawing.

Builds kolvanta, bench/bare_loop.cpp (the same window doing nothing but clear,
poll and swap) and bench/frame_work.cpp (Google Benchmark) in a build
directory of its own, starts one Xvfb server, and then, for several rounds in
alternating order, runs each program on it for a fixed time with its standard
output on a pseudo-terminal, as on a user's console. Every report of kolvanta
("Nema preseka!", or a "Presek je ..." header and its point line) is one
frame; every line of the bare loop is one frame. Each program runs once idle
and once with B pressed (kolvanta's demonstration; the bare loop ignores the
key), and is ended with Escape. Printed: one Markdown table of medians, with
the spread of the runs.

Usage: bench/bench.py [--build-dir DIR] [--rounds N] [--seconds S] [--no-build]
Needs what scripts/setup.sh --tests installs.
"""

import argparse
import json
import os
import platform
import pty
import select
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
WARMUP = 1.0  # seconds between the first frame (or the B press) and the count


def build(build_dir):
    subprocess.run(["cmake", "-S", str(REPO), "-B", str(build_dir), "-DKOLVANTA_BENCH=ON",
                    "-DKOLVANTA_SANITIZE=OFF", "-DCMAKE_BUILD_TYPE=Shipped"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build_dir), "-j2", "--target", "kolvanta",
                    "bare-loop", "frame-work-bench"], check=True, stdout=subprocess.DEVNULL)


class Xvfb:
    """One Xvfb server on a free display, for the whole benchmark."""

    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        ready, _, _ = select.select([r], [], [], 30)
        while ready:
            chunk = os.read(r, 64)
            if not chunk:
                break
            number += chunk
            if number.endswith(b"\n"):
                break
        os.close(r)
        if not number.strip():
            self.proc.kill()
            sys.exit("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def xdotool(display, *args):
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", *args], env=env, check=True, timeout=20,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def focus(display):
    """Gives the program's window the keyboard focus."""
    xdotool(display, "search", "--sync", "--name", "^Vadrosel$", "windowfocus")


class Frames:
    """Counts frames in a program's output as it arrives."""

    def __init__(self, fd, bare):
        self.fd = fd
        self.bare = bare
        self.partial = b""
        self.count = 0
        self.first = None  # time the first frame arrived
        self.stderr = b""

    def poll(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 1 << 16)
        except OSError:  # the terminal's other side is closed: the program ended
            return False
        if not data:
            return False
        lines = (self.partial + data).split(b"\n")
        self.partial = lines.pop()
        for line in lines:
            line = line.rstrip(b"\r")
            if self.bare or line == b"Nema preseka!" or line.startswith(b"Presek je "):
                self.count += 1
        if self.count and self.first is None:
            self.first = time.monotonic()
        return True

    def run_for(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if not self.poll(0.01):
                return False
            time.sleep(0.01)  # read in batches: the reader shares the cores
        return True


def cpu_seconds(pid):
    """Processor time used so far by all threads of a process."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def run(program, display, demo, seconds):
    """One run: start-up seconds, frames per second, peak resident kB."""
    bare = program.name == "bare-loop"
    master, slave = pty.openpty()
    env = dict(os.environ, DISPLAY=display)
    launched = time.monotonic()
    proc = subprocess.Popen([str(program)], stdin=subprocess.DEVNULL, stdout=slave,
                            stderr=subprocess.PIPE, env=env)
    os.close(slave)
    frames = Frames(master, bare)
    try:
        while frames.first is None:
            if not frames.poll(1) or time.monotonic() - launched > 60:
                raise RuntimeError(f"{program.name} showed no frame")
        startup = frames.first - launched
        frames.run_for(WARMUP)
        if demo:
            focus(display)
            xdotool(display, "key", "b")
            frames.run_for(WARMUP)
        start_count, start, start_cpu = frames.count, time.monotonic(), cpu_seconds(proc.pid)
        if not frames.run_for(seconds):
            raise RuntimeError(f"{program.name} ended early")
        counted = frames.count - start_count
        rate = counted / (time.monotonic() - start)
        cpu = (cpu_seconds(proc.pid) - start_cpu) / max(counted, 1)
        # Escape is held until the program ends: both programs look at its
        # state once a frame, so a tap could fall between two looks.
        focus(display)
        xdotool(display, "keydown", "Escape")
        try:
            deadline = time.monotonic() + 30
            while True:
                frames.poll(0.05)
                pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
                if pid:
                    break
                if time.monotonic() > deadline:
                    raise RuntimeError(f"{program.name} did not end on Escape")
        finally:
            xdotool(display, "keyup", "Escape")
        proc.returncode = os.waitstatus_to_exitcode(status)
        if proc.returncode != 0:
            raise RuntimeError(f"{program.name} ended with status {proc.returncode}")
    except BaseException:
        proc.kill()
        proc.wait()
        raise
    finally:
        os.close(master)
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    return {"startup": startup, "rate": rate, "cpu": cpu, "rss": usage.ru_maxrss, "stderr": err}


def micro(build_dir):
    """Nanoseconds of each Google Benchmark case: median and least of its
    repetitions. On a busy machine the least is the closest to the cost of
    the work itself; the median shows what other processes add."""
    out = subprocess.run(
        [str(build_dir / "bench" / "frame-work-bench"), "--benchmark_format=json",
         "--benchmark_repetitions=10", "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "iteration":
            times.setdefault(b["run_name"], []).append(b["real_time"])
    return {name: (statistics.median(t), min(t)) for name, t in times.items()}


def package_version(name):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True,
                            text=True)
    return result.stdout.strip() if result.returncode == 0 else "?"


def spread(values):
    """Median with the smallest and largest value."""
    return statistics.median(values), min(values), max(values)


def machine(renderer, load_start, load_end):
    cpu = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    load = lambda l: " ".join(f"{x:.2f}" for x in l)
    return [f"Date: {time.strftime('%Y-%m-%d %H:%M %Z')}",
            f"CPU: {cpu}, {os.cpu_count()} logical cores",
            f"Load average (1, 5, 15 min): {load(load_start)} at start, {load(load_end)} "
            "at end",
            f"System: {platform.system()} {platform.release()}, {platform.machine()}",
            f"Display: Xvfb {package_version('xvfb')}, screen 1024x768x24; Mesa "
            f"{package_version('libgl1-mesa-dri')}",
            *renderer]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=Path, default=REPO / "build-bench")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=4.0)
    parser.add_argument("--no-build", action="store_true")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "cmake"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing: run scripts/setup.sh --tests")

    build_dir = args.build_dir.resolve()
    if not args.no_build:
        build(build_dir)
    kolvanta = build_dir / "kolvanta"
    bare = build_dir / "bench" / "bare-loop"

    load_start = os.getloadavg()
    runs = {(name, demo): [] for name in ("kolvanta", "bare") for demo in (False, True)}
    renderer = []
    server = Xvfb()
    try:
        for i in range(args.rounds):
            order = [("kolvanta", kolvanta), ("bare", bare)]
            if i % 2:
                order.reverse()
            for demo in (False, True):
                for name, program in order:
                    r = run(program, server.display, demo, args.seconds)
                    runs[(name, demo)].append(r)
                    if name == "bare" and not renderer:
                        renderer = [l for l in r["stderr"].splitlines() if l.startswith("GL_")]
                    print(f"round {i + 1}: {name:8} {'demo' if demo else 'idle'} "
                          f"{r['rate']:8.1f} frames/s, {r['cpu'] * 1000:5.1f} ms CPU a frame, "
                          f"first frame {r['startup'] * 1000:6.1f} ms,"
                          f" peak {r['rss']} kB", file=sys.stderr)
    finally:
        server.close()

    bench = micro(build_dir)
    load_end = os.getloadavg()

    print("\n".join(f"- {line}" for line in machine(renderer, load_start, load_end)))
    print(f"- {args.rounds} alternating rounds of {args.seconds:g} s per run "
          f"(after {WARMUP:g} s of warm-up); median [min - max] of the runs\n")

    print("| Measure | kolvanta | bare loop | ratio |")
    print("|---|---|---|---|")

    def row(label, key, demo, fmt, higher_better):
        k = spread([r[key] for r in runs[("kolvanta", demo)]])
        b = spread([r[key] for r in runs[("bare", demo)]])
        ratios = [x[key] / y[key] for x, y in zip(runs[("kolvanta", demo)], runs[("bare", demo)])]
        rt = spread(ratios)
        cell = lambda s: f"{fmt(s[0])} [{fmt(s[1])} - {fmt(s[2])}]"
        note = "" if higher_better else " (lower is better)"
        print(f"| {label} | {cell(k)} | {cell(b)} | {rt[0]:.3f} [{rt[1]:.3f} - {rt[2]:.3f}]"
              f"{note} |")

    row("Frame rate, idle (frames/s)", "rate", False, lambda v: f"{v:.0f}", True)
    row("Frame rate, demonstration (frames/s)", "rate", True, lambda v: f"{v:.0f}", True)
    row("Processor time per frame, idle (ms, all threads)", "cpu", False,
        lambda v: f"{v * 1000:.1f}", False)
    row("Processor time per frame, demonstration (ms)", "cpu", True,
        lambda v: f"{v * 1000:.1f}", False)
    row("Start-up to first frame (ms)", "startup", False, lambda v: f"{v * 1000:.0f}", False)
    row("Peak resident size (MiB)", "rss", False, lambda v: f"{v / 1024:.1f}", False)

    print("\n| Work without drawing | ns, median of 10 | ns, least of 10 |")
    print("|---|---|---|")
    labels = {
        "BM_Kolvanta/default": "Kolvanta, default scene",
        "BM_Kolvanta/piercing": "Kolvanta, piercing scene Q=(0,0,-1) R=(0,0,1)",
        "BM_RefreshSystem": "RefreshSystem",
        "BM_DemoStep": "One Demo step (mean over the whole demonstration)",
        "BM_Frame/demo:1/line_buffered:0": "One frame: Kolvanta + report + RefreshSystem + "
                                           "Demo step (report fully buffered)",
        "BM_Frame/demo:1/line_buffered:1": "The same, report line buffered (one write per "
                                           "frame, as on a terminal)",
        "BM_Frame/demo:0/line_buffered:0": "One idle frame: Kolvanta + report + RefreshSystem",
    }
    for name, label in labels.items():
        b = bench.get(name)
        if b:
            print(f"| {label} | {b[0]:.0f} | {b[1]:.0f} |")


if __name__ == "__main__":
    main()
