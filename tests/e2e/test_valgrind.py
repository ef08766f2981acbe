"""kolvanta under valgrind's memory checker: no error and no leak of our own.

The real program runs under `valgrind --leak-check=full` on its own Xvfb for
several hundred frames: idle, while the picture turns and point A moves until
the segment lies along a piece of the triangle, and during the demonstration.
Escape ends it. The test fails on any memory error, on any definite, indirect
or possible leak, and on any exit status but 0. Only what belongs to Mesa, the
X libraries, GLFW's internals or the dynamic loader is suppressed, in
tests/valgrind/kolvanta.supp, where each entry says why it is not ours.

Mesa runs as softpipe with rasterisation switched off (SOFTPIPE_DEBUG=no_rast)
and without its LLVM vertex path (DRAW_USE_LLVM=0): every GL call of the
program still goes through Mesa's state tracker and vertex pipeline, but no
pixels are filled. Under valgrind, filling 800x600 pixels costs about a second
a frame and would leave room for only a few dozen frames; the program's own
code runs the same either way.

The memory checker's report is kept as valgrind.log among the artifacts.
"""

import os
import re
import shutil
import sys

import kolvanta_e2e as h

SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "valgrind",
                            "kolvanta.supp")
ERROR_STATUS = 99  # valgrind's exit status when it found an error or a leak
IDLE_FRAMES = 60
DEMO_FRAMES = 300

MESA = {
    "LIBGL_ALWAYS_SOFTWARE": "1",
    "GALLIUM_DRIVER": "softpipe",
    "SOFTPIPE_DEBUG": "no_rast",
    "DRAW_USE_LLVM": "0",
}


def valgrind_wrapper(program, log, directory):
    """A script that runs the program under valgrind: the harness starts a
    program by its path alone."""
    options = [
        "--leak-check=full",
        "--show-leak-kinds=definite,indirect,possible",
        "--errors-for-leak-kinds=definite,indirect,possible",
        f"--error-exitcode={ERROR_STATUS}",
        f"--suppressions={os.path.abspath(SUPPRESSIONS)}",
        # Mesa's driver is unloaded before the leak check: keep its symbols so
        # that its frames can be named and matched.
        "--keep-debuginfo=yes",
        "--num-callers=40",
        f"--log-file={log}",
    ]
    path = os.path.join(directory, "kolvanta-under-valgrind.sh")
    with open(path, "w") as f:
        f.write("#!/bin/sh\nexec valgrind " + " ".join(f"'{o}'" for o in options) +
                f" '{program}'\n")
    os.chmod(path, 0o755)
    return path


def sanitized(build_dir):
    """Whether the build has AddressSanitizer, which valgrind cannot run."""
    try:
        with open(os.path.join(build_dir, "CMakeCache.txt")) as f:
            return re.search(r"^KOLVANTA_SANITIZE:BOOL=(ON|1|TRUE)$", f.read(), re.M) is not None
    except OSError:
        return False


def main(args):
    if shutil.which("valgrind") is None:
        raise h.TestFailure("valgrind is not installed (scripts/setup.sh --tests installs it)")
    if sanitized(args.build_dir):
        print("SKIP: valgrind cannot check a build with AddressSanitizer", file=sys.stderr)
        sys.exit(77)
    program = h.program_path(args.build_dir, "kolvanta")
    log = os.path.join(args.artifacts, "valgrind.log")
    wrapper = valgrind_wrapper(program, log, args.artifacts)

    with h.XServer(800, 600) as xs:
        env = xs.env()
        env.update(MESA)
        with h.Program(wrapper, xs, args.artifacts, env=env, name="kolvanta") as prog:
            prog.wait_window(timeout=300)
            prog.wait_frames(IDLE_FRAMES, timeout=300)
            keys = h.Input(xs)
            # Turn the picture, then move A (selected at start) to (0.2, -6.5, 0):
            # the triangle then holds a piece of the segment y = -6.
            keys.key("Left", "Up", count=3)
            keys.key("q", count=2)
            keys.key("s", count=115, delay_ms=10)
            prog.wait_for_frame(lambda f: f.kind == "piece", timeout=300,
                                what="the segment along the triangle")
            keys.key("b")
            prog.wait_frames(DEMO_FRAMES, timeout=600)
            keys.key_down("Escape")
            try:
                status = prog.wait_exit(300)
            finally:
                keys.key_up("Escape")

    with open(log, errors="replace") as f:
        report = f.read()
    summary = "\n".join(line for line in report.splitlines()
                        if re.search(r"ERROR SUMMARY|definitely|indirectly|possibly", line))
    if status == ERROR_STATUS:
        tail = "\n".join(report.splitlines()[-80:])
        raise h.TestFailure(f"valgrind found errors or leaks (full report: {log});"
                            f" its end:\n{tail}")
    h.check(status == 0, f"exit status {status}, expected 0; valgrind said:\n{report[-3000:]}")
    h.check(re.search(r"ERROR SUMMARY: 0 errors", report) is not None,
            f"valgrind's report has no clean summary:\n{summary}")
    kinds = {f.kind for f in prog.frames}
    h.check(kinds >= {"none", "piece"}, f"the run reported only {sorted(kinds)}")
    print(f"{len(prog.frames)} frames under valgrind; {summary.strip()}")


if __name__ == "__main__":
    h.run_test(main, __doc__.splitlines()[0])
