"""Harness for driving the real Kolvanta programs under Xvfb.

A test starts its own X server, on a screen larger than the program's window
unless it asks otherwise, optionally with Debian's openbox as the window
manager, starts a program on it, drives it with xdotool as a person would,
reads its console report and looks at screenshots. It runs on Debian's own
Python (/usr/bin/python3) with Debian's packages: python3-pil for pictures,
python3-xlib for the X requests that no tool makes (close requests, the
focus, the keyboard's repeat switch); and the command-line tools Xvfb,
openbox, xdotool, ImageMagick's `import`, x11-utils' `xwininfo` and
x11-xserver-utils' `xset` (the repeat's timing).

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
and PNG files), WindowManager (openbox), window_info / window_rect /
window_title / list_windows / active_window / focus_window,
send_close_request, keyboard_repeat and set_keyboard_repeat.

Every server and program started here is registered and killed when the
process ends (normally, by an exception, or by SIGTERM/SIGINT/SIGHUP), so a
failing test leaves nothing behind. Only processes started by this module are
ever signalled, and only by their own process id.

`TestFailure`, `check` and `run_test` give each test script the same command
line (`--build-dir DIR`, `--artifacts DIR`) and the same way of failing: a
clear message on stderr and exit status 1.
"""

import argparse
import atexit
import io
import math
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import tty
from collections import namedtuple

import PIL.Image
import Xlib.display
import Xlib.error
import Xlib.ext.xtest
import Xlib.protocol.event
import Xlib.XK
from Xlib import X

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


class _DisplayServer:
    """What XServer and Weston share: a process that serves X clients on the
    display `name`, started by `start()` and ended by `stop()`."""

    proc = None
    name = None

    def reachable(self):
        """Whether the server runs and accepts a client connection."""
        if self.proc is None or self.proc.poll() is not None:
            return False
        try:
            Xlib.display.Display(self.name).close()
        except (Xlib.error.DisplayError, OSError):
            return False
        return True

    def env(self, base=None):
        """An environment for a client of this server."""
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.name
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def __enter__(self):
        return self.start()

    def __exit__(self, *_):
        self.stop()


class XServer(_DisplayServer):
    """An Xvfb server on a display number that the server picks itself.

    `XServer(width, height)` with depth 24; `start()` / `stop()` or use it as a
    context manager. `name` is the display (":N"); `env()` gives an
    environment for a client of it.

    The server never resets (-noreset). An X server that is not told so
    resets whenever its last client leaves, and closes every connection that
    it accepted meanwhile: between two programs, or while a program starts
    and the harness's short connections that look for its window come and
    go, the program's own connection was closed now and then ("GLFW error
    0x10008: X11: Failed to open display"; exit status 1 before any window),
    and so was the harness's ("Connection reset by peer"). A desktop's X
    server always has clients (the window manager, the panel) and never
    resets under a starting program either."""

    def __init__(self, width=800, height=600, depth=24):
        self.width, self.height, self.depth = width, height, depth
        self.proc = None
        self.name = None

    def start(self, timeout=20.0):
        read_fd, write_fd = os.pipe()
        try:
            self.proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                 f"{self.width}x{self.height}x{self.depth}", "-nolisten", "tcp", "-noreset"],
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

    def stop(self):
        if self.proc is not None:
            stop_process(self.proc)
            self.proc = None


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
    `runtime_lines`, a regular expression, picks out the lines on standard
    error that are not the program's own but those of what runs it (Wine's
    messages): they are kept in `workdir/<name>.runtime.log` and left out of
    `stderr_text()`.

    `frames` is the list of Frames parsed so far; `poll()` reads new output,
    `wait_frames(n)` waits for n more, `wait_exit(t)` for the exit status."""

    def __init__(self, path, xserver, workdir, console="pty", env=None, name=None, command=None,
                 crlf=False, runtime_lines=None):
        self.path = path
        self.command = list(command) if command else [path]
        self.xserver = xserver
        self.workdir = workdir
        self.console = console
        self.env = env if env is not None else (xserver.env() if xserver else dict(os.environ))
        # Leaks alone do not change the exit status of a sanitizer build; see
        # stderr_own() for how they are judged.
        self.env.setdefault("LSAN_OPTIONS", "exitcode=0")
        # The window layer writes GLFW's errors to stderr: a start that fails
        # says why in the test's log.
        self.env["KOLVANTA_GLFW_ERRORS"] = "1"
        self.name = name or os.path.basename(path)
        self.stdout_path = os.path.join(workdir, self.name + ".stdout")
        self.stderr_path = os.path.join(workdir, self.name + ".stderr")
        self.runtime_lines = re.compile(runtime_lines) if runtime_lines else None
        self.runtime_log_path = os.path.join(workdir, self.name + ".runtime.log")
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
        """What the program wrote on standard error, without its runtime's
        lines (see runtime_lines), which go to their own log."""
        with open(self.stderr_path, "rb") as f:
            text = f.read().decode("utf-8", errors="replace")
        if self.runtime_lines is None:
            return text
        own, runtime = [], []
        for line in text.splitlines(keepends=True):
            (runtime if self.runtime_lines.match(line) else own).append(line)
        with open(self.runtime_log_path, "w", encoding="utf-8") as f:
            f.writelines(runtime)
        return "".join(own)

    def runtime_log(self):
        """The lines of the runtime (see runtime_lines) so far."""
        self.stderr_text()
        with open(self.runtime_log_path, encoding="utf-8") as f:
            return f.read()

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
                why = f"stderr: {self.stderr_text()!r}"
                if self.runtime_lines is not None:
                    why += f"; its runtime said: {self.runtime_log()[-2000:]!r}"
                raise StartFailed(f"{self.name} exited with {self.proc.returncode} "
                                  f"before its window appeared; {why}")
            return viewable_window(self.xserver, title)

        wid = _wait_until(mapped, timeout, f"window {title!r}", interval=0.1)
        self.wait_frames(1, timeout)
        return wid


def launch(path, xserver, workdir, **options):
    """Starts a program and waits for its window: a started Program."""
    prog = Program(path, xserver, workdir, **options).start()
    try:
        prog.wait_window()
    except BaseException:
        prog.stop()
        raise
    return prog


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


class XConnection:
    """A client connection to an XServer through python-xlib, closed on
    leaving the block: `with XConnection(server) as d: ...`."""

    def __init__(self, xserver):
        try:
            self.display = Xlib.display.Display(xserver.name)
        except (Xlib.error.DisplayError, OSError) as e:
            raise HarnessError(f"cannot open display {xserver.name}: {e}") from None

    def __enter__(self):
        return self.display

    def __exit__(self, *_):
        self.display.close()


def _wm_name(d, window):
    try:
        name = window.get_full_property(d.intern_atom("WM_NAME"), X.AnyPropertyType)
    except Xlib.error.XError:
        return None  # the window went away meanwhile
    if name is None:
        return None
    value = name.value
    return value.decode(errors="replace") if isinstance(value, bytes) else str(value)


def list_windows(xserver):
    """Every window of the server below the root, frames of a window manager
    and their clients included, as [(id, title)], titles from WM_NAME
    (None where a window has none)."""
    windows = []
    with XConnection(xserver) as d:
        todo = [d.screen().root]
        while todo:
            try:
                children = todo.pop().query_tree().children
            except Xlib.error.XError:
                continue
            for child in children:
                windows.append((child.id, _wm_name(d, child)))
                todo.append(child)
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


def window_rect(xserver, wid):
    """(x, y, width, height) of a window's drawing area on the screen."""
    info = window_info(xserver, wid)
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


def window_title(xserver, wid):
    """The window's WM_NAME."""
    with XConnection(xserver) as d:
        return _wm_name(d, d.create_resource_object("window", wid))


def send_close_request(xserver, wid):
    """Asks a window to close as a window manager does: a WM_PROTOCOLS
    ClientMessage carrying WM_DELETE_WINDOW, sent to the window itself."""
    with XConnection(xserver) as d:
        window = d.create_resource_object("window", wid)
        event = Xlib.protocol.event.ClientMessage(
            window=window, client_type=d.intern_atom("WM_PROTOCOLS"),
            data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=0)
        d.sync()


def keyboard_repeat(xserver):
    """The server's key repeat: (on, delay_ms, interval_ms). The switch comes
    from the core protocol, the timing from xset (python-xlib has no XKB)."""
    with XConnection(xserver) as d:
        on = d.get_keyboard_control().global_auto_repeat == X.AutoRepeatModeOn
    out = _x_tool(xserver, ["xset", "q"]).decode(errors="replace")
    m = re.search(r"auto repeat delay:\s*(\d+)\s+repeat rate:\s*(\d+)", out)
    if m is None:
        raise HarnessError(f"xset q does not show the key repeat: {out[:200]!r}")
    return on, int(m.group(1)), round(1000 / int(m.group(2)))


def set_keyboard_repeat(xserver, on=True, delay_ms=250, interval_ms=40):
    """Switches the server's key repeat on or off and sets its timing, as
    `xset r on` and `xset r rate` do."""
    with XConnection(xserver) as d:
        mode = X.AutoRepeatModeOn if on else X.AutoRepeatModeOff
        d.change_keyboard_control(auto_repeat_mode=mode)
        d.sync()
    _x_tool(xserver, ["xset", "r", "rate", str(delay_ms), str(round(1000 / interval_ms))])


# --- Keyboard and mouse -----------------------------------------------------------


class Input:
    """Keyboard and mouse through xdotool (XTEST), as a person would type.

    Keys are X keysym names ("w", "Down", "Escape"). Events go to the
    window that has the focus, which is the program's once its window is
    open (it takes the focus, or the window manager gives it), until a test
    gives the focus to another window."""

    def __init__(self, xserver):
        self.xserver = xserver

    def xdotool(self, *args):
        return _x_tool(self.xserver, ["xdotool", *map(str, args)]).decode(errors="replace")

    def key(self, *keys, count=1, delay_ms=30):
        """Presses and releases each key in turn, the whole list `count` times,
        with `delay_ms` between key strokes."""
        self.xdotool("key", "--delay", delay_ms, *(list(keys) * count))

    def tap(self, *keys):
        """Presses the keys in turn and releases them in reverse order, all
        in one go (XTEST): tap("Escape") is the quickest tap there is, and
        reaches a program within one reading of its events;
        tap("Alt_L", "F4") is Alt+F4. Unlike xdotool, which may bind a spare
        key code for a while (a change of the keyboard map, during which a
        window manager reloads its bindings and misses keys), it uses only
        the keys the keyboard map has."""
        with XConnection(self.xserver) as d:
            codes = [d.keysym_to_keycode(Xlib.XK.string_to_keysym(k)) for k in keys]
            if not all(codes):
                raise HarnessError(f"no key code for some of {keys!r}")
            for code in codes:
                Xlib.ext.xtest.fake_input(d, X.KeyPress, code)
            for code in reversed(codes):
                Xlib.ext.xtest.fake_input(d, X.KeyRelease, code)
            d.sync()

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
    pointer's motion to it, converted to its own pixels (`scale` screen
    pixels each, where the window is larger than the program's own size);
    after every motion it sees, it warps the pointer back to the centre of its
    window. A second motion sent before that warp can be lost (the warp
    overwrites it), and the pointer cannot leave the window while it is
    captured. So each step stays well inside half the window, and the next
    step waits until the pointer is back at the centre, which shows that the
    program has taken the step."""

    def __init__(self, input_, rect, scale=1.0):
        self.input = input_
        self.position = (0, 0)  # where the program's position should be, its pixels
        self.sent = (0, 0)      # screen pixels moved since the position was (0, 0)
        self.place(rect, scale)

    def place(self, rect, scale=1.0):
        """Takes the window's rectangle (x, y, width, height) on the screen
        and the scale anew, after the window moved or changed its size."""
        x, y, width, height = rect
        self.rect = rect
        self.centre = (x + width // 2, y + height // 2)
        self.max_step = min(width, height) // 2 - 20
        # Keep the program's position; count the screen motion from here on.
        self.scale = scale
        self.sent = tuple(p * scale for p in self.position)

    def move_to(self, x, y, timeout=10.0):
        """Moves the program's position to (x, y) in its own pixels.

        Raises TestFailure when the program does not capture the pointer
        (it never brings the pointer back to its window's centre)."""
        # The program floors its position: the first whole screen step at or
        # beyond the target, converted, lands on it.
        target = (math.ceil(x * self.scale - 1e-9), math.ceil(y * self.scale - 1e-9))
        while tuple(round(v) for v in self.sent) != target:
            dx = max(-self.max_step, min(self.max_step, target[0] - round(self.sent[0])))
            dy = max(-self.max_step, min(self.max_step, target[1] - round(self.sent[1])))
            self._await_centre(timeout, "before", anywhere=True)
            self.input.move_relative(dx, dy)
            self.sent = (round(self.sent[0]) + dx, round(self.sent[1]) + dy)
            self._await_centre(timeout, "after")
        self.position = (x, y)

    def _await_centre(self, timeout, when, anywhere=False):
        """Waits for the pointer at the window's centre, where the program
        puts it once it has taken a motion; with `anywhere`, a pointer
        anywhere in the window will do (before the first step, or after the
        window changed its size, the pointer rests where the program last
        centred it)."""
        x, y, width, height = self.rect

        def ready():
            px, py = self.input.pointer()
            if anywhere:
                return x <= px < x + width and y <= py < y + height
            return (px, py) == self.centre

        try:
            _wait_until(ready, timeout, "the pointer at the window's centre")
        except HarnessError:
            raise TestFailure(f"the program does not hold the pointer at its window's centre "
                              f"{self.centre} ({when} a relative motion towards "
                              f"{self.position}; the pointer is at {self.input.pointer()}): "
                              f"the hidden cursor does not capture the mouse") from None

    def click(self, x, y, button=1):
        """Moves to (x, y) in the program's pixels and clicks there."""
        self.move_to(x, y)
        self.input.click(button)


# --- Screenshots ------------------------------------------------------------------


class Image:
    """An RGB picture: `pixel(x, y)` -> (r, g, b), origin at the top left.
    `picture` is the PIL image underneath."""

    def __init__(self, picture):
        self.picture = picture.convert("RGB")
        self.width, self.height = self.picture.size
        self._pixels = self.picture.load()

    def pixel(self, x, y):
        x, y = int(x), int(y)
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x}, {y}) outside {self.width}x{self.height}")
        return tuple(self._pixels[x, y])

    def region(self, x0, y0, x1, y1):
        """Pixels of the box [x0, x1) x [y0, y1) as [((x, y), (r, g, b))]."""
        return [((x, y), self.pixel(x, y))
                for y in range(max(0, int(y0)), min(self.height, int(y1)))
                for x in range(max(0, int(x0)), min(self.width, int(x1)))]

    def crop(self, x, y, width, height):
        """The part of the picture from (x, y), width x height pixels."""
        return Image(self.picture.crop((x, y, x + width, y + height)))

    def save_png(self, path):
        """Writes the picture as a PNG file, for a person to look at."""
        self.picture.save(path, "PNG")


def screenshot(xserver, save_as=None, window="root"):
    """Captures the whole screen (the root window), or one window by its id,
    with ImageMagick's import. With `save_as`, also writes it as a PNG there."""
    ppm = _x_tool(xserver, ["import", "-window", str(window), "-depth", "8", "ppm:-"],
                  timeout=60)
    image = Image(PIL.Image.open(io.BytesIO(ppm)))
    if save_as:
        image.save_png(save_as)
    return image


def colour_near(actual, expected, tolerance=40):
    """Whether each channel of `actual` is within `tolerance` of `expected`."""
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


def letterbox(width, height, own_width, own_height):
    """Where a program drawing for own_width x own_height pixels puts its
    picture in a window of width x height: the largest area of the same
    proportions, centred, as (x, y, width, height) from the top left."""
    if width * own_height >= height * own_width:
        w = (2 * height * own_width + own_height) // (2 * own_height)
        return (width - w) // 2, 0, w, height
    h = (2 * width * own_height + own_width) // (2 * own_width)
    return 0, (height - h) // 2, width, h


# --- Window manager -------------------------------------------------------------------


class WindowManager:
    """Debian's openbox on an XServer, with its own default configuration:
    decorated windows, click to focus, a double click on a title bar
    maximises and restores, Alt+F4 closes. `start()` waits until it manages
    the screen."""

    def __init__(self, xserver, workdir):
        self.xserver, self.workdir = xserver, workdir
        self.proc = None

    def start(self, timeout=20.0):
        os.makedirs(self.workdir, exist_ok=True)
        env = self.xserver.env()
        env["XDG_CONFIG_HOME"] = os.path.join(self.workdir, "config")  # no user settings
        with open(os.path.join(self.workdir, "openbox.log"), "wb") as log:
            self.proc = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                         stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        _register(self.proc)
        _wait_until(self.running_wm, timeout, "openbox to manage the screen", interval=0.05)
        return self

    def running_wm(self):
        """Whether a window manager announces itself on the root window."""
        if self.proc.poll() is not None:
            raise HarnessError(f"openbox exited with {self.proc.returncode}")
        with XConnection(self.xserver) as d:
            prop = d.screen().root.get_full_property(
                d.intern_atom("_NET_SUPPORTING_WM_CHECK"), X.AnyPropertyType)
            return prop is not None

    def stop(self):
        if self.proc is not None:
            stop_process(self.proc)
            self.proc = None


def start_client(xserver, args, workdir, name):
    """Starts another X client (xclock, say) on the server, its output kept
    in workdir/<name>.log; it is stopped with everything else."""
    os.makedirs(workdir, exist_ok=True)
    with open(os.path.join(workdir, name + ".log"), "wb") as log:
        proc = subprocess.Popen(args, env=xserver.env(), stdin=subprocess.DEVNULL, stdout=log,
                                stderr=log)
    _register(proc)
    return proc


def viewable_window(xserver, title):
    """The id of a viewable window with this exact title, or None."""
    for wid, name in list_windows(xserver):
        if name == title and window_info(xserver, wid)["Map State"] == "IsViewable":
            return wid
    return None


def wait_for_window(xserver, title, timeout=30.0):
    """The id of a viewable window with this exact title, once there is one."""
    return _wait_until(lambda: viewable_window(xserver, title), timeout, f"window {title!r}",
                       interval=0.1)


def frame_extents(xserver, wid):
    """The window manager's decoration around a window: (left, right, top,
    bottom) from _NET_FRAME_EXTENTS, or None where it set none."""
    with XConnection(xserver) as d:
        window = d.create_resource_object("window", wid)
        prop = window.get_full_property(d.intern_atom("_NET_FRAME_EXTENTS"), X.AnyPropertyType)
        return tuple(prop.value) if prop is not None and len(prop.value) == 4 else None


def active_window(xserver):
    """The window that the window manager names active (_NET_ACTIVE_WINDOW),
    or None."""
    with XConnection(xserver) as d:
        prop = d.screen().root.get_full_property(d.intern_atom("_NET_ACTIVE_WINDOW"),
                                                 X.AnyPropertyType)
        return prop.value[0] if prop is not None and len(prop.value) else None


def focus_window(xserver):
    """The window that has the keyboard focus, as the X server says."""
    with XConnection(xserver) as d:
        focus = d.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id


class Weston(_DisplayServer):
    """Debian's weston compositor on its headless back end with XWayland: a
    Wayland desktop with no screen, whose X server programs reach as
    `name`, like an XServer's. Its output is width x height; it runs in its
    own runtime directory under `workdir`, and its log is kept there."""

    def __init__(self, workdir, width=1280, height=1024):
        self.workdir, self.width, self.height = workdir, width, height
        self.proc = None
        self.name = None
        self.runtime = None

    def start(self, timeout=30.0):
        os.makedirs(self.workdir, exist_ok=True)
        self.runtime = tempfile.mkdtemp(prefix="kolvanta-wayland-")  # mode 0700
        self.log = os.path.join(self.workdir, "weston.log")
        if os.path.exists(self.log):
            os.remove(self.log)  # a log of an earlier run names another display
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["XDG_RUNTIME_DIR"] = self.runtime
        self.proc = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--xwayland", "--socket=wayland-kolvanta",
             f"--width={self.width}", f"--height={self.height}", "--idle-time=0",
             f"--log={self.log}"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        _register(self.proc)

        def listening():
            if self.proc.poll() is not None:
                raise HarnessError(f"weston exited with {self.proc.returncode}; see {self.log}")
            try:
                with open(self.log, errors="replace") as f:
                    m = re.search(r"xserver listening on display (:\d+)", f.read())
            except FileNotFoundError:
                return None
            return m.group(1) if m else None

        self.name = _wait_until(listening, timeout, "weston's X server", interval=0.1)
        return self

    def env(self, base=None):
        """An environment for an X client of weston's XWayland (which starts
        with its first client)."""
        env = super().env(base)
        env["XDG_RUNTIME_DIR"] = self.runtime
        return env

    def stop(self):
        if self.proc is not None:
            stop_process(self.proc)
            self.proc = None
        if self.runtime is not None:
            shutil.rmtree(self.runtime, ignore_errors=True)
            self.runtime = None


# --- One program on its own server ---------------------------------------------------


class Session:
    """A program running on its own Xvfb screen, with its window found and
    input ready: the usual start of an end-to-end test.

        with Session(path, 800, 600, workdir) as s:
            s.input.key("w"); s.program.settle()
            image = s.screenshot("after-w")   # also saved as workdir/after-w.png

    The screen is larger than the window unless `screen` says otherwise
    (1280x1024 by default), and the pointer starts at `pointer` (by default
    far from the window's centre), as on a person's desktop. With wm=True
    Debian's openbox manages the screen and decorates the window.

    `server`, `program`, `input`, `window` (id), `wm` and `pointer` (a
    VirtualPointer over the window) are set once it has started; the first
    frames have been drawn by then. Leaving the block stops every process."""

    def __init__(self, path, width, height, workdir, console="pty", screen=None, command=None,
                 crlf=False, runtime_lines=None, pointer=None, wm=False):
        self.path, self.width, self.height, self.workdir = path, width, height, workdir
        self.console = console
        self.command, self.crlf, self.runtime_lines = command, crlf, runtime_lines
        self.screen = screen or (1280, 1024)
        self.pointer_start = pointer or (self.screen[0] * 4 // 5, self.screen[1] * 5 // 6)
        self.use_wm = wm
        self.server = self.program = self.input = self.window = self.pointer = None
        self.wm = None

    def __enter__(self):
        try:
            self.server = XServer(*self.screen).start()
            self.input = Input(self.server)
            if self.use_wm:
                self.wm = WindowManager(self.server, os.path.join(self.workdir, "wm")).start()
            self.input.move_absolute(*self.pointer_start)
            self.program = Program(self.path, self.server, self.workdir, console=self.console,
                                   command=self.command, crlf=self.crlf,
                                   runtime_lines=self.runtime_lines).start()
            self.window = self.program.wait_window()
            self.pointer = VirtualPointer(self.input, *self.placement())
            self.program.wait_frames(5)
        except BaseException:
            self.__exit__()
            raise
        return self

    def placement(self):
        """The window's rectangle on the screen and the scale of its picture
        (screen pixels per pixel of the program)."""
        rect = window_rect(self.server, self.window)
        scale = min(rect[2] / self.width, rect[3] / self.height)
        return rect, scale

    def replace_pointer(self):
        """Takes the window's place and size anew for the pointer, after the
        window manager moved or resized it."""
        self.pointer.place(*self.placement())

    def __exit__(self, *_):
        if self.program is not None:
            self.program.stop()
        if self.wm is not None:
            self.wm.stop()
        if self.server is not None:
            self.server.stop()

    def screen_shot(self, name=None):
        """The whole screen now; with a name, also saved as workdir/<name>.png."""
        path = os.path.join(self.workdir, name + ".png") if name else None
        return screenshot(self.server, path)

    def screenshot(self, name=None):
        """The window's drawing area now, as it shows on the screen; with a
        name, also saved as workdir/<name>.png."""
        x, y, width, height = window_rect(self.server, self.window)
        image = screenshot(self.server).crop(x, y, width, height)
        if name:
            image.save_png(os.path.join(self.workdir, name + ".png"))
        return image

    def picture(self, name=None):
        """The part of the window that the program's picture fills: all of
        its drawing area at the program's own size, the largest centred area
        of the same proportions at any other. It is drawn for that size, so
        the view's pixel arithmetic holds with the picture's own width and
        height."""
        window = self.screenshot(name)
        return window.crop(*letterbox(window.width, window.height, self.width, self.height))

    def escape(self, timeout=30.0):
        """Holds Escape until the program has ended; returns its exit status."""
        self.input.key_down("Escape")
        try:
            return self.program.wait_exit(timeout)
        finally:
            if self.server.reachable():
                self.input.key_up("Escape")
