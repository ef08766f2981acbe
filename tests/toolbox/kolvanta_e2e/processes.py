"""Processes and servers for the end-to-end tests: how a test script fails,
and the X servers, window manager and other clients it starts.

- `TestFailure`, `check` and `run_test` give each test script the same
  command line (`--build-dir DIR`, `--artifacts DIR`) and the same way of
  failing: a clear message on stderr and exit status 1 (2 when the harness
  itself could not do its job, `HarnessError`).
- `XServer` (Xvfb on a display it picks itself), `XorgServer` (Xorg with
  the dummy driver: several video modes), `Weston` (a headless
  Wayland desktop with XWayland), `WindowManager` (Debian's openbox),
  `start_client` (any other X client) and `unused_display`.
- `XConnection` (python-xlib) and `x_tool` (a command-line X tool) reach a
  server; `wait_until` polls for a condition.

Every process started here is registered and killed when the test process
ends (normally, by an exception, or by SIGTERM/SIGINT/SIGHUP), so a failing
test leaves nothing behind. Only processes started by this module are ever
signalled, and only by their own process id.

Nothing is tried twice: a start that fails is a failure. The X servers
never reset (see XServer), which was what made programs fail to start now
and then.
"""

import argparse
import atexit
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback

import Xlib.display
import Xlib.error
from Xlib import X

# --- Failures and the test command line -------------------------------------


class TestFailure(Exception):
    """A check of a test failed; the message says what was expected and seen."""


class HarnessError(Exception):
    """The harness could not do its job (no server, a tool failed, a timeout)."""


def check(condition, message):
    """Raises TestFailure with `message` unless `condition` holds."""
    if not condition:
        raise TestFailure(message)


def run_test(main, description, options=None):
    """Runs `main(args)` as a test script and exits with its status.

    The command line is `--build-dir DIR` (where the programs are built) and
    optionally `--artifacts DIR` (where screenshots and console logs are
    kept; by default a temporary directory that is removed after a pass and
    kept, with its path printed, after a failure), and the script's own
    options, which `options(parser)` adds to the argparse parser where it is
    given. `main` gets the parsed arguments with `build_dir` and `artifacts`
    set; it passes by returning and fails by raising (TestFailure for a
    failed check).
    """
    parser = argparse.ArgumentParser(description=description,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", required=True, help="CMake build directory")
    parser.add_argument("--artifacts", help="directory for screenshots and logs")
    if options:
        options(parser)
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
    except TestFailure as e:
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


def register(proc):
    """Takes a process just started (a Popen) into the registry, so that it
    is ended with everything else."""
    with _live_lock:
        _live.append(proc)


def unregister(proc):
    """Takes a process that has ended out of the registry."""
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
    unregister(proc)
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


def wait_until(predicate, timeout, what, interval=0.02):
    """Polls `predicate` until it returns a true value, which is returned;
    raises HarnessError after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise HarnessError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


# --- X servers ---------------------------------------------------------------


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
        return self._start_displayfd(
            "Xvfb", ["Xvfb", "-displayfd", "{fd}", "-screen", "0",
                     f"{self.width}x{self.height}x{self.depth}", "-nolisten", "tcp", "-noreset"],
            timeout)

    def _start_displayfd(self, what, command, timeout, stderr=None):
        """Starts the server `command`, whose "{fd}" is replaced by the pipe on
        which it writes its display number once it accepts clients; returns
        self with `name` set."""
        read_fd, write_fd = os.pipe()
        try:
            self.proc = subprocess.Popen(
                [str(write_fd) if a == "{fd}" else a for a in command],
                pass_fds=(write_fd,), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=stderr or subprocess.DEVNULL)
        finally:
            os.close(write_fd)
        register(self.proc)
        number = b""
        deadline = time.monotonic() + timeout
        try:
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or self.proc.poll() is not None:
                    self.stop()
                    raise HarnessError(f"{what} did not start")
                chunk = os.read(read_fd, 16)
                if not chunk:
                    self.stop()
                    raise HarnessError(f"{what} closed its display pipe")
                number += chunk
        finally:
            os.close(read_fd)
        self.name = ":" + number.decode().strip()
        if not self.reachable():
            self.stop()
            raise HarnessError(f"{what} on {self.name} does not accept clients")
        return self

    def stop(self):
        if self.proc is not None:
            stop_process(self.proc)
            self.proc = None


class XorgServer(XServer):
    """Xorg with the dummy video driver (Debian's xserver-xorg-core and
    xserver-xorg-video-dummy): a screen with no display behind it that, unlike
    Xvfb, has several video modes (`modes`, the first one current) on one
    output and switches among them through XRandR, as a monitor does. It takes
    no input devices of its own; XTEST drives it as it drives Xvfb. Its
    configuration and log are kept in `workdir`. Xorg with a configuration
    file of its own must run as root."""

    def __init__(self, workdir, modes=("1280x1024", "1024x768", "800x600")):
        width, height = (int(n) for n in modes[0].split("x"))
        super().__init__(width, height)
        self.workdir, self.modes = workdir, modes

    def start(self, timeout=30.0):
        os.makedirs(self.workdir, exist_ok=True)
        config = os.path.join(self.workdir, "xorg.conf")
        with open(config, "w") as f:
            f.write(XORG_CONFIG.format(modes=" ".join(f'"{m}"' for m in self.modes),
                                       width=self.width, height=self.height))
        snippets = os.path.join(self.workdir, "xorg.conf.d")  # none of the system's
        os.makedirs(snippets, exist_ok=True)
        with open(os.path.join(self.workdir, "Xorg.stderr"), "wb") as errors:
            return self._start_displayfd(
                "Xorg", ["Xorg", "-displayfd", "{fd}", "-config", config, "-configdir", snippets,
                         "-logfile", os.path.join(self.workdir, "Xorg.log"), "-noreset",
                         "-nolisten", "tcp", "-novtswitch", "-sharevts"],
                timeout, stderr=errors)

    def output_mode(self):
        """The mode that the output shows now, "WIDTHxHEIGHT", as xrandr says."""
        text = x_tool(self, ["xrandr", "--current"]).decode()
        found = re.search(r"^\S+ connected (?:primary )?(\d+x\d+)\+", text, re.M)
        if not found:
            raise HarnessError(f"xrandr shows no active output:\n{text}")
        return found.group(1)


XORG_CONFIG = """\
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes {modes}
        Virtual {width} {height}
    EndSubSection
EndSection
"""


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

# --- Reaching a server ---------------------------------------------------------


def x_tool(xserver, args, timeout=20.0):
    """Runs a command-line X tool against the server; returns its standard
    output (bytes), or raises HarnessError when it fails."""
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

# --- Window manager and other clients -------------------------------------------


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
        register(self.proc)
        wait_until(self.running_wm, timeout, "openbox to manage the screen", interval=0.05)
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
    register(proc)
    return proc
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
        register(self.proc)

        def listening():
            if self.proc.poll() is not None:
                raise HarnessError(f"weston exited with {self.proc.returncode}; see {self.log}")
            try:
                with open(self.log, errors="replace") as f:
                    m = re.search(r"xserver listening on display (:\d+)", f.read())
            except FileNotFoundError:
                return None
            return m.group(1) if m else None

        self.name = wait_until(listening, timeout, "weston's X server", interval=0.1)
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

