"""Input soak of both programs: a long random stream of keys, mouse motion and
clicks must never crash or stall them, nor spoil their console report.

Each program runs on an X screen of its own size (kolvanta 800x600,
kolvanta-fs 1024x768) for a bounded time (--seconds, 35 by default) and gets,
in random order:

- taps, presses that stay down across later actions, releases and holds (the
  server repeats held keys: 250 ms delay, 30 ms interval) of every key the
  program handles (the arrows, Q W E A S D, B) and of keys it ignores:
  function keys, Shift, Control, Alt, Caps Lock, Return, Tab, space, editing
  and keypad keys, punctuation, the other letters and the digits; several keys
  may be down at once. Escape is kept for the end; BackSpace is left out,
  since with Control and Alt held a keymap may bind it to ending the X server;
- relative mouse motion in steps of up to half the window, far outside the
  window (up to 3000 pixels past an edge) and back the same way, with a frame
  between steps, and quick bursts of motion with no pause at all;
- presses and releases of every mouse button 1 to 5, some left down across
  later actions, and left clicks aimed at the handles of the point picker
  (aimed by adding up the motion sent; after bursts or while the pointer is
  not captured they may miss, which only changes the point the keys move).

While this runs, a watcher reads the report as it comes: the console must hold
nothing but the three messages, each exactly as the program words it (six
decimals, finite numbers, nothing else), the program must not end, and it
must not stall: it may not run for a second (--stall-seconds) of CPU time
without finishing a frame, nor stand still for a second without a frame
while the X server stands still too. How long a frame takes by the clock is
not judged: on a busy two-core machine the program, or the X server it waits
for, can wait longer than a second for a CPU, which the kernel's accounts of
their threads show (see Watcher). The demonstration, which B switches on and
off, also makes frames, so it does not disturb that check. At the end every
key and button is released, the program must draw frames again, and Escape
must end it with exit status 0, with nothing on stderr.

The stream comes from a random generator seeded with --seed (printed; a fixed
value by default), so a failing run can be repeated with the same actions in
the same order; the frames between them depend on the machine's speed.
"""

import argparse
import collections
import os
import random
import sys
import threading
import time

import kolvanta_e2e as h
from kolvanta_e2e import view as v

DEFAULT_SEED = 6021
DEFAULT_SECONDS = 35.0
DEFAULT_STALL_SECONDS = 1.0

HANDLED_KEYS = ["Up", "Down", "Left", "Right", "q", "w", "e", "a", "s", "d", "b"]
OTHER_KEYS = (
    [f"F{n}" for n in range(1, 13)] +
    ["Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Caps_Lock", "Return", "Tab",
     "space", "Insert", "Delete", "Home", "End", "Prior", "Next", "Pause", "Menu", "KP_Enter",
     "KP_Add", "KP_Subtract", "KP_5", "KP_Left", "minus", "equal", "comma", "period", "slash",
     "semicolon", "apostrophe", "bracketleft", "backslash", "grave"] +
    list("cfghijklmnoprtuvxyz") + list("0123456789"))
BUTTONS = [1, 2, 3, 4, 5]
MAX_HELD_KEYS = 4
FAR = 3000  # how far past an edge of the window an excursion may go, pixels


def own_options():
    """Takes this script's own options off the command line, leaving the
    common ones (--build-dir, --artifacts) to the harness."""
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument("--seconds", type=float, default=DEFAULT_SECONDS,
                        help="length of the soak per program")
    parser.add_argument("--stall-seconds", type=float, default=DEFAULT_STALL_SECONDS,
                        help="CPU time, or time standing still, allowed without a new frame")
    options, rest = parser.parse_known_args()
    sys.argv[1:] = rest
    return options


class Demand:
    """The time that the threads of some processes have run on a CPU and
    waited for one, in seconds, summed since the Demand was made (the kernel's
    schedstat of every thread; a thread that ends keeps what it had)."""

    def __init__(self, *pids):
        self.pids = pids
        self._last = {}  # (pid, thread id) -> (run, wait) at the last reading
        self.run = self.wait = 0.0
        self.read()
        self.run = self.wait = 0.0

    def read(self):
        for pid in self.pids:
            try:
                threads = os.listdir(f"/proc/{pid}/task")
            except FileNotFoundError:
                continue
            for tid in threads:
                try:
                    with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                        run, wait = (int(x) / 1e9 for x in f.read().split()[:2])
                except (FileNotFoundError, ProcessLookupError, ValueError):
                    continue  # the thread has just ended
                last_run, last_wait = self._last.get((pid, tid), (0.0, 0.0))
                self.run += run - last_run
                self.wait += wait - last_wait
                self._last[(pid, tid)] = (run, wait)
        return self


class Watcher(threading.Thread):
    """Reads the program's report while the soak runs.

    It is the only reader of the report until `finish()`: it parses every
    message (a malformed one is a failure) and notices the program's end.

    A stretch without a new frame is a stall only when the program had the
    machine to make one: on a busy two-core machine a program may wait a
    second or more for a CPU, and so may the X server that it waits for,
    which says nothing about the program. So the kernel's accounts of the
    program's and the X server's threads (Demand) judge it: a stall is either
    `stall` seconds of the program's CPU time without a frame (it runs but
    never finishes a frame), or `stall` seconds in which neither the program
    nor the X server ran or waited to run (they wait for something that does
    not come). Output that the program has written but this process has not
    read yet (a busy test process) counts as a frame. `failure` says what
    went wrong, or stays None; `per_window` counts the frames of each second,
    and `longest` is the longest stretch without a frame, for the summary."""

    def __init__(self, program, server, stall):
        super().__init__(daemon=True)
        self.program, self.server, self.stall = program, server, stall
        self.failure = None
        self.per_window = []  # frames in each window of a second
        self.longest = (0.0, 0.0, 0.0)  # seconds, of them run and waited by the program
        self._done = threading.Event()

    def run(self):
        program = self.program
        count, since = len(program.frames), time.monotonic()
        last = (len(program.frames), since, Demand(program.proc.pid), Demand(self.server.proc.pid))
        while not self._done.wait(0.01):
            try:
                program.poll()
            except h.ReportError as e:
                self.failure = f"the console held something else than a report message: {e}"
                return
            if not program.running():
                program.poll()
                self.failure = (f"the program ended during the soak with status "
                                f"{program.proc.returncode} after {len(program.frames)} frames; "
                                f"stderr: {program.stderr_text()[-3000:]!r}")
                return
            now = time.monotonic()
            if now - since >= 1.0:
                self.per_window.append(len(program.frames) - count)
                count, since = len(program.frames), now
            frames, start, own, server = last
            if len(program.frames) > frames or program.unread():
                last = (len(program.frames), now, Demand(program.proc.pid),
                        Demand(self.server.proc.pid))
                continue
            own.read(), server.read()
            span = now - start
            if span > self.longest[0]:
                self.longest = (span, own.run, own.wait)
            idle = span - (own.run + own.wait + server.run + server.wait)
            if own.run >= self.stall:
                self.failure = (f"no new frame after frame {frames} for {span:.2f} s, in which "
                                f"the program ran for {own.run:.2f} s: it does not finish a "
                                f"frame")
            elif idle >= self.stall:
                self.failure = (f"no new frame after frame {frames} for {span:.2f} s, in which "
                                f"the program ran {own.run:.2f} s and waited {own.wait:.2f} s "
                                f"for a CPU and the X server ran {server.run:.2f} s and waited "
                                f"{server.wait:.2f} s: both stood still for {idle:.2f} s")
            if self.failure:
                return

    def frames(self):
        return len(self.program.frames)

    def wait_frames(self, count, timeout=10.0):
        """Waits (briefly) until `count` more frames have been read."""
        target = self.frames() + count
        deadline = time.monotonic() + timeout
        while self.frames() < target and self.failure is None and time.monotonic() < deadline:
            time.sleep(0.003)
        return self.frames() >= target

    def check(self):
        h.check(self.failure is None, self.failure)

    def finish(self):
        self._done.set()
        self.join()
        self.check()


class Soak:
    """The random actions against one program."""

    def __init__(self, session, watcher, rng, width, height, clicks):
        self.input, self.pointer = session.input, session.pointer
        self.watcher, self.rng = watcher, rng
        self.width, self.height, self.clicks = width, height, clicks
        self.held_keys, self.held_buttons = [], set()
        self.position = [0, 0]  # where the motion sent should have put the program's pointer
        self.captured = None  # whether the program holds the pointer at its window's centre
        self.counts = collections.Counter()
        self.actions = [(self.tap, 6), (self.press, 3), (self.release, 3), (self.hold, 3),
                        (self.excursion, 2), (self.burst, 2), (self.aimed_click, 2),
                        (self.button, 4)]

    def xdotool(self, *args):
        self.input.xdotool(*args)

    def some_key(self, handled=0.6):
        """A key the program handles with probability `handled`, else another."""
        return self.rng.choice(HANDLED_KEYS if self.rng.random() < handled else OTHER_KEYS)

    def step(self):
        action = self.rng.choices([a for a, _ in self.actions],
                                  weights=[w for _, w in self.actions])[0]
        self.counts[action.__name__] += 1
        action()

    # Keys.

    def tap(self):
        keys = [self.some_key() for _ in range(self.rng.randint(1, 4))]
        self.xdotool("key", "--delay", self.rng.choice([0, 5, 20, 40]), *keys)

    def press(self):
        if len(self.held_keys) >= MAX_HELD_KEYS:
            return self.release()
        key = self.some_key()
        if key not in self.held_keys:
            self.xdotool("keydown", key)
            self.held_keys.append(key)

    def release(self):
        if self.held_keys:
            key = self.held_keys.pop(self.rng.randrange(len(self.held_keys)))
            self.xdotool("keyup", key)

    def hold(self):
        """Holds a key, mostly one the program handles, for up to about 50
        repeats, so that the selected point wanders far."""
        key = self.some_key(handled=0.8)
        if key in self.held_keys:
            return
        self.xdotool("keydown", key, "sleep", f"{self.rng.uniform(0.05, 1.5):.3f}", "keyup", key)

    # Mouse.

    def move(self, dx, dy):
        self.xdotool("mousemove_relative", "--", dx, dy)
        self.position[0] += dx
        self.position[1] += dy

    def travel(self, dx, dy):
        """Moves by (dx, dy) in the steps of the virtual pointer, which each
        stay inside the window from its centre. After each step the program
        takes a frame and, if it holds the pointer, brings it back to the
        centre, so that no motion is lost at the screen's edge."""
        for step in self.pointer.steps(dx, dy):
            self.move(*step)
            self.watcher.wait_frames(2)
            if self.captured is None:  # the first motion shows whether it holds it
                self.captured = self.pointer.at_centre(3.0)
                print(f"the program {'holds' if self.captured else 'does not hold'} the pointer")
            elif self.captured:
                self.pointer.at_centre(1.0)

    def excursion(self):
        """Far outside the window past a random edge, and back."""
        target = (self.rng.randint(-FAR, self.width + FAR),
                  self.rng.randint(-FAR, self.height + FAR))
        if self.rng.random() < 0.5:  # surely outside, past one of the edges
            edge = self.rng.randrange(4)
            target = ((-self.rng.randint(200, FAR), target[1]),
                      (self.width + self.rng.randint(200, FAR), target[1]),
                      (target[0], -self.rng.randint(200, FAR)),
                      (target[0], self.height + self.rng.randint(200, FAR)))[edge]
        dx, dy = target[0] - self.position[0], target[1] - self.position[1]
        self.travel(dx, dy)
        if self.rng.random() < 0.5:
            self.button()
        self.travel(-dx, -dy)

    def burst(self):
        """Quick motion with no pause: the program may take several steps in
        one poll. Every point of the path lies within half a step of the
        start, so the pointer cannot reach the screen's edge wherever on the
        path the program brings it back to the centre, and no motion is lost."""
        args, x, y = [], 0, 0
        half = self.pointer.max_step // 2
        for _ in range(self.rng.randint(3, 12)):
            nx, ny = self.rng.randint(-half, half), self.rng.randint(-half, half)
            args += ["mousemove_relative", "--", nx - x, ny - y]
            x, y = nx, ny
        self.xdotool(*args)
        self.position[0] += x
        self.position[1] += y
        self.watcher.wait_frames(2)

    def button(self):
        b = self.rng.choice(BUTTONS)
        if b in self.held_buttons:
            self.xdotool("mouseup", b)
            self.held_buttons.discard(b)
        elif self.rng.random() < 0.5:
            self.xdotool("mousedown", b)
            self.held_buttons.add(b)
        else:
            self.xdotool("click", b)

    def aimed_click(self):
        x, y = self.clicks[self.rng.choice(sorted(self.clicks))]
        if self.captured is False:  # the program sees where the pointer is on the screen
            self.position = list(self.input.pointer())
        self.travel(x - self.position[0], y - self.position[1])
        self.xdotool("click", 1)

    def release_all(self):
        for key in self.held_keys:
            self.xdotool("keyup", key)
        for b in sorted(self.held_buttons):
            self.xdotool("mouseup", b)
        self.held_keys, self.held_buttons = [], set()


def soak(program, path, options, workdir):
    width, height, clicks = v.BUILDS[program]
    rng = random.Random(f"{options.seed}/{program}")
    with h.Session(path, width, height, workdir, screen=v.SCREENS[program]) as s:
        h.set_keyboard_repeat(s.server, on=True, delay_ms=250, interval_ms=30)
        prog = s.program
        watcher = Watcher(prog, s.server, options.stall_seconds)
        soaker = Soak(s, watcher, rng, width, height, clicks)
        first = len(prog.frames)
        watcher.start()
        end = time.monotonic() + options.seconds
        try:
            while time.monotonic() < end:
                watcher.check()
                soaker.step()
            soaker.release_all()
            h.check(watcher.wait_frames(10, timeout=120) or watcher.failure,
                    f"{program}: no 10 frames within 120 s after the last input")
        except h.HarnessError as e:
            watcher.check()  # a crash or stall explains a failed tool better
            raise h.TestFailure(f"{program}: an input tool failed: {e}") from None
        finally:
            watcher.finish()

        frames = prog.frames[first:]
        kinds = collections.Counter(f.kind for f in frames)
        span, ran, waited = watcher.longest
        print(f"{program}: {len(frames)} frames in {options.seconds:.0f} s, fewest in a "
              f"second {min(watcher.per_window, default=0)}, longest without a frame "
              f"{span:.2f} s (the program ran {ran:.2f} s and waited {waited:.2f} s for a "
              f"CPU); "
              f"reports {dict(kinds)}; actions {dict(soaker.counts)}; frames per window "
              f"{watcher.per_window}")
        h.check(watcher.per_window, f"{program}: the soak ended before a full window")

        s.end("Escape", f"{program} after the soak")


def main(args, options):
    print(f"seed {options.seed} (repeat with --seed {options.seed}), "
          f"{options.seconds:g} s per program")
    for program in ("kolvanta", "kolvanta-fs"):
        path = h.program_path(args.build_dir, program)
        soak(program, path, options, os.path.join(args.artifacts, program))


if __name__ == "__main__":
    soak_options = own_options()
    h.run_test(lambda args: main(args, soak_options), __doc__)
