# ctest-labels: browser
"""The teacher's maker, her worksheet's link and QR code, and the student's side.

In headless Chromium, the page from disk, in Serbian Cyrillic:

- the teacher makes a two-task worksheet with "Make a task" (#make): the
  start scene typed, a goal ([data-goal]), the points that may move
  ([data-move], aria-pressed; none for "find") and her words (#say);
  #make-warning warns where the scene as it stands already meets the goal;
  words over 300 characters, or holding a new line or a direction override,
  are refused in #task-notice and nothing is added; a task added, moved up
  and removed in #made; #task-link and #sheet-link hold the links, and the
  QR code in #qr, read back from a screenshot by zbarimg (Debian's
  zbar-tools), is exactly the link copied; #qr-said says that from disk the
  code is for the site; axe-core finds no violation with the maker open
  and its code drawn. A five-task worksheet with 100 Cyrillic letters of
  words each is a link of at most 2000 characters;
- the student opens the worksheet's link: Kolvanta.sheet lists both tasks,
  none done, and the first is open: Kolvanta.task, #task-view with the
  teacher's words as plain text (markup shows as written), the goal in the
  page's language and the points that may move. A, B and C are locked: not
  selected by its button (disabled, with the reason), a click on the
  program's panel or a drag from its handle, not moved by keys, by a typed
  value (read-only, and refused by the program when typed anyway), a case,
  "New scene", undo or redo, nor by the demonstration (B starts none);
- the first task done: said once in #task-said, the next opens (a "find"
  task: no point moves), Kolvanta.sheet marks the first done, and the scene
  link carries the worksheet and what is done, reopening both; while the
  answer is hidden nothing of it shows, the overlay's layers (its hidden
  pieces and drawn working) and the meeting's marks included, and the same
  with "Answer first"; a right guess does the task, and the worksheet;
- bad links open their scene with no task (or the worksheet without the
  bad task) and #task-notice names the fault: a letter in move= that names
  no point, words too long, a new line or a direction override in them, a
  worksheet of an unknown version or a checksum that does not match, and a
  worksheet's task with an unknown goal; nothing reaches the console.
Screenshots in the artifacts: maker-sr-cyrl.png (the
teacher's two-task worksheet, its list and code; maker-goals-sr-cyrl.png,
her choices), maker-qr.png (its code), student-sr-cyrl.png and
student-phone-sr-cyrl.png (a locked point and the teacher's words), and the
maker on a phone, maker-phone-sr-cyrl.png.
"""

import os
import subprocess

import kolvanta_e2e as h
from kolvanta_e2e import view as v

from kolvanta_web import axe
from kolvanta_web import chromium as b
from kolvanta_web.words import read_words

CLICKS = v.BUILDS["kolvanta"][2]
SCENE = "return window.Kolvanta.scene;"
WORDS1 = "Провуци дуж кроз теме A: помери само Q и R. <b>Није</b> ознака & није веза."
WORDS2 = "Нађи пресек дужи и троугла."
# The answer's parts, and the layers over the picture that show it: while it
# is hidden, none of them may show (the elements found, and those seen).
LEAKS = r"""
    var seen = [], found = {};
    ['#report', '#changes', '#why', '#meeting', '#overlay .hidden',
     '#overlay .working'].forEach(function(sel) {
      var all = document.querySelectorAll(sel);
      found[sel] = all.length;
      all.forEach(function(e) {
        [e].concat(Array.from(e.querySelectorAll('*'))).forEach(function(x) {
          var cs = getComputedStyle(x);
          var shows = cs.visibility !== 'hidden' && cs.display !== 'none' &&
                      cs.opacity !== '0' && x.getClientRects().length > 0;
          if (shows && (x.textContent.trim() || x instanceof SVGGraphicsElement))
            seen.push(sel + ' ' + (x.id || x.tagName));
        });
      });
    });
    return {seen: seen.slice(0, 10), found: found,
            spoken: document.getElementById('spoken').textContent,
            filter: getComputedStyle(document.getElementById('picture')).filter};"""


def checksum(text):
    """A worksheet's checksum as its link carries it: FNV-1a of the tasks'
    UTF-8, 32 bits, in base 36 (src/task_text.h)."""
    value = 2166136261
    for byte in text.encode():
        value = ((value ^ byte) * 16777619) % 2**32
    digits = ""
    while True:
        digits = "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36] + digits
        value //= 36
        if not value:
            return digits


def click(p, selector):
    p.js("document.querySelector(arguments[0]).scrollIntoView({block: 'center'});", selector)
    p.click_element(selector)
    p.settle(2)


def notice(p):
    return p.js("var n = document.getElementById('task-notice'); "
                "return n.hidden ? null : n.textContent;")


def type_point(p, point, xyz):
    for axis, text in zip("xyz", xyz.split(",")):
        b.do_step(p, ("type", point, axis, text))


def set_words(p, text):
    p.js("var s = document.getElementById('say'); s.value = arguments[0]; "
         "s.dispatchEvent(new Event('input'));", text)


def shot(p, name, selector=None):
    """A screenshot kept in the artifacts; of the element at `selector` only, if given."""
    image = p.screenshot()
    if selector:
        p.js("document.querySelector(arguments[0]).scrollIntoView({block: 'center'});", selector)
        p.settle(2)
        image = p.screenshot()
        ratio = image.width / p.js("return innerWidth;")
        r = p.js("var r = document.querySelector(arguments[0]).getBoundingClientRect();"
                 "return [r.left, r.top, r.right, r.bottom];", selector)
        image = image.crop(tuple(round(c * ratio) for c in r))
    path = os.path.join(p.artifacts, name + ".png")
    image.save(path)
    return path


def decoded(path):
    run = subprocess.run(["zbarimg", "--quiet", "--raw", path], capture_output=True, text=True)
    h.check(run.returncode == 0, f"zbarimg read no code in {path}: {run.stderr}")
    return run.stdout.rstrip("\n")


def make_task(p, scene, goal, move, words):
    """The teacher's task: the start scene typed, the goal, the points that
    may move (toggled to `move`) and the words."""
    for part in filter(None, scene.split("&")):
        name, value = part.split("=")
        type_point(p, name, value)
    click(p, f"[data-goal={goal}]")
    pressed = p.js("return Array.prototype.filter.call(document.querySelectorAll('[data-move]'),"
                   " function(b) { return b.getAttribute('aria-pressed') === 'true'; })"
                   ".map(function(b) { return b.getAttribute('data-move'); }).join('');")
    for name in "ABCQR":
        if (name in pressed) != (name in move):
            click(p, f"[data-move={name}]")
    set_words(p, words)


def check_maker(p):
    click(p, "#make")
    h.check(not p.js("return document.getElementById('maker').hidden;"), "#maker is hidden")
    # The scene as it stands meets "miss": the warning; then not once moved.
    click(p, "[data-goal=miss]")
    warned = p.js("var w = document.getElementById('make-warning'); "
                  "return w.hidden ? null : w.textContent;")
    h.check(warned and "већ" in warned, f"no warning for a task that opens done: {warned!r}")
    # Words refused: too long, a new line, a direction override.
    for words, said in [("ж" * 301, "300"), ("ред\nред", "контролни"), ("a\u202eb", "смер")]:
        set_words(p, words)
        click(p, "#add-task")
        h.check(said in (notice(p) or "") and
                p.js("return document.querySelectorAll('#made li').length;") == 0,
                f"words {words[:10]!r}...: {notice(p)!r}")
    # Task 1: through A moved to (0, 6, 0), only Q and R to move.
    make_task(p, "A=0,6,0&Q=-1,8,2&R=1.5,4,-2", "vertex-A", "QR", WORDS1)
    h.check(p.js("return document.getElementById('make-warning').hidden;"),
            "a warning for a task not yet done")
    click(p, "#copy-task-link")
    link = p.js("return document.getElementById('task-link').value;")
    h.check("&goal=vertex-A&move=QR&say=" in link and notice(p) is None, f"the task's link: {link}")
    h.check(decoded(shot(p, "task-qr", "#qr")) == link, "the task's QR code is not its link")
    click(p, "#add-task")
    # Task 2: find the answer of the pierce case, no point to move.
    click(p, "[data-case=pierce]")
    make_task(p, "", "find", "", WORDS2)
    disabled = p.js("return Array.prototype.every.call(document.querySelectorAll('[data-move]'),"
                    " function(b) { return b.disabled && b.getAttribute('aria-pressed') === "
                    "'false'; });")
    h.check(disabled, "find lets points move")
    click(p, "#add-task")
    # A third, moved up and removed.
    click(p, "[data-goal=miss]")
    set_words(p, "трећи")
    click(p, "#add-task")
    click(p, "#made li:nth-child(3) [data-up]")
    made = p.js("return Array.prototype.map.call(document.querySelectorAll('#made li span'),"
                " function(s) { return s.textContent; });")
    h.check(len(made) == 3 and made[1].endswith("трећи"), f"moved up: {made}")
    click(p, "#made li:nth-child(2) [data-remove]")
    made = p.js("return Array.prototype.map.call(document.querySelectorAll('#made li span'),"
                " function(s) { return s.textContent; });")
    h.check(len(made) == 2 and made[1].endswith(WORDS2), f"removed: {made}")
    click(p, "#copy-sheet-link")
    sheet = p.js("return document.getElementById('sheet-link').value;")
    said = p.js("return document.getElementById('qr-said').textContent;")
    h.check(sheet.split("#")[1].startswith("tasks=1~") and "диска" in said,
            f"the worksheet's link {sheet}, {said!r}")
    p.js("document.getElementById('maker').scrollIntoView({block: 'start'});")
    p.settle(2)
    shot(p, "maker-goals-sr-cyrl")
    p.js("document.getElementById('qr').scrollIntoView({block: 'end'});")
    p.settle(2)
    shot(p, "maker-sr-cyrl")
    h.check(decoded(shot(p, "maker-qr", "#qr")) == sheet, "the worksheet's QR code is not its link")
    print(f"the worksheet's link: {len(sheet)} characters, read back from its QR code")
    found = axe.violations(p, p.build_dir)
    h.check(not found, f"axe-core finds, with the maker open: {found}")
    return sheet


def check_long_sheet(p):
    """Five tasks of 100 Cyrillic letters each: at most 2000 characters."""
    while p.js("return document.querySelectorAll('#made li').length;"):
        click(p, "#made li:nth-child(1) [data-remove]")
    words = ("Провуци дуж кроз теме троугла " * 4)[:100]
    for i in range(5):
        click(p, f"[data-case={['pierce', 'vertex', 'edge', 'ends', 'short'][i]}]")
        click(p, "[data-goal=point]")
        set_words(p, words)
        click(p, "#add-task")
    click(p, "#copy-sheet-link")
    long = p.js("return document.getElementById('sheet-link').value;")
    h.check(len(long) <= 2000 and notice(p) is None,
            f"five tasks of 100 letters: {len(long)} characters")
    print(f"five tasks of 100 Cyrillic letters: a link of {len(long)} characters")


def check_locks(p):
    start = p.js(SCENE)
    a = start["A"]
    h.check(a == [0, 6, 0] and start["selected"] in "QR", f"the first task's scene: {start}")
    button = p.js("var b = document.querySelector('#controls [data-point=A]');"
                  "b.click(); return [b.disabled, b.title];")
    h.check(button[0] and "A" in button[1], f"A's button: {button}")
    p.click(*CLICKS["A"])
    p.settle()
    h.check(p.js(SCENE)["selected"] == start["selected"], "a click on A's handle selected it")
    x, y = p.at(*CLICKS["B"])
    p.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    p.cdp("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", buttons=1,
          clickCount=1)
    p.cdp("Input.dispatchMouseEvent", type="mouseMoved", x=x + 60, y=y, button="left", buttons=1)
    p.cdp("Input.dispatchMouseEvent", type="mouseReleased", x=x + 60, y=y, button="left",
          buttons=0, clickCount=1)
    p.settle()
    h.check(p.js(SCENE)["selected"] == start["selected"], "a drag from B's handle selected it")
    field = "#points input[data-point=A][data-axis=x]"
    h.check(p.js("return document.querySelector(arguments[0]).readOnly;", field),
            "A's field is not read-only")
    p.js("document.querySelector(arguments[0]).readOnly = false;", field)
    b.do_step(p, ("type", "A", "x", "3"))
    for key in ["q", "w", "b"]:
        b.do_step(p, ("key", key))
    p.settle(10)
    h.check(p.js(SCENE)["A"] == a, f"A typed or keyed: {p.js(SCENE)}")
    click(p, "[data-case=pierce]")
    click(p, "#new-scene")
    h.check(p.js(SCENE)["A"] == a and p.js(SCENE)["Q"] != start["Q"],
            f"a case and a new scene: {p.js(SCENE)}")
    for _ in range(4):
        click(p, "#undo")
    h.check(p.js(SCENE)["A"] == a and p.js(SCENE)["Q"] == start["Q"], f"undone: {p.js(SCENE)}")
    click(p, "#redo")
    h.check(p.js(SCENE)["A"] == a, f"redone: {p.js(SCENE)}")
    click(p, "#undo")
    print("A locked against its button, the panel, a drag, a typed value, keys, B, a case, "
          "New scene, undo and redo")


def check_hidden(p, label):
    """Nothing of the answer shows while it is hidden: the layers drawn.
    #spoken says at most that a switch was turned on, and no answer."""
    said = {""}
    words = read_words()[0]["sr-Cyrl"]
    for switch, name in [("#show-meeting", "showMeeting"), ("#show-working", "showWorking")]:
        if p.js("return document.querySelector(arguments[0]).getAttribute('aria-checked');",
                switch) != "true":
            click(p, switch)
            said.add(words["spokenSwitchOn"].replace("{0}", words[name]))
    p.settle()
    leaks = p.js(LEAKS)
    h.check(all(leaks["found"].values()), f"{label}: a layer not drawn to look at: {leaks}")
    h.check(not leaks["seen"] and leaks["spoken"] in said and "grayscale" in leaks["filter"],
            f"{label}: the hidden answer shows: {leaks}")
    # The scene's symbol of the meeting, focused, outlines nothing.
    outline = p.js("var m = document.querySelector('#overlay [data-thing=meeting]'); "
                   "m.focus(); var d = m.getAttribute('d'); m.blur(); return d;")
    h.check(outline == "", f"{label}: the meeting's symbol outlines {outline!r}")


def check_student(p, sheet):
    p.driver.get("about:blank")
    p.driver.get(sheet)
    p.wait_for(lambda s: s["frame"] >= 5, 60, "the worksheet's link")
    p.settle()
    state = p.js("return [window.Kolvanta.sheet, window.Kolvanta.task];")
    h.check(state[0] == {"tasks": [{"goal": "vertex-A", "move": "QR", "say": WORDS1},
                                   {"goal": "find", "move": "", "say": WORDS2}],
                         "done": [False, False]} and
            state[1] == {"goal": "vertex-A", "move": "QR", "say": WORDS1, "done": False},
            f"the worksheet: {state}")
    view = p.js("var v = document.getElementById('task-view'); return [v.hidden, "
                "document.getElementById('task-say').textContent, "
                "document.getElementById('task-say').children.length, "
                "document.getElementById('task-moves').textContent];")
    h.check(not view[0] and view[1] == WORDS1 and view[2] == 0 and "Q, R" in view[3],
            f"the student's view: {view}")
    p.js("document.getElementById('task-view').scrollIntoView({block: 'center'});")
    shot(p, "student-sr-cyrl")
    p.emulate(390, 844, 3, mobile=True)
    p.settle()
    p.js("document.getElementById('controls').scrollIntoView({block: 'start'});")
    shot(p, "student-phone-sr-cyrl")
    p.emulate(1200, 1000, 1.5, mobile=False)
    p.settle()
    check_locks(p)
    b.do_step(p, ("type", "R", "x", "1"))
    said = p.js("return document.getElementById('task-said').textContent;")
    state = p.js("return [window.Kolvanta.sheet.done, window.Kolvanta.task];")
    h.check(state[0] == [True, False] and state[1]["goal"] == "find" and not state[1]["done"],
            f"after the first task: {state}")
    h.check(said.startswith("Задатак: Нађи одговор"), f"#task-said: {said!r}")
    # The scene link carries the worksheet and what is done: it reopens both.
    link = p.js("return document.getElementById('scene-link').href;")
    h.check("&tasks=1~" in link and "&sheet=1" in link, f"the scene link: {link}")
    p.driver.get("about:blank")
    p.driver.get(link)
    p.wait_for(lambda s: s["frame"] >= 5, 60, "the scene link of the worksheet")
    p.settle()
    state = p.js("return [window.Kolvanta.sheet.done, window.Kolvanta.task];")
    h.check(state[0] == [True, False] and state[1]["goal"] == "find", f"reopened: {state}")
    before = p.js(SCENE)
    b.do_step(p, ("key", "q"))
    h.check(p.js(SCENE) == before, "a key moved a point of the find task")
    check_hidden(p, "the find task")
    click(p, "[data-guess=point]")
    for axis, text in zip("xyz", ["0", "-1", "0"]):
        p.fill(f"input[data-guess-axis={axis}]", text)
    click(p, "#check")
    state = p.js("return [window.Kolvanta.sheet.done, window.Kolvanta.task];")
    h.check(state[0] == [True, True] and state[1]["done"], f"the find task: {state}")
    click(p, "#end-task")
    click(p, "#practice")
    click(p, "[data-case=across]")
    click(p, "[data-case=pierce]")
    check_hidden(p, "Answer first")
    click(p, "#practice")


def check_bad_links(p, sheet):
    fragment = sheet.split("#", 1)[1]
    head, body = fragment.split("!", 1)
    bad_body = body.replace("~vertex-A~", "~vertex-D~")
    cases = [
        ("Q=1,2,3&goal=point&move=QX", "A, B, C, Q"),
        ("Q=1,2,3&goal=point&say=" + "a" * 301, "300"),
        ("Q=1,2,3&goal=point&say=a%0Ab", "контролни"),
        ("Q=1,2,3&goal=point&say=a%E2%80%AEb", "смер"),
        ("Q=1,2,3&" + head.replace("tasks=1~", "tasks=2~") + "!" + body, "верзија"),
        ("Q=1,2,3&" + head + "!" + body.replace("~find~", "~miss~"), "контролни збир"),
        ("Q=1,2,3&" + head + "!" + bad_body, "контролни збир"),
        # Its checksum written anew: the worksheet without its first task.
        ("Q=1,2,3&tasks=1~" + checksum(bad_body) + "!" + bad_body, None),
    ]
    for link, said in cases:
        p.driver.get("about:blank")
        p.driver.get("file://" + p.path + "#" + link)
        p.wait_for(lambda s: s["frame"] >= 5, 60, f"#{link[:40]}")
        p.settle()
        state = p.js("return [window.Kolvanta.task, window.Kolvanta.sheet];")
        words = notice(p) or ""
        if said is None:
            h.check(state[1] == {"tasks": [{"goal": "find", "move": "", "say": WORDS2}],
                                 "done": [False]} and state[0]["goal"] == "find" and
                    "Задатак 1" in words and "циљ" in words, f"#{link[:60]}: {state}, {words}")
            continue
        h.check(state == [None, None] and said in words and p.js(SCENE)["Q"] == [1, 2, 3],
                f"#{link[:60]}...: {state}, {words!r}")
        print(f"refused: {words}")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.build_dir = args.build_dir
        p.wait_frames(3)
        p.js("var s = document.getElementById('language'); s.value = 'sr-Cyrl';"
             "s.dispatchEvent(new Event('change'));")
        p.settle()
        sheet = check_maker(p)
        p.emulate(390, 844, 3, mobile=True)
        p.settle()
        p.js("document.getElementById('maker').scrollIntoView({block: 'start'});")
        shot(p, "maker-phone-sr-cyrl")
        small = p.js("""return Array.from(document.querySelectorAll(
                            '#maker button, #maker input, #maker textarea'))
                        .map(e => e.getBoundingClientRect())
                        .filter(r => r.width * r.height > 0 && (r.width < 44 || r.height < 44))
                        .map(r => [r.width, r.height]);""")
        scroll = p.js("return [document.documentElement.scrollWidth, innerWidth];")
        h.check(not small and scroll[0] <= scroll[1], f"the maker on a phone: {small}, {scroll}")
        p.emulate(1200, 1000, 1.5, mobile=False)
        check_long_sheet(p)
        check_student(p, sheet)
        check_bad_links(p, sheet)
        b.check_console_empty(p, "after the maker")


if __name__ == "__main__":
    h.run_test(main, __doc__)
