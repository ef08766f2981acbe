"""Harness for driving the real Kolvanta programs under Xvfb.

A test starts its own X server, starts a program on it, drives it with
xdotool as a person would, reads its console report and looks at screenshots.
Everything here uses the Python standard library and the command-line tools
Xvfb, xdotool, ImageMagick's `import` and x11-utils' `xwininfo`/`xprop`; the
few requests that no tool makes (a close request, the keyboard's repeat
settings) go to libX11 through ctypes.

Main pieces:

    with Session(path, 800, 600, workdir) as s:   # own Xvfb, program, window found
        s.input.key("Down", count=45)             # xdotool keys (XTEST)
        s.program.settle()                        # a few frames after the input
        image = s.screenshot("turned")            # Image; also workdir/turned.png
        image.pixel(400, 300)                     # -> (r, g, b)
        s.pointer.click(44, 486)                  # the program's hidden, virtual cursor
        s.program.frames[-1]                      # Frame(kind, points, text)
        status = s.escape()                       # Escape held until it exits

The parts stand alone as well: XServer (Xvfb on a display it picks itself),
Program (a program's console parsed into frames; wait_frames, wait_exit),
ReportParser / parse_report (the three report messages and nothing else),
Input and VirtualPointer (keyboard and mouse), screenshot / Image (pixels
and PNG files), window_info / window_title / list_windows, and through libX11
send_close_request, keyboard_repeat and set_keyboard_repeat.

Every server and program started here is registered and killed when the
process ends (normally, by an exception, or by SIGTERM/SIGINT/SIGHUP), so a
failing test leaves nothing behind. Only processes started by this module are
ever signalled, and only by their own process id.

`TestFailure`, `check` and `run_test` give each test script the same command
line (`--build-dir DIR`, `--artifacts DIR`) and the same way of failing: a
clear message on stderr and exit status 1; `known_fault` marks a block that
fails because of a known, not yet mended fault of the program.
"""

import argparse
import atexit
import contextlib
import ctypes
import ctypes.util
import os
import pty
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import tty
import zlib
from collections import namedtuple

# --- Failures and the test command line -------------------------------------


class TestFailure(Exception):
    """A check of a test failed; the message says what was expected and seen."""


class HarnessError(Exception):
    """The harness could not do its job (no server, a tool failed, a timeout)."""


class ServerLost(HarnessError):
    """The X server stopped accepting clients (the machine's fault, not the
    program's)."""


class StartFailed(TestFailure):
    """The program ended before its window appeared, the server still up."""


def check(condition, message):
    """Raises TestFailure with `message` unless `condition` holds."""
    if not condition:
        raise TestFailure(message)


def run_test(main, description):
    """Runs `main(args)` as a test script and exits with its status.

    The command line is `--build-dir DIR` (where the programs are built) and
    optionally `--artifacts DIR` (where screenshots and console logs are
    kept; by default a temporary directory that is removed after a pass and
    kept, with its path printed, after a failure). `main` gets the parsed
    arguments with `build_dir` and `artifacts` set; it passes by returning and
    fails by raising (TestFailure for a failed check).
    """
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--build-dir", required=True, help="CMake build directory")
    parser.add_argument("--artifacts", help="directory for screenshots and logs")
    args = parser.parse_args()
    args.build_dir = os.path.abspath(args.build_dir)
    own_artifacts = args.artifacts is None
    if own_artifacts:
        args.artifacts = tempfile.mkdtemp(prefix="kolvanta-e2e-")
    else:
        os.makedirs(args.artifacts, exist_ok=True)
    name = os.path.basename(sys.argv[0])
    try:
        main(args)
    except (TestFailure, ReportError) as e:
        print(f"FAIL {name}: {e}", file=sys.stderr)
        print(f"artifacts kept in {args.artifacts}", file=sys.stderr)
        sys.exit(1)
    except Exception:
        traceback.print_exc()
        print(f"ERROR {name}; artifacts kept in {args.artifacts}", file=sys.stderr)
        sys.exit(2)
    finally:
        cleanup()
    if own_artifacts:
        shutil.rmtree(args.artifacts, ignore_errors=True)
    print(f"PASS {name}")
    sys.exit(0)


@contextlib.contextmanager
def known_fault(description):
    """Marks a block that fails because of a fault of the program that is
    known and not yet mended. A TestFailure inside is printed as an expected
    failure and the test goes on; a block that passes fails the test, so that
    the mark is removed once the fault is mended."""
    try:
        yield
    except TestFailure as e:
        print(f"expected failure ({description}): {e}")
        return
    raise TestFailure(f"passed although marked as a known fault ({description}): "
                      f"remove the mark")


def program_path(build_dir, name):
    """Path of a built program, checked to exist."""
    path = os.path.join(build_dir, name)
    if not os.access(path, os.X_OK):
        raise HarnessError(f"{path} is not built")
    return path


# --- Process registry and clean-up ------------------------------------------

_live = []  # Popen objects started here and not yet reaped
_live_lock = threading.RLock()


def _register(proc):
    with _live_lock:
        _live.append(proc)


def _unregister(proc):
    with _live_lock:
        if proc in _live:
            _live.remove(proc)


def stop_process(proc, grace=5.0):
    """Ends one process started here: SIGTERM, then SIGKILL after `grace` s.

    Returns its exit status (negative for a signal)."""
    if proc.poll() is None:
        try:
            proc.terminate()
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        except ProcessLookupError:
            pass
    _unregister(proc)
    return proc.returncode


def cleanup():
    """Kills every process that this module started and that still runs.

    Programs go before servers, newest first."""
    with _live_lock:
        procs = list(reversed(_live))
    for proc in procs:
        stop_process(proc, grace=2.0)


def _on_signal(signum, _frame):
    cleanup()
    sys.exit(128 + signum)


atexit.register(cleanup)
for _sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    signal.signal(_sig, _on_signal)


def _wait_until(predicate, timeout, what, interval=0.02):
    """Polls `predicate` until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise HarnessError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


# --- X server ----------------------------------------------------------------


class XServer:
    """An Xvfb server on a display number that the server picks itself.

    `XServer(width, height)` with depth 24; `start()` / `stop()` or use it as a
    context manager. `name` is the display (":N"); `env()` gives an
    environment for a client of it."""

    def __init__(self, width=800, height=600, depth=24):
        self.width, self.height, self.depth = width, height, depth
        self.proc = None
        self.name = None

    def start(self, timeout=20.0):
        read_fd, write_fd = os.pipe()
        try:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                 f"{self.width}x{self.height}x{self.depth}", "-nolisten", "tcp"],
                pass_fds=(write_fd,), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_fd)
        _register(self.proc)
        # The server writes its display number once it accepts clients.
        number = b""
        deadline = time.monotonic() + timeout
        try:
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or self.proc.poll() is not None:
                    self.stop()
                    raise HarnessError("Xvfb did not start")
                chunk = os.read(read_fd, 16)
                if not chunk:
                    self.stop()
                    raise HarnessError("Xvfb closed its display pipe")
                number += chunk
        finally:
            os.close(read_fd)
        self.name = ":" + number.decode().strip()
        if not self.reachable():
            self.stop()
            raise HarnessError(f"Xvfb on {self.name} does not accept clients")
        return self

    def reachable(self):
        """Whether the server runs and accepts a client connection."""
        if self.proc is None or self.proc.poll() is not None:
            return False
        lib = _libx11()
        dpy = lib.XOpenDisplay(self.name.encode())
        if not dpy:
            return False
        lib.XCloseDisplay(dpy)
        return True

    def env(self, base=None):
        """An environment for a client of this server."""
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.name
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def stop(self):
        if self.proc is not None:
            stop_process(self.proc)
            self.proc = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.stop()


def unused_display(start=6000):
    """A display name on which no X server listens, for testing a program
    without a display. Servers started with -displayfd take the lowest free
    numbers, so a high one stays unused while the test runs."""
    with open("/proc/net/unix") as f:
        used = {int(n) for n in re.findall(r"/tmp/\.X11-unix/X(\d+)", f.read())}
    number = start
    while number in used or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


# --- The console report --------------------------------------------------------

Frame = namedtuple("Frame", "kind points text")
Frame.__doc__ = """One frame's report: kind is "none", "point" or "segment"; points
is a tuple of (x, y, z) float tuples (empty, one or two); text is the message."""

_NUM = r"(-?[0-9]+\.[0-9]{6})"
_TRIPLE = rf"\({_NUM}, {_NUM}, {_NUM}\)"
_HEAD_NONE = "Nema preseka!\n"
_HEAD_POINT = "Presek je tacka:\n"
_HEAD_SEGMENT = "Presek je duz:\n"
_LINE_POINT = re.compile(rf"{_TRIPLE}\n")
_LINE_SEGMENT = re.compile(rf"{_TRIPLE} -> {_TRIPLE}\n")


class ReportError(Exception):
    """The console held something other than the three report messages."""


class ReportParser:
    """Incremental parser of the per-frame console report.

    Accepts exactly "Nema preseka!\\n", "Presek je tacka:\\n(x, y, z)\\n" and
    "Presek je duz:\\n(x, y, z) -> (x, y, z)\\n", each number written as %f
    writes a finite double (optional minus, digits, point, six digits).
    Anything else, nan and inf included, raises ReportError. A message cut
    short at the end of the text is kept until more text arrives.

    With crlf=True (a Windows program's console) every line must end with
    "\r\n" instead, and a bare "\n" is an error."""

    def __init__(self, crlf=False):
        self.rest = ""
        self.offset = 0  # characters consumed so far, for error messages
        self.crlf = crlf
        self._cr = ""  # a "\r" at the end of the text fed so far

    def _lines(self, text):
        """Text with "\r\n" line ends turned into "\n" (crlf only)."""
        if not self.crlf:
            return text
        text = self._cr + text
        self._cr = "\r" if text.endswith("\r") else ""
        if self._cr:
            text = text[:-1]
        if re.search(r"(?<!\r)\n", text):
            raise ReportError(f"a line ends with a bare \\n after character {self.offset}: "
                              f"{text[:80]!r}")
        return text.replace("\r\n", "\n")

    def feed(self, text):
        """Adds text and returns the list of Frames it completes."""
        self.rest += self._lines(text)
        frames = []
        while self.rest:
            frame, used = self._one()
            if frame is None:
                break
            frames.append(frame)
            self.rest = self.rest[used:]
            self.offset += used
        return frames

    def _fail(self, why):
        raise ReportError(f"{why} at character {self.offset}: {self.rest[:80]!r}")

    def _one(self):
        rest = self.rest
        for head, line in ((_HEAD_NONE, None), (_HEAD_POINT, _LINE_POINT),
                           (_HEAD_SEGMENT, _LINE_SEGMENT)):
            if rest.startswith(head):
                if line is None:
                    return Frame("none", (), head), len(head)
                end = rest.find("\n", len(head))
                if end < 0:
                    return None, 0  # second line not complete yet
                match = line.fullmatch(rest, len(head), end + 1)
                if match is None:
                    self._fail("malformed coordinates")
                values = [float(v) for v in match.groups()]
                points = tuple(tuple(values[i:i + 3]) for i in range(0, len(values), 3))
                kind = "point" if line is _LINE_POINT else "segment"
                return Frame(kind, points, rest[:end + 1]), end + 1
            if head.startswith(rest):
                return None, 0  # first line not complete yet
        self._fail("unexpected console output")

    def finish(self):
        """Checks that no partial message is left (call after a normal exit)."""
        if self.rest or self._cr:
            self._fail("incomplete message at the end")


def parse_report(text):
    """Parses a complete console report into a list of Frames."""
    parser = ReportParser()
    frames = parser.feed(text)
    parser.finish()
    return frames


def collapse(kinds):
    """Run-length form of a sequence: [(kind, count), ...]."""
    runs = []
    for kind in kinds:
        if runs and runs[-1][0] == kind:
            runs[-1][1] += 1
        else:
            runs.append([kind, 1])
    return [tuple(r) for r in runs]


# --- A program under test -----------------------------------------------------


class Program:
    """A program started on an XServer, with its console parsed into frames.

    console="pty" (default) gives the program a terminal as standard output,
    so it writes line by line as it does for a person at a console; its text
    is copied to `workdir/<name>.stdout`. console="file" sends standard output
    straight to that file, where the C library buffers it in blocks. Standard
    error always goes to `workdir/<name>.stderr`.

    `command` replaces the command line [path] (a program run through
    wine64, say); `crlf` makes the report's lines end with "\r\n".

    `frames` is the list of Frames parsed so far; `poll()` reads new output,
    `wait_frames(n)` waits for n more, `wait_exit(t)` for the exit status."""

    def __init__(self, path, xserver, workdir, console="pty", env=None, name=None, command=None,
                 crlf=False):
        self.path = path
        self.command = list(command) if command else [path]
        self.xserver = xserver
        self.workdir = workdir
        self.console = console
        self.env = env if env is not None else (xserver.env() if xserver else dict(os.environ))
        # Leaks alone do not change the exit status of a sanitizer build; see
        # stderr_own() for how they are judged.
        self.env.setdefault("LSAN_OPTIONS", "exitcode=0")
        self.name = name or os.path.basename(path)
        self.stdout_path = os.path.join(workdir, self.name + ".stdout")
        self.stderr_path = os.path.join(workdir, self.name + ".stderr")
        self.proc = None
        self.frames = []
        self.parser = ReportParser(crlf=crlf)
        self._file_pos = 0
        self._reader = None
        self._chunks = []
        self._chunks_lock = threading.Lock()

    # Start and stop.

    def start(self):
        os.makedirs(self.workdir, exist_ok=True)
        self._stderr = open(self.stderr_path, "wb")
        self._stdout_file = open(self.stdout_path, "wb")
        if self.console == "pty":
            master, slave = pty.openpty()
            tty.setraw(slave)  # no newline translation: bytes as written
            try:
                self.proc = subprocess.Popen(self.command, stdin=subprocess.DEVNULL, stdout=slave,
                                             stderr=self._stderr, env=self.env, cwd=self.workdir)
            finally:
                os.close(slave)
            _register(self.proc)
            self._reader = threading.Thread(target=self._read_pty, args=(master,), daemon=True)
            self._reader.start()
        elif self.console == "file":
            self.proc = subprocess.Popen(self.command, stdin=subprocess.DEVNULL,
                                         stdout=self._stdout_file, stderr=self._stderr,
                                         env=self.env, cwd=self.workdir)
            _register(self.proc)
        else:
            raise ValueError(f"unknown console {self.console!r}")
        return self

    def _read_pty(self, master):
        try:
            while True:
                try:
                    data = os.read(master, 65536)
                except OSError:  # EIO: the program closed the terminal
                    break
                if not data:
                    break
                self._stdout_file.write(data)
                self._stdout_file.flush()
                with self._chunks_lock:
                    self._chunks.append(data)
        finally:
            os.close(master)

    def stop(self):
        """Kills the program if it still runs; returns its exit status."""
        if self.proc is None:
            return None
        status = stop_process(self.proc)
        self._close()
        return status

    def _close(self):
        if self._reader is not None:
            self._reader.join(5)
        for f in (getattr(self, "_stderr", None), getattr(self, "_stdout_file", None)):
            if f is not None and not f.closed:
                f.close()

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.stop()

    # Output.

    def _new_text(self):
        if self.console == "pty":
            with self._chunks_lock:
                data, self._chunks = b"".join(self._chunks), []
        else:
            with open(self.stdout_path, "rb") as f:
                f.seek(self._file_pos)
                data = f.read()
            self._file_pos += len(data)
        return data.decode("utf-8", errors="replace")

    def poll(self):
        """Parses what the program wrote since the last call; returns the new
        Frames (they are also appended to `frames`)."""
        new = self.parser.feed(self._new_text())
        self.frames.extend(new)
        return new

    def stdout_text(self):
        with open(self.stdout_path, "rb") as f:
            return f.read().decode("utf-8", errors="replace")

    def stderr_text(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", errors="replace")

    def stderr_own(self):
        """Standard error without the leak reports that a sanitizer build
        makes for memory that is not the program's own (see own_stderr)."""
        return own_stderr(self.stderr_text(), [os.path.realpath(self.path), SOURCE_DIR])

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_frames(self, count, timeout=60.0):
        """Waits until `count` more frames than now have been reported.

        Returns the index in `frames` of the first of them."""
        self.poll()
        first = len(self.frames)

        def enough():
            self.poll()
            if len(self.frames) >= first + count:
                return True
            if not self.running():
                raise HarnessError(f"{self.name} exited with {self.proc.returncode} "
                                   f"while frames were awaited")
            return False

        _wait_until(enough, timeout, f"{count} frames of {self.name}")
        return first

    def settle(self, count=6, timeout=60.0):
        """Waits a few frames so that input sent before is handled and the
        picture and the report show its effect. Returns the last Frame."""
        self.wait_frames(count, timeout)
        return self.frames[-1]

    def wait_for_frame(self, predicate, timeout=60.0, what="a frame"):
        """Waits for a new frame for which predicate(frame) holds; returns it."""
        self.poll()
        start = len(self.frames)

        def found():
            self.poll()
            for frame in self.frames[start:]:
                if predicate(frame):
                    return frame
            if not self.running():
                raise HarnessError(f"{self.name} exited while waiting for {what}")
            return None

        return _wait_until(found, timeout, what)

    def wait_exit(self, timeout=30.0):
        """Waits for the program to end by itself; returns its exit status.

        The rest of its output is parsed; a partial message then is an error.
        Raises HarnessError (after killing it) if it is still running."""
        try:
            status = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.stop()
            raise HarnessError(f"{self.name} did not exit within {timeout} s")
        _unregister(self.proc)
        self._close()
        self.poll()
        self.parser.finish()
        return status

    # Window.

    def wait_window(self, title="Vadrosel", timeout=30.0):
        """Waits until a window with this exact title is mapped and the
        program has reported at least one frame; returns the window id."""

        def mapped():
            if not self.running():
                if not self.xserver.reachable():
                    raise ServerLost(f"{self.name} exited with {self.proc.returncode}: the X "
                                     f"server {self.xserver.name} no longer accepts clients")
                raise StartFailed(f"{self.name} exited with {self.proc.returncode} "
                                  f"before its window appeared; stderr: "
                                  f"{self.stderr_text()!r}")
            for wid, name in list_windows(self.xserver):
                if name == title and window_info(self.xserver, wid)["Map State"] == "IsViewable":
                    return wid
            return None

        wid = _wait_until(mapped, timeout, f"window {title!r}", interval=0.1)
        self.wait_frames(1, timeout)
        return wid


SOURCE_DIR = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                           "..", "src")) + os.sep


def own_stderr(text, own_paths):
    """Drops LeakSanitizer's report from a program's standard error when none
    of its leaks has a stack frame in `own_paths` (the program and its
    sources). A program built with the address sanitizer that opens an
    OpenGL window reports at exit a few small leaks of the GL driver, which
    is unloaded before the report (its frames read "<unknown module>"); they
    are not the program's. A leak with a frame of its own, and every other
    report, is kept."""
    error = text.find("ERROR: LeakSanitizer: detected memory leaks")
    if error < 0:
        return text
    start = text.rfind("=" * 20, 0, error)  # the rule line that opens the report
    start = text.rfind("\n", 0, start if start >= 0 else error) + 1
    end = re.compile(r"SUMMARY: AddressSanitizer: \d+ byte\(s\) leaked in \d+ "
                     r"allocation\(s\)\.\n?").search(text, error)
    if end is None:
        return text
    report = text[start:end.end()]
    leaks = [b for b in re.split(r"\n\s*\n", report) if re.match(r"\s*(Direct|Indirect) leak", b)]
    if any(path in b for b in leaks for path in own_paths):
        return text
    rest = text[:start] + text[end.end():]
    return rest if rest.strip() else ""


# --- Windows ------------------------------------------------------------------


def _x_tool(xserver, args, timeout=20.0):
    result = subprocess.run(args, env=xserver.env(), stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=timeout)
    if result.returncode != 0:
        raise HarnessError(f"{' '.join(args)} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout


def list_windows(xserver):
    """Top-level windows of the server as [(id, title)], titles from WM_NAME."""
    out = _x_tool(xserver, ["xwininfo", "-root", "-children"]).decode(errors="replace")
    windows = []
    for m in re.finditer(r'^\s+(0x[0-9a-f]+) (?:"((?:[^"\\]|\\.)*)"|\(has no name\))', out, re.M):
        windows.append((int(m.group(1), 16), m.group(2)))
    return windows


def window_info(xserver, wid):
    """xwininfo's fields of a window as a dict of strings (e.g. "Width",
    "Height", "Absolute upper-left X", "Map State")."""
    out = _x_tool(xserver, ["xwininfo", "-id", str(wid)]).decode(errors="replace")
    info = {}
    for line in out.splitlines():
        key, sep, value = line.strip().partition(":")
        if sep and value:
            info[key.strip()] = value.strip()
    return info


def window_title(xserver, wid):
    """The window's WM_NAME, read with xprop."""
    out = _x_tool(xserver, ["xprop", "-id", str(wid), "WM_NAME"]).decode(errors="replace")
    m = re.search(r'WM_NAME\(\w+\) = "(.*)"', out)
    return m.group(1) if m else None


# --- libX11 through ctypes ------------------------------------------------------

_xlib = None


def _libx11():
    global _xlib
    if _xlib is None:
        name = ctypes.util.find_library("X11") or "libX11.so.6"
        lib = ctypes.CDLL(name)
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XAutoRepeatOn.argtypes = [ctypes.c_void_p]
        lib.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
        lib.XkbSetAutoRepeatRate.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint,
                                             ctypes.c_uint]
        lib.XkbGetAutoRepeatRate.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                             ctypes.POINTER(ctypes.c_uint),
                                             ctypes.POINTER(ctypes.c_uint)]
        lib.XGetKeyboardControl.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        _xlib = lib
    return _xlib


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class _XKeyboardState(ctypes.Structure):
    _fields_ = [("key_click_percent", ctypes.c_int), ("bell_percent", ctypes.c_int),
                ("bell_pitch", ctypes.c_uint), ("bell_duration", ctypes.c_uint),
                ("led_mask", ctypes.c_ulong), ("global_auto_repeat", ctypes.c_int),
                ("auto_repeats", ctypes.c_char * 32)]


class _XConnection:
    def __init__(self, xserver):
        self.lib = _libx11()
        self.dpy = self.lib.XOpenDisplay(xserver.name.encode())
        if not self.dpy:
            raise HarnessError(f"cannot open display {xserver.name}")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.lib.XCloseDisplay(self.dpy)


def send_close_request(xserver, wid):
    """Asks a window to close as a window manager does: a WM_PROTOCOLS
    ClientMessage carrying WM_DELETE_WINDOW, sent to the window itself."""
    with _XConnection(xserver) as x:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = wid
        event.xclient.message_type = x.lib.XInternAtom(x.dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x.lib.XInternAtom(x.dpy, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not x.lib.XSendEvent(x.dpy, wid, 0, 0, ctypes.byref(event)):
            raise HarnessError("XSendEvent failed")
        x.lib.XSync(x.dpy, 0)


def keyboard_repeat(xserver):
    """The server's key repeat: (on, delay_ms, interval_ms)."""
    with _XConnection(xserver) as x:
        state = _XKeyboardState()
        x.lib.XGetKeyboardControl(x.dpy, ctypes.byref(state))
        delay, interval = ctypes.c_uint(), ctypes.c_uint()
        if not x.lib.XkbGetAutoRepeatRate(x.dpy, 0x100, ctypes.byref(delay),
                                          ctypes.byref(interval)):
            raise HarnessError("XkbGetAutoRepeatRate failed")
        return bool(state.global_auto_repeat), delay.value, interval.value


def set_keyboard_repeat(xserver, on=True, delay_ms=250, interval_ms=40):
    """Switches the server's key repeat on or off and sets its timing, as
    `xset r on` and `xset r rate` do."""
    with _XConnection(xserver) as x:
        (x.lib.XAutoRepeatOn if on else x.lib.XAutoRepeatOff)(x.dpy)
        if not x.lib.XkbSetAutoRepeatRate(x.dpy, 0x100, delay_ms, interval_ms):
            raise HarnessError("XkbSetAutoRepeatRate failed")
        x.lib.XSync(x.dpy, 0)


# --- Keyboard and mouse -----------------------------------------------------------


class Input:
    """Keyboard and mouse through xdotool (XTEST), as a person would type.

    Keys are X keysym names ("w", "Down", "Escape"). Events go to the
    window that has the focus, which is the program's: no window manager
    runs and the program takes the focus when its window opens."""

    def __init__(self, xserver):
        self.xserver = xserver

    def xdotool(self, *args):
        return _x_tool(self.xserver, ["xdotool", *map(str, args)]).decode(errors="replace")

    def key(self, *keys, count=1, delay_ms=30):
        """Presses and releases each key in turn, the whole list `count` times,
        with `delay_ms` between key strokes."""
        self.xdotool("key", "--delay", delay_ms, *(list(keys) * count))

    def key_down(self, key):
        self.xdotool("keydown", key)

    def key_up(self, key):
        self.xdotool("keyup", key)

    def hold(self, key, seconds):
        """Holds a key down for a while (the server's key repeat may act)."""
        self.key_down(key)
        try:
            time.sleep(seconds)
        finally:
            self.key_up(key)

    def move_relative(self, dx, dy):
        self.xdotool("mousemove_relative", "--", dx, dy)

    def move_absolute(self, x, y):
        self.xdotool("mousemove", x, y)

    def click(self, button=1):
        self.xdotool("click", button)

    def pointer(self):
        """The server's pointer position (x, y) on the screen."""
        out = self.xdotool("getmouselocation")
        m = re.search(r"x:(-?\d+) y:(-?\d+)", out)
        return int(m.group(1)), int(m.group(2))


class VirtualPointer:
    """Moves the position that a program with a disabled (hidden, captured)
    GLFW cursor sees, by relative motion.

    Such a program keeps its own position, starting at (0, 0), and adds the
    pointer's motion to it; after every motion it sees, it warps the pointer
    back to the centre of its window. A second motion sent before that warp
    can be lost (the warp overwrites it), and the pointer cannot leave the
    window while it is captured. So each step stays well inside half the
    window, and the next step waits until the pointer is back at the centre,
    which shows that the program has taken the step."""

    def __init__(self, input_, window_width, window_height, window_x=0, window_y=0):
        self.input = input_
        self.centre = (window_x + window_width // 2, window_y + window_height // 2)
        self.max_step = min(window_width, window_height) // 2 - 20
        self.position = (0, 0)  # where the program's position should be

    def move_to(self, x, y, timeout=10.0):
        """Moves the program's position to (x, y) in window pixels.

        Raises TestFailure when the program does not capture the pointer
        (it never brings the pointer back to its window's centre)."""
        while self.position != (x, y):
            dx = max(-self.max_step, min(self.max_step, x - self.position[0]))
            dy = max(-self.max_step, min(self.max_step, y - self.position[1]))
            self._await_centre(timeout, "before")
            self.input.move_relative(dx, dy)
            self.position = (self.position[0] + dx, self.position[1] + dy)
            self._await_centre(timeout, "after")

    def _await_centre(self, timeout, when):
        try:
            _wait_until(lambda: self.input.pointer() == self.centre, timeout,
                        "the pointer at the window's centre")
        except HarnessError:
            raise TestFailure(f"the program does not hold the pointer at its window's centre "
                              f"{self.centre} ({when} a relative motion towards "
                              f"{self.position}; the pointer is at {self.input.pointer()}): "
                              f"the hidden cursor does not capture the mouse") from None

    def click(self, x, y, button=1):
        """Moves to (x, y) in window pixels and clicks there."""
        self.move_to(x, y)
        self.input.click(button)


# --- Screenshots ------------------------------------------------------------------


class Image:
    """An RGB picture: `pixel(x, y)` -> (r, g, b), origin at the top left."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        x, y = int(x), int(y)
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x}, {y}) outside {self.width}x{self.height}")
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def region(self, x0, y0, x1, y1):
        """Pixels of the box [x0, x1) x [y0, y1) as [((x, y), (r, g, b))]."""
        return [((x, y), self.pixel(x, y))
                for y in range(max(0, int(y0)), min(self.height, int(y1)))
                for x in range(max(0, int(x0)), min(self.width, int(x1)))]

    def save_png(self, path):
        """Writes the picture as a PNG file, for a person to look at."""
        rows = b"".join(b"\x00" + self.data[3 * self.width * y:3 * self.width * (y + 1)]
                        for y in range(self.height))

        def chunk(tag, body):
            return (struct.pack(">I", len(body)) + tag + body +
                    struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(rows, 6)))
            f.write(chunk(b"IEND", b""))


def parse_ppm(data):
    """Reads a binary PPM (P6, maxval 255) into an Image."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1  # the single whitespace after maxval
    if fields[0] != b"P6" or fields[3] != b"255":
        raise HarnessError(f"unsupported PPM header {fields}")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos:pos + 3 * width * height]
    if len(pixels) != 3 * width * height:
        raise HarnessError("truncated PPM")
    return Image(width, height, pixels)


def screenshot(xserver, save_as=None):
    """Captures the whole screen (the root window) with ImageMagick's import.

    With `save_as`, also writes it as a PNG there."""
    ppm = _x_tool(xserver, ["import", "-window", "root", "-depth", "8", "ppm:-"], timeout=60)
    image = parse_ppm(ppm)
    if save_as:
        image.save_png(save_as)
    return image


def colour_near(actual, expected, tolerance=40):
    """Whether each channel of `actual` is within `tolerance` of `expected`."""
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


# --- One program on its own server ---------------------------------------------------


class Session:
    """A program running on its own Xvfb screen, with its window found and
    input ready: the usual start of an end-to-end test.

        with Session(path, 800, 600, workdir) as s:
            s.input.key("w"); s.program.settle()
            image = s.screenshot("after-w")   # also saved as workdir/after-w.png

    `server`, `program`, `input`, `window` (id) and `pointer` (a
    VirtualPointer over the window) are set once it has started; the first
    frames have been drawn by then. Leaving the block stops both processes."""

    def __init__(self, path, width, height, workdir, console="pty", screen=None, command=None,
                 crlf=False):
        self.path, self.width, self.height, self.workdir = path, width, height, workdir
        self.console = console
        self.command, self.crlf = command, crlf
        self.screen = screen or (width, height)
        self.server = self.program = self.input = self.window = self.pointer = None

    def __enter__(self):
        # A server that stops accepting clients before the program connects
        # (seen on a machine shared with other X servers) costs one retry, and
        # so does a start that ends with status 1 before the window appears
        # while the server still answers: seen a few times in a hundred
        # starts on a heavily loaded machine, never reproduced alone. A
        # program that cannot open its window at all still fails the second
        # start.
        try:
            return self._start()
        except (ServerLost, StartFailed) as e:
            print(f"note: starting again after: {e}", flush=True)
            return self._start()

    def _start(self):
        try:
            self.server = XServer(*self.screen).start()
            self.program = Program(self.path, self.server, self.workdir, console=self.console,
                                   command=self.command, crlf=self.crlf).start()
            self.window = self.program.wait_window()
            self.input = Input(self.server)
            info = window_info(self.server, self.window)
            self.pointer = VirtualPointer(self.input, int(info["Width"]), int(info["Height"]),
                                          int(info["Absolute upper-left X"]),
                                          int(info["Absolute upper-left Y"]))
            self.program.wait_frames(5)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *_):
        if self.program is not None:
            self.program.stop()
        if self.server is not None:
            self.server.stop()

    def screenshot(self, name=None):
        """The screen now; with a name, also saved as workdir/<name>.png."""
        path = os.path.join(self.workdir, name + ".png") if name else None
        return screenshot(self.server, path)

    def escape(self, timeout=30.0):
        """Holds Escape until the program has ended; returns its exit status."""
        self.input.key_down("Escape")
        try:
            return self.program.wait_exit(timeout)
        finally:
            if self.server.reachable():
                self.input.key_up("Escape")
