"""How both programs end without a display.

Without a display (DISPLAY unset, or naming a display where no server runs)
the program ends at once with status 1 and writes nothing at all, neither on
standard output nor on standard error; only where KOLVANTA_GLFW_ERRORS is set
(as the harness sets it for every program it starts) does it say on stderr
what GLFW reported. How they end with a display, on Escape and on a close
request, is test_ending's.
"""

import os
import re
import subprocess

import kolvanta_e2e as h

CASES = [
    # (the display named, whether GLFW's errors are asked for)
    (None, False),
    ("unused", False),
    ("unused", True),
]


def no_display(path, display, workdir, diagnostics):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "KOLVANTA_GLFW_ERRORS"):
        env.pop(name, None)
    if display is not None:
        env["DISPLAY"] = display
    if diagnostics:
        env["KOLVANTA_GLFW_ERRORS"] = "1"
    label = f"{os.path.basename(path)} with DISPLAY={display}" + \
        (" and GLFW's errors asked for" if diagnostics else "")
    try:
        result = subprocess.run([path], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=30, cwd=workdir)
    except subprocess.TimeoutExpired:
        raise h.TestFailure(f"{label}: still running after 30 s without a display")
    h.check(result.returncode == 1, f"{label}: exit status {result.returncode}, expected 1")
    h.check(result.stdout == b"", f"{label}: printed on stdout: {result.stdout[:200]!r}")
    if not diagnostics:
        h.check(result.stderr == b"", f"{label}: printed on stderr: {result.stderr[:200]!r}")
        return
    h.check(re.fullmatch(rb"GLFW error 0x10008: X11: [^\n]*display[^\n]*\n", result.stderr),
            f"{label}: stderr should give GLFW's one error, that the display could not be "
            f"opened; it holds {result.stderr[:200]!r}")


def main(args):
    for program in ("kolvanta", "kolvanta-fs"):
        path = h.program_path(args.build_dir, program)
        workdir = os.path.join(args.artifacts, program)
        os.makedirs(workdir, exist_ok=True)
        for display, diagnostics in CASES:
            no_display(path, h.unused_display() if display == "unused" else display, workdir,
                       diagnostics)


if __name__ == "__main__":
    h.run_test(main, __doc__)
