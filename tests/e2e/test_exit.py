"""How both programs end.

Escape ends the program with exit status 0 after a complete last report; a
close request from the window system (the WM_DELETE_WINDOW message that a
window manager sends when the user closes the window) ends it with 0 as well.
Without a display (DISPLAY unset, or naming a display where no server runs)
the program ends at once with status 1 and writes nothing at all, neither on
standard output nor on standard error; only where KOLVANTA_GLFW_ERRORS is set
(as the harness sets it for every program it starts) does it say on stderr
what GLFW reported.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
import view as v  # noqa: E402


def ends_cleanly(s, how, status):
    label = f"{os.path.basename(s.path)} after {how}"
    h.check(status == 0, f"{label}: exit status {status}, expected 0")
    h.check(s.program.stderr_own() == "", f"{label}: wrote to stderr: "
                                           f"{s.program.stderr_own()[:200]!r}")
    h.check(len(s.program.frames) > 0, f"{label}: no frame was reported")
    h.check(all(f.kind == "none" for f in s.program.frames),
            f"{label}: the default scene reported an intersection")


def no_display(path, display, workdir, diagnostics=False):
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
        w, h_, _ = v.BUILDS[program]
        path = h.program_path(args.build_dir, program)
        workdir = os.path.join(args.artifacts, program)

        with h.Session(path, w, h_, os.path.join(workdir, "escape"),
                       screen=v.SCREENS[program]) as s:
            ends_cleanly(s, "Escape", s.escape())

        with h.Session(path, w, h_, os.path.join(workdir, "close"),
                       screen=v.SCREENS[program]) as s:
            h.send_close_request(s.server, s.window)
            ends_cleanly(s, "a close request", s.program.wait_exit(30))

        os.makedirs(workdir, exist_ok=True)
        no_display(path, None, workdir)
        no_display(path, h.unused_display(), workdir)
        no_display(path, h.unused_display(), workdir, diagnostics=True)


if __name__ == "__main__":
    h.run_test(main, __doc__)
