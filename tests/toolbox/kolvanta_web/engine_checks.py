"""The main checks that every engine passes, through the one page interface
(shown.Shown): Chromium's page (chromium.Page) and Firefox's and WebKit's
(engines.FirefoxPage, engines.WebKitPage) alike.

    with engines.FirefoxPage(build_dir, artifacts) as p:
        engine_checks.main_checks(p)
        engine_checks.meeting_checks(p)
        engine_checks.teach_checks(p)
        engine_checks.task_checks(p)
"""

import math
import os
import time

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v

W, H, CLICKS = v.BUILDS["kolvanta"]
POINT = "Presek je tacka:\n(5.000000, -5.000000, 0.000000)"


def main_checks(p):
    """The first picture; a click on a handle selects it; a key and a button
    each move a point, with the right report; a point's button selects it;
    a turn; Escape; nothing in the console."""
    label = p.name
    p.wait_frames(5)
    p.screenshot().save(os.path.join(p.artifacts, f"{label}-page.png"))
    image = p.picture(f"{label}-first")
    c.check_picture(image, W, H, f"{label}: the first picture")
    c.check_start(image, W, H, f"{label}: the first picture")
    h.check(p.state()["message"] == "Nema preseka!", f"{label}: at the start {p.state()}")

    p.click(*CLICKS["Q"])
    p.settle()
    c.check_handles(p.picture(f"{label}-click-Q"), W, H, "Q", f"{label}: after a click on Q",
                    covered="Q")
    pressed = p.js("return Array.from(document.querySelectorAll('[aria-pressed=true]'), "
                   "e => e.getAttribute('data-point'));")
    h.check(pressed == ["Q"], f"{label}: after a click on Q the buttons show {pressed}")

    # Q from (5, -6, 0) to (5, -5, 0), the corner C: W ten times.
    p.key("w", count=10)
    message = p.settle()
    h.check(message == POINT, f"{label}: after W x10 on Q, #report says {message!r}")
    # A click is a press: no repeat however long the click takes here.
    p.js("document.getElementById('controls').setAttribute('data-repeat-delay', '600000');")
    p.click_element("[data-key=KeyS]")
    message = p.settle()
    h.check(message == "Nema preseka!", f"{label}: after the button y -0.1, #report says "
                                         f"{message!r}")
    p.click_element("[data-key=KeyW]")
    message = p.settle()
    h.check(message == POINT, f"{label}: after the button y +0.1, #report says {message!r}")

    p.click_element("button[data-point=R]")
    p.settle()
    c.check_handles(p.picture(f"{label}-button-R"), W, H, "R", f"{label}: after the button R")
    pressed = p.js("return Array.from(document.querySelectorAll('[aria-pressed=true]'), "
                   "e => e.getAttribute('data-point'));")
    h.check(pressed == ["R"], f"{label}: after the button R the buttons show {pressed}")

    p.key("ArrowDown", count=45)
    p.settle()
    c.check_turned(p.picture(f"{label}-down45"), W, H, f"{label}: after Down x45")

    before = p.state()
    p.key("Escape")
    ended = p.wait_for(lambda s: s["ended"], 30, "the end after Escape")
    time.sleep(0.5)
    h.check(p.frame() == ended["frame"] and ended["message"] == before["message"],
            f"{label}: after Escape {before} then {ended} then frame {p.frame()}")
    lines = p.console()
    h.check(not lines, f"{label}: the console holds {lines}")


PIERCED = "Presek je tacka:\n(0.000000, -1.000000, 0.000000)"
TYPED = "Presek je tacka:\n(-0.375000, -1.000000, 0.000000)"  # Q's x typed as 1.25


def teach_checks(p):
    """After the checks before it, in a run of its own if the last has
    ended: a case chosen; a value typed into a field, good (the exact
    double, the answer for it) and bad (the scene stays, an alert says
    why); both steps undone and redone with #undo and #redo, to the same
    scenes; nothing in the console."""
    label = p.name
    if p.state()["ended"]:
        p.click_element("#again")
    p.wait_frames(5)
    start = p.js("return window.Kolvanta.scene;")
    p.js("document.querySelector('[data-case=pierce]').scrollIntoView({block: 'center'});")
    p.click_element("[data-case=pierce]")
    message = p.settle()
    pierced = p.js("return window.Kolvanta.scene;")
    h.check(message == PIERCED and pierced["turn"] == [330, 50] and pierced["selected"] == "Q",
            f"{label}: the case 'pierce' gives {message!r}, {pierced}")

    def fill(axis, text):
        p.js(f"var f = document.querySelector('#points input[data-point=Q][data-axis={axis}]');"
             "f.focus(); f.select();")
        for ch in text:
            p.key(ch)
        p.key("Enter")
        return p.settle()

    message = fill("x", "1.25")
    typed = p.js("return window.Kolvanta.scene;")
    h.check(message == TYPED and typed["Q"] == [1.25, 1, 4],
            f"{label}: Q's x typed as 1.25 gives {message!r}, Q {typed['Q']}")
    fill("y", "nan")
    notice = p.js("var n = document.getElementById('typed-notice'); "
                  "return [n.hidden, n.getAttribute('role'), n.textContent];")
    h.check(p.js("return window.Kolvanta.scene;") == typed and not notice[0]
            and notice[1] == "alert" and "“nan”" in notice[2],
            f"{label}: Q's y typed as nan: the notice {notice}")
    p.key("Escape")

    p.js("document.getElementById('side').scrollTop = 0;")
    for button, want in [("#undo", pierced), ("#undo", start), ("#redo", pierced),
                         ("#redo", typed)]:
        p.click_element(button)
        p.settle()
        now = p.js("return window.Kolvanta.scene;")
        h.check(now == want, f"{label}: after {button} the scene is {now}, not {want}")
    disabled = p.js("return [document.getElementById('undo').disabled, "
                    "document.getElementById('redo').disabled];")
    h.check(disabled == [False, True], f"{label}: at the end undo, redo disabled: {disabled}")
def picture_place(point, turn, size):
    """Where the program draws the scene point in a picture of `size` CSS
    pixels (width, height), turned by `turn` (degrees about X, then Y): its
    own turn (the program's pi, about the origin), Vertex's x scaled by 600 /
    800 and w = 10, the eye at (0, 0, 3) looking at the origin and a 30
    degree perspective (src/seminarski.cpp: RefreshRotation, Vertex,
    Transform), worked out here on its own. CSS pixels from the picture's top
    left corner."""
    x, y, z = point
    ax, ay = (angle * 3.14159265 / 180 for angle in turn)
    y, z = math.cos(ax) * y - math.sin(ax) * z, math.sin(ax) * y + math.cos(ax) * z
    x, z = math.cos(ay) * x + math.sin(ay) * z, -math.sin(ay) * x + math.cos(ay) * z
    focal = 1 / math.tan(math.radians(15))
    distance = 30 - z  # from the eye, in the units that Vertex's w = 10 gives
    across, up = focal * x * 600 / 800 / distance, focal * y / distance
    return (1 + across) / 2 * size[0], (1 - up) / 2 * size[1]


# The marks of the meeting: each .meeting-point's centre, and its label.
MARKS = """
    var box = document.getElementById('picture').getBoundingClientRect();
    return Array.from(document.querySelectorAll('#meeting .meeting-point'), function(e) {
        var r = e.getBoundingClientRect();
        return [r.left + r.width / 2 - box.left, r.top + r.height / 2 - box.top];
    }).concat([[box.width, box.height]]);"""


def check_marks(p, ends, label):
    """The marks stand where the program draws `ends` in the picture as it
    is turned now, to within a CSS pixel."""
    marks = p.js(MARKS)
    size = marks.pop()
    turn = p.js("return window.Kolvanta.scene.turn;")
    want = [picture_place(end, turn, size) for end in ends]
    h.check(len(marks) == len(want), f"{label}: {len(marks)} marks for {ends}")
    for mark, place in zip(sorted(marks), sorted(want)):
        h.check(math.dist(mark, place) <= 1, f"{label}: a mark at {mark}, the program draws "
                                              f"the point at {place} (turn {turn}, {size})")


def meeting_checks(p):
    """After main_checks: "Start again"; the meeting marked: Q moved onto the
    corner C, the picture turned, the mark where the program draws C;
    Kolvanta.why for that scene; #spoken says the answer once the keys
    rest; nothing in the console."""
    label = p.name
    p.click_element("#again")
    p.wait_for(lambda s: not s["ended"] and s["frame"] >= 3, 60, "a new run")
    p.click_element("#show-meeting")
    p.click_element("button[data-point=Q]")
    p.key("w", count=10)
    p.key("ArrowDown", count=10)
    p.settle()
    h.check(p.js("return document.getElementById('show-meeting').getAttribute('aria-checked');")
            == "true", f"{label}: #show-meeting is not on after a click")
    check_marks(p, [(5, -5, 0)], f"{label}: Q on C, turned")
    why = p.js("return window.Kolvanta.why;")
    # Q and R in the plane: no distance, each its own foot, the line parallel.
    ends = p.js("var s = window.Kolvanta.scene; return [s.Q, s.R];")
    h.check(why == {"normal": [0, 0, 100], "offset": 0, "sides": [0, 0], "t": None,
                    "kind": "point", "distances": [0, 0], "feet": ends, "angle": 0,
                    "shadow": ends}, f"{label}: Kolvanta.why says {why}")
    said = "The segment meets the triangle in one point, (5.0, -5.0, 0.0)."
    deadline = time.monotonic() + 30
    while p.js("return document.getElementById('spoken').textContent;") != said:
        h.check(time.monotonic() < deadline, f"{label}: #spoken never said {said!r}")
        time.sleep(0.1)
    lines = p.console()
    h.check(not lines, f"{label}: the console holds {lines}")


# Counts the oscillators that the page's audio contexts make, and keeps
# the last such context, so that a test sees the trace was made and heard.
SOUND_SPY = """
    var Maker = window.AudioContext || window.webkitAudioContext;
    window.oscillatorsMade = 0;
    var make = Maker.prototype.createOscillator;  // its own or BaseAudioContext's
    Maker.prototype.createOscillator = function() {
      window.oscillatorsMade++;
      window.soundContext = this;
      return make.apply(this, arguments);
    };"""


def sound_checks(p):
    """After the checks before it, in a run of its own if the last has
    ended: the switch #sound turned on, and the trace played by #trace
    (sound.js): an audio context makes it and nothing reaches the console;
    its clock runs wherever a context of the test's own runs (Firefox on a
    machine with no sound device starts none, and leaves both suspended)."""
    label = p.name
    if p.state()["ended"]:
        p.click_element("#again")
    p.wait_frames(5)
    p.js(SOUND_SPY)
    p.click_element("#sound")
    h.check(p.js("return document.getElementById('sound').getAttribute('aria-checked');")
            == "true", f"{label}: #sound is not on after a click")
    p.click_element("#trace")
    p.js("var Maker = window.AudioContext || window.webkitAudioContext; "
         "window.ownContext = new Maker(); window.ownContext.resume(); return 1;")
    time.sleep(2.5)
    made, state, clock, own = p.js(
        "var c = window.soundContext; return [window.oscillatorsMade, c ? c.state : null, "
        "c ? c.currentTime : null, window.ownContext.state];")
    h.check(made >= 1 and state == own and (clock > 0 or own != "running"),
            f"{label}: the trace made {made} oscillators; its context {state} at {clock} s, "
            f"the test's own {own}")
    p.js("window.ownContext.close(); return 1;")
    p.click_element("#sound")
    lines = p.console()
    h.check(not lines, f"{label}: the console holds {lines}")
# A teacher's task: A moved to (0, 6, 0) and locked with B and C; done when
# the segment passes through A, which R at x = 1 gives.
TASK_LINK = ("A=0,6,0&Q=-1,8,2&R=1.5,4,-2&p=R&goal=vertex-A&move=QR"
             "&say=Provuci%20du%C5%BE%20kroz%20teme%20A%20%3Cb%3E%21%3C%2Fb%3E")
TASK_WORDS = "Provuci duž kroz teme A <b>!</b>"


def task_checks(p):
    """Last, a teacher's task from its link (the page reloaded in the same
    tab): the task as Kolvanta.task gives it, her words as plain text; A
    locked: a click on its handle and its button leave R selected, keys move
    R alone; five presses of A move R to x = 1 exactly, through A: done, and
    #task-said says so; nothing in the console."""
    label = p.name
    if p.state()["ended"]:
        p.click_element("#again")
        p.wait_frames(3)
    p.js(f"location.hash = '{TASK_LINK}';")
    deadline = time.monotonic() + 60
    while True:
        task = p.js("return window.Kolvanta && window.Kolvanta.frame > 3 ? "
                    "window.Kolvanta.task : null;")
        if task or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    p.reloaded()
    h.check(task == {"goal": "vertex-A", "move": "QR", "say": TASK_WORDS, "done": False},
            f"{label}: the task's link gives {task}")
    said = p.js("var s = document.getElementById('task-say'); "
                "return [s.textContent, s.children.length];")
    h.check(said == [TASK_WORDS, 0], f"{label}: the teacher's words show as {said}")
    p.click(*CLICKS["A"])
    p.settle()
    p.js("document.querySelector('#controls [data-point=A]').click();")
    p.settle()
    scene = p.js("return window.Kolvanta.scene;")
    h.check(scene["selected"] == "R" and scene["A"] == [0, 6, 0],
            f"{label}: A's handle and button select it: {scene}")
    p.js("document.getElementById('picture').focus();")
    p.key("a", count=5)
    p.settle()
    scene = p.js("return window.Kolvanta.scene;")
    state = p.js("return [window.Kolvanta.task.done, "
                 "document.getElementById('task-said').getAttribute('data-done')];")
    h.check(scene["A"] == [0, 6, 0] and abs(scene["R"][0] - 1) < 1e-9 and state == [True, "true"],
            f"{label}: R moved to x = 1 by keys: {scene}, done {state}")
    lines = p.console()
    h.check(not lines, f"{label}: the console holds {lines}")
