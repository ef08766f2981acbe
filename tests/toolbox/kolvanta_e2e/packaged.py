"""What the package's end-to-end tests share: where the package is, and the
run that shows a packaged program working.

A packaged program is started on its own Xvfb with the harness of the
end-to-end tests (kolvanta_e2e), must put up its window, report
frames on its console (only the three report messages, which the harness
parses strictly) and end with exit status 0 when Escape is held, having
written nothing on standard error. The default scene has no intersection,
so every frame must say "Nema preseka!".
"""

import os

import kolvanta_e2e as h
from kolvanta_e2e import checks as c

# Program: its window's size, which is also the virtual screen's.
PROGRAMS = {"kolvanta": (800, 600), "kolvanta-fs": (1024, 768)}


def deb_path():
    """The package under test, from KOLVANTA_DEB (set by tests/package/CMakeLists.txt)."""
    path = os.environ.get("KOLVANTA_DEB", "")
    h.check(path != "", "KOLVANTA_DEB does not name the package to test")
    h.check(os.path.isfile(path), f"{path} does not exist (scripts/package.sh makes it)")
    return path


def runs_and_ends_on_escape(path, workdir, command=None):
    """Runs the program at `path` (through `command` instead, if given) and
    checks its report and its end on Escape, as the module's text says."""
    name = os.path.basename(path)
    width, height = PROGRAMS[name]
    label = " ".join(command) if command else path
    with h.Session(path, width, height, workdir, command=command) as s:
        s.end("Escape", label)
    c.check_only_none(s.program.frames, label)
    print(f"{label}: {len(s.program.frames)} frames reported, exit status 0 on Escape")
