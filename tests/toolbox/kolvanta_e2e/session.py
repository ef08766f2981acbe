"""A program under test with its window: the usual start of an end-to-end test.

    with Session(path, 800, 600, workdir) as s:   # own Xvfb, program, window found
        s.input.key("Down", count=45)             # xdotool keys (XTEST)
        s.program.settle()                        # a few frames after the input
        image = s.screenshot("turned")            # Image; also workdir/turned.png
        image.pixel(400, 300)                     # -> (r, g, b)
        s.pointer.click(40, 487)                  # the program's hidden, virtual cursor
        s.program.frames[-1]                      # Frame(kind, points, text)
        s.end("Escape", "kolvanta")               # ended, and its ending checked

The parts stand alone as well: Program (a program's console parsed into
frames; wait_frames, wait_exit, ended), the X windows (window_info /
window_rect / window_title / list_windows / focus_window / frame_extents,
send_close_request, keyboard_repeat and set_keyboard_repeat), Input and
VirtualPointer (keyboard and mouse), screenshot / Image (pixels and PNG
files, the letterboxed picture).

It runs on Debian's own Python (/usr/bin/python3) with Debian's packages:
python3-pil for pictures, python3-xlib for the X requests that no tool makes
(close requests, the focus, the keyboard's repeat switch); and the
command-line tools xdotool, ImageMagick's `import`, x11-utils' `xwininfo`
and x11-xserver-utils' `xset` (the repeat's timing).
"""

import fcntl
import io
import math
import os
import pty
import re
import struct
import subprocess
import termios
import threading
import time
import tty

import PIL.Image
import Xlib.error
import Xlib.ext.xtest
import Xlib.protocol.event
import Xlib.XK
from Xlib import X

from kolvanta_e2e.processes import (HarnessError, TestFailure, XConnection, XServer, WindowManager, check,
                       register, stop_process, unregister, wait_until, x_tool)
from kolvanta_e2e.reports import ReportError, ReportParser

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
    `wait_frames(n)` waits for n more, `wait_exit(t)` for the exit status,
    and `ended(label)` checks how it ended once a test has asked it to end.

    Every program gets KOLVANTA_GLFW_ERRORS=1: the window layer then writes
    GLFW's errors to stderr, so a start that fails says why in the log."""

    def __init__(self, path, xserver, workdir, console="pty", env=None, name=None, command=None,
                 crlf=False, runtime_lines=None):
        self.path = path
        self.command = list(command) if command else [path]
        self.xserver = xserver
        self.workdir = workdir
        self.console = console
        self.env = env if env is not None else (xserver.env() if xserver else dict(os.environ))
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
            register(self.proc)
            self._master = master
            self._reader = threading.Thread(target=self._read_pty, args=(master,), daemon=True)
            self._reader.start()
        elif self.console == "file":
            self.proc = subprocess.Popen(self.command, stdin=subprocess.DEVNULL,
                                         stdout=self._stdout_file, stderr=self._stderr,
                                         env=self.env, cwd=self.workdir)
            register(self.proc)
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
                # The text is the test's at once; the copy on disk may wait
                # for a busy disk.
                with self._chunks_lock:
                    self._chunks.append(data)
                self._stdout_file.write(data)
                self._stdout_file.flush()
        finally:
            self._master = None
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

    def unread(self):
        """How many bytes the program has written to its terminal that this
        process has not read yet (0 where the console is not a terminal)."""
        master = getattr(self, "_master", None)
        if master is None:
            return 0
        try:
            return struct.unpack("i", fcntl.ioctl(master, termios.FIONREAD, b"\0" * 4))[0]
        except OSError:  # closed meanwhile
            return 0

    def poll(self):
        """Parses what the program wrote since the last call; returns the new
        Frames (they are also appended to `frames`)."""
        new = self.parser.feed(self._new_text())
        self.frames.extend(new)
        return new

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

        wait_until(enough, timeout, f"{count} frames of {self.name}")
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

        return wait_until(found, timeout, what)

    def wait_exit(self, timeout=30.0):
        """Waits for the program to end by itself; returns its exit status.

        The rest of its output is parsed; a partial message then is an error.
        Raises HarnessError (after killing it) if it is still running."""
        try:
            status = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.stop()
            raise HarnessError(f"{self.name} did not exit within {timeout} s")
        unregister(self.proc)
        self._close()
        self.poll()
        self.parser.finish()
        return status

    def ended(self, label, timeout=30.0):
        """Waits for the program to end, after a test asked it to, and checks
        how it ended: within `timeout` seconds, with exit status 0, its last
        report message whole, and nothing of its own on standard error."""
        try:
            status = self.wait_exit(timeout)
        except HarnessError as e:
            raise TestFailure(f"{label}: {e}") from None
        except ReportError as e:
            raise TestFailure(f"{label}: malformed report at the end: {e}") from None
        check(status == 0, f"{label}: exit status {status}, expected 0")
        stderr = self.stderr_text()
        check(stderr == "", f"{label}: wrote on stderr: {stderr[-3000:]!r}")

    # Window.

    def wait_window(self, title="Vadrosel", timeout=30.0):
        """Waits until a window with this exact title is mapped and the
        program has reported at least one frame; returns the window id."""

        def mapped():
            if not self.running():
                if not self.xserver.reachable():
                    raise HarnessError(f"{self.name} exited with {self.proc.returncode}: the X "
                                       f"server {self.xserver.name} no longer accepts clients")
                why = f"stderr: {self.stderr_text()!r}"
                if self.runtime_lines is not None:
                    why += f"; its runtime said: {self.runtime_log()[-2000:]!r}"
                raise TestFailure(f"{self.name} exited with {self.proc.returncode} "
                                  f"before its window appeared; {why}")
            return viewable_window(self.xserver, title)

        wid = wait_until(mapped, timeout, f"window {title!r}", interval=0.1)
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


# --- X windows ---------------------------------------------------------------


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
    out = x_tool(xserver, ["xwininfo", "-id", str(wid)]).decode(errors="replace")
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
    out = x_tool(xserver, ["xset", "q"]).decode(errors="replace")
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
    x_tool(xserver, ["xset", "r", "rate", str(delay_ms), str(round(1000 / interval_ms))])

def viewable_window(xserver, title):
    """The id of a viewable window with this exact title, or None."""
    for wid, name in list_windows(xserver):
        if name == title and window_info(xserver, wid)["Map State"] == "IsViewable":
            return wid
    return None


def wait_for_window(xserver, title, timeout=30.0):
    """The id of a viewable window with this exact title, once there is one."""
    return wait_until(lambda: viewable_window(xserver, title), timeout, f"window {title!r}",
                       interval=0.1)


def frame_extents(xserver, wid):
    """The window manager's decoration around a window: (left, right, top,
    bottom) from _NET_FRAME_EXTENTS, or None where it set none."""
    with XConnection(xserver) as d:
        window = d.create_resource_object("window", wid)
        prop = window.get_full_property(d.intern_atom("_NET_FRAME_EXTENTS"), X.AnyPropertyType)
        return tuple(prop.value) if prop is not None and len(prop.value) == 4 else None


def focus_window(xserver):
    """The window that has the keyboard focus, as the X server says."""
    with XConnection(xserver) as d:
        focus = d.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id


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
        return x_tool(self.xserver, ["xdotool", *map(str, args)]).decode(errors="replace")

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

    def click(self, button=1, hold=None):
        """A click; with `hold`, the button stays down that many seconds, as
        a person's finger does (xdotool's own click is a few milliseconds)."""
        if hold is None:
            self.xdotool("click", button)
            return
        self.xdotool("mousedown", button)
        try:
            time.sleep(hold)
        finally:
            self.xdotool("mouseup", button)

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
        for dx, dy in self.steps(target[0] - round(self.sent[0]), target[1] - round(self.sent[1])):
            self._await_centre(timeout, "before", anywhere=True)
            self.input.move_relative(dx, dy)
            self.sent = (round(self.sent[0]) + dx, round(self.sent[1]) + dy)
            self._await_centre(timeout, "after")
        self.position = (x, y)

    def steps(self, dx, dy):
        """A motion of (dx, dy) screen pixels cut into equal relative steps
        that each stay inside half the window: [(dx, dy), ...], none for no
        motion."""
        count = -(-max(abs(dx), abs(dy)) // self.max_step)
        return [(dx * i // count - dx * (i - 1) // count, dy * i // count - dy * (i - 1) // count)
                for i in range(1, count + 1)]

    def at_centre(self, timeout, anywhere=False):
        """Whether the pointer comes to the window's centre within `timeout`
        seconds, where the program puts it once it has taken a motion; with
        `anywhere`, a pointer anywhere in the window will do (before the first
        step, or after the window changed its size, the pointer rests where
        the program last centred it)."""
        x, y, width, height = self.rect

        def ready():
            px, py = self.input.pointer()
            if anywhere:
                return x <= px < x + width and y <= py < y + height
            return (px, py) == self.centre

        try:
            wait_until(ready, timeout, "the pointer at the window's centre")
        except HarnessError:
            return False
        return True

    def _await_centre(self, timeout, when, anywhere=False):
        """Raises TestFailure unless the pointer comes to the centre (see
        at_centre)."""
        if not self.at_centre(timeout, anywhere):
            raise TestFailure(f"the program does not hold the pointer at its window's centre "
                              f"{self.centre} ({when} a relative motion towards "
                              f"{self.position}; the pointer is at {self.input.pointer()}): "
                              f"the hidden cursor does not capture the mouse")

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

    def letterboxed(self, own_width, own_height):
        """The part of this picture of a window that a program drawing for
        own_width x own_height pixels fills (see letterbox). It is drawn for
        that size, so the view's pixel arithmetic holds with the part's own
        width and height."""
        return self.crop(*letterbox(self.width, self.height, own_width, own_height))

    def save_png(self, path):
        """Writes the picture as a PNG file, for a person to look at."""
        self.picture.save(path, "PNG")


def screenshot(xserver, save_as=None, window="root"):
    """Captures the whole screen (the root window), or one window by its id,
    with ImageMagick's import. With `save_as`, also writes it as a PNG there."""
    ppm = x_tool(xserver, ["import", "-window", str(window), "-depth", "8", "ppm:-"],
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


# --- One program on its own server ---------------------------------------------------


class Session:
    """A program running on its own Xvfb screen, with its window found and
    input ready: the usual start of an end-to-end test.

        with Session(path, 800, 600, workdir) as s:
            s.input.key("w"); s.program.settle()
            image = s.screenshot("after-w")   # also saved as workdir/after-w.png

    The screen is larger than the window unless `screen` says otherwise
    (1280x1024 by default), and the pointer starts far from the window's
    centre, as on a person's desktop. With wm=True
    Debian's openbox manages the screen and decorates the window. `server`,
    an X server not yet started (an XorgServer, say), replaces the Xvfb
    of the screen's size.

    `server`, `program`, `input`, `window` (id), `wm` and `pointer` (a
    VirtualPointer over the window) are set once it has started; the first
    frames have been drawn by then. `end()` ends the program as a person
    would and checks its ending. Leaving the block stops every process."""

    def __init__(self, path, width, height, workdir, console="pty", screen=None, command=None,
                 crlf=False, runtime_lines=None, wm=False, server=None):
        self.path, self.width, self.height, self.workdir = path, width, height, workdir
        self.console = console
        self.command, self.crlf, self.runtime_lines = command, crlf, runtime_lines
        self.screen = screen or (1280, 1024)
        self.pointer_start = (self.screen[0] * 4 // 5, self.screen[1] * 5 // 6)
        self.use_wm = wm
        self.own_server = server
        self.server = self.program = self.input = self.window = self.pointer = None
        self.wm = None

    def __enter__(self):
        try:
            self.server = (self.own_server or XServer(*self.screen)).start()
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

    def screenshot(self, name=None):
        """The window's drawing area now, as it shows on the screen; with a
        name, also saved as workdir/<name>.png."""
        x, y, width, height = window_rect(self.server, self.window)
        image = screenshot(self.server).crop(x, y, width, height)
        if name:
            image.save_png(os.path.join(self.workdir, name + ".png"))
        return image

    def picture(self, name=None):
        """The part of the window that the program's picture fills (see
        Image.letterboxed); with a name, the window is saved as
        workdir/<name>.png."""
        return self.screenshot(name).letterboxed(self.width, self.height)

    def end(self, how, label, held=(), timeout=30.0):
        """Ends the program as a person would and checks its ending (see
        Program.ended). `how` is one of ENDINGS: Escape held down until the
        program has ended, Escape tapped (xdotool key), Alt+F4 (the window
        manager's close; pressed and released at once through XTEST, which,
        unlike xdotool, leaves the keyboard map alone) or a close request
        (WM_DELETE_WINDOW, sent to the window as a window manager sends it).
        Keys in `held`, down since before, are released afterwards."""
        if how not in ENDINGS:
            raise ValueError(f"unknown ending {how!r}")
        released = list(held)
        if how == "Escape":
            self.input.key_down("Escape")
            released.append("Escape")
        elif how == "Escape tapped":
            self.input.key("Escape")
        elif how == "Alt+F4":
            self.input.tap("Alt_L", "F4")
        else:
            send_close_request(self.server, self.window)
        try:
            self.program.ended(f"{label}, ended by {how}", timeout)
        finally:
            if self.server.reachable():
                for key in released:
                    self.input.key_up(key)


ENDINGS = ("Escape", "Escape tapped", "Alt+F4", "a close request")
