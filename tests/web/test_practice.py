# ctest-labels: browser
"""Practice: the answer predicted first, and the tasks that check themselves.

In headless Chromium (1200x1000 CSS pixels, 1.5 device pixels each), one
session:

- at the start the switch #practice is off, window.Kolvanta.practice says
  so (nothing asked, no task), and the guess's controls are hidden;
- with #practice on, the picture shows in grey (every pixel of the canvas
  as shown has r = g = b) while the program draws its colours as before,
  #report, #history, the marks and #why are hidden and #spoken says
  nothing, until #check; then all of them show, and the picture is in
  colour again;
- a table of guesses, on the classic cases: a right and a wrong one of
  each kind (a point within 0.05 of each coordinate, with a decimal comma
  too, and one 0.06 off), each counted in Kolvanta.practice and in
  #practice-count, the verdict in #practice-said; the next case hides the
  answer again;
- bad guesses: no kind, a word, an empty coordinate: a notice, nothing
  counted, the answer still hidden; the same guess typed right is counted;
- "New scene": six scenes, each hides the answer again, every kind among
  each three, coordinates on the grid of halves, one undo step each;
- each task, opened by its button, reached by a sequence of typed values,
  keys and turns: not done one step before the last, done after it, and
  #task-said and the scene link say so;
- the task's link opens the task with its scene; a link with a task the
  page does not know opens with a notice (#task-notice), no task and the
  link's scene;
- axe-core finds no violation with the guess, its verdict and a notice
  shown; no sideways scroll; the console holds nothing.
Screenshots, in English and in Serbian: a guess before and after Check, and
a finished task (practice-*-en.png, practice-*-sr.png).
"""

import os

import kolvanta_e2e as h

from kolvanta_web import axe
from kolvanta_web import chromium as b

STATE = "return window.Kolvanta.practice;"
HIDDEN = """
    var v = id => getComputedStyle(document.getElementById(id)).visibility;
    return {filter: getComputedStyle(document.getElementById('picture')).filter,
            report: v('report'), history: v('changes'), meeting: v('meeting'), why: v('why'),
            spoken: document.getElementById('spoken').textContent};"""
WORDS = """
    return {said: document.getElementById('practice-said').textContent,
            notice: document.getElementById('practice-notice').hidden ? null :
                    document.getElementById('practice-notice').textContent,
            taskNotice: document.getElementById('task-notice').hidden ? null :
                        document.getElementById('task-notice').textContent,
            task: document.getElementById('task-said').textContent,
            done: document.getElementById('task-said').getAttribute('data-done'),
            count: document.getElementById('practice-count').textContent,
            link: decodeURIComponent(document.getElementById('scene-link').href.split('#')[1])};"""

# Guesses on the classic cases, one after another (a case chosen again is
# no new scene): the case, the kind guessed, the point's coordinates typed
# (or None), right or not, the verdict's first words. pierce meets
# (0, -1, 0); across shares a piece; parallel and short meet nowhere.
GUESSES = [
    ("pierce", "point", ("0.04", "-1", "-0,04"), True, "Right!"),
    ("across", "piece", None, True, "Right!"),
    ("pierce", "none", None, False, "Not right."),
    ("parallel", "none", None, True, "Right!"),
    ("pierce", "point", ("0", "-1.06", "0"), False, "The kind is right"),
    ("across", "point", ("0", "-2", "0"), False, "Not right."),
    ("short", "piece", None, False, "Not right."),
]

# Each task and its inputs: ("type", point, axis, text) into #points,
# ("key", name) with the picture focused. The last input finishes it.
TASKS = [
    ("vertex", [("type", "R", "x", "1.1"), ("key", "a")]),     # R from (1.1, 3, -2) to (1, 3, -2)
    ("plane", [("type", "Q", "z", "0"), ("type", "R", "z", "0")]),
    ("along", [("key", "ArrowLeft"), ("key", "ArrowLeft"), ("key", "ArrowLeft")]),
    ("miss", [("type", "Q", "x", "6"), ("type", "Q", "x", "10")]),  # crossing (2|4, -1, 0)
    ("ends", [("type", "R", "z", "-0.2"), ("key", "e"), ("key", "e")]),
]


def scroll_to(p, selector):
    p.js(f"document.querySelector('{selector}').scrollIntoView({{block: 'center'}});")


def click(p, selector):
    scroll_to(p, selector)
    p.click_element(selector)


def check_hidden(p, hidden, label):
    got = p.js(HIDDEN)
    want = "hidden" if hidden else "visible"
    h.check(("grayscale" in got["filter"]) == hidden and
            all(got[k] == want for k in ("report", "history", "meeting", "why")) and
            (not hidden or got["spoken"] == ""),
            f"{label}: the answer should be {'hidden' if hidden else 'shown'}: {got}")


def grey(p, name):
    """Whether the picture as shown is grey: every pixel r = g = b (to 2)."""
    p.js("window.scrollTo(0, 0); document.getElementById('side').scrollTop = 0;")
    pixels = p.picture(name).picture.getdata()
    return all(max(px) - min(px) <= 2 for px in pixels)


def guess(p, kind, point):
    click(p, f"[data-guess={kind}]")
    if point:
        for axis, text in zip("xyz", point):
            p.fill(f"input[data-guess-axis={axis}]", text)
    click(p, "#check")


def check_guesses(p):
    asked = right = 0
    for case, kind, point, good, first in GUESSES:
        click(p, f"[data-case={case}]")
        p.settle()
        check_hidden(p, True, f"{case} before the guess")
        guess(p, kind, point)
        asked += 1
        right += good
        state, words = p.js(STATE), p.js(WORDS)
        h.check(state["asked"] == asked and state["right"] == right,
                f"{case}, {kind} {point}: counted {state}, expected {right} of {asked}")
        h.check(words["said"].startswith(first) and words["count"] == f"Right: {right} of {asked}",
                f"{case}, {kind} {point}: says {words}")
        check_hidden(p, False, f"{case} after Check")
        # A second Check of the same scene counts nothing.
        click(p, "#check")
        h.check(p.js(STATE)["asked"] == asked, f"{case}: a second Check was counted")
    return asked, right


def check_bad(p, asked, right):
    click(p, "[data-case=pierce]")
    p.settle()
    click(p, "#check")
    words = p.js(WORDS)
    h.check(words["notice"] and "Choose" in words["notice"], f"no kind: {words}")
    for point, shown in [(("1", "two", "0"), "“two”"), (("1", "", "0"), "y too")]:
        guess(p, "point", point)
        words, state = p.js(WORDS), p.js(STATE)
        h.check(words["notice"] and shown in words["notice"] and state["asked"] == asked,
                f"the guess {point}: {words}, {state}")
        check_hidden(p, True, f"the guess {point}")
    guess(p, "point", ("0", "-1", "0"))
    state = p.js(STATE)
    h.check(p.js(WORDS)["notice"] is None and state["asked"] == asked + 1 and
            state["right"] == right + 1, f"the good guess after the bad: {state}")
    return asked + 1, right + 1


def check_new_scenes(p):
    kinds = []
    for i in range(6):
        before = p.js("return window.Kolvanta.scene;")
        click(p, "#new-scene")
        p.settle()
        check_hidden(p, True, f"new scene {i}")
        scene, why = p.js("return [window.Kolvanta.scene, window.Kolvanta.why];")
        h.check(all(v * 2 == round(v * 2) for n in "QR" for v in scene[n]) and
                scene["Q"] != scene["R"], f"new scene {i}: {scene}")
        kinds.append(why["kind"])
        # Any guess shows the answer, which the next scene hides again.
        guess(p, "none", None)
        if i == 5:
            # One step: undone, the scene before it.
            p.js("document.getElementById('undo').click();")
            p.settle()
            h.check(p.js("return window.Kolvanta.scene;") == before,
                    "undo after New scene does not give the scene before it")
    h.check(sorted(kinds[:3]) == sorted(kinds[3:]) == ["none", "piece", "point"],
            f"the new scenes' kinds: {kinds}")


def check_tasks(p):
    links = {}
    for name, steps in TASKS:
        click(p, f"[data-task={name}]")
        p.settle()
        links[name] = p.js(WORDS)["link"]
        state = p.js(STATE)
        h.check(state["task"] == name and not state["done"], f"{name} opened: {state}")
        for i, step in enumerate(steps):
            b.do_step(p, step)
            state, words = p.js(STATE), p.js(WORDS)
            last = i == len(steps) - 1
            h.check(state["done"] == last and words["done"] == str(last).lower() and
                    words["task"].startswith("Done!" if last else "Task:"),
                    f"{name} after {steps[:i + 1]}: {state}, {words}")
        h.check(words["link"].endswith("&task=" + name), f"{name}: the link is {words['link']}")
        print(f"{name}: done after {len(steps)} inputs")
    return links


def check_links(p, links):
    url = "file://" + p.path
    p.driver.get("about:blank")
    p.driver.get(url + "#" + links["vertex"])
    p.wait_for(lambda s: s["frame"] >= 3, 60, "the task's link")
    state, words = p.js(STATE), p.js(WORDS)
    h.check(state["task"] == "vertex" and not state["done"] and words["link"] == links["vertex"]
            and words["taskNotice"] is None, f"the task's link: {state}, {words}")
    b.do_step(p, ("type", "R", "x", "1"))
    h.check(p.js(STATE)["done"], "the task from the link is not done by its last input")
    for wrong in ["nosuch", ""]:
        p.driver.get("about:blank")
        p.driver.get(url + "#Q=1,2,3&task=" + wrong)
        p.wait_for(lambda s: s["frame"] >= 3, 60, "the unknown task's link")
        state, words = p.js(STATE), p.js(WORDS)
        scene = p.js("return window.Kolvanta.scene;")
        h.check(state["task"] is None and words["taskNotice"] and
                f"“{wrong}”" in words["taskNotice"]
                and words["task"] == "" and "task=" not in words["link"] and
                scene["Q"] == [1, 2, 3], f"the link with task={wrong!r}: {state}, {words}")


def shots(p, artifacts, tag, task_name, task_steps):
    """A point guessed before and after Check, and a finished task (with
    #practice off, the answer in sight), the practice's box at the bottom of
    the column."""
    def shot(name):
        p.js("document.getElementById('practice-box').scrollIntoView({block: 'end'});")
        p.screenshot().save(os.path.join(artifacts, f"practice-{name}-{tag}.png"))
    click(p, "[data-case=pierce]")
    p.settle()
    click(p, "[data-guess=point]")
    for axis, text in zip("xyz", ("0", "-1", "0")):
        p.fill(f"input[data-guess-axis={axis}]", text)
    shot("guess")
    click(p, "#check")
    p.settle()
    h.check(p.js(STATE)["asked"] > 0 and p.js(WORDS)["said"], "the shots' guess was not checked")
    shot("checked")
    # The task with the answer in sight.
    click(p, "#practice")
    click(p, f"[data-task={task_name}]")
    p.settle()
    for step in task_steps:
        b.do_step(p, step)
    h.check(p.js(STATE)["done"], "the shots' task is not done")
    shot("task")
    click(p, "#practice")


def check_phone(p, artifacts):
    """On a phone, with the guess shown: no sideways scroll, and every
    button and field of the practice and the tasks 44 CSS pixels at least."""
    p.emulate(390, 844, 3, mobile=True)
    p.settle()
    h.check(p.js(STATE)["on"], "practice is off on the phone")
    found = p.js("""
        return [document.documentElement.scrollWidth, innerWidth,
                Array.from(document.querySelectorAll('#practice-box button:not([hidden]), '
                    + '#practice-box input, #tasks button'), e => e.getBoundingClientRect())
                     .filter(r => r.width * r.height > 0)  // shown: not in a box hidden
                     .filter(r => r.width < 44 || r.height < 44).map(r => [r.width, r.height])];""")
    h.check(found[0] <= found[1] and not found[2],
            f"on a phone: {found[0]} wide for {found[1]}, {found[2]} targets under 44 px")
    p.js("document.getElementById('practice-box').scrollIntoView({block: 'end'});")
    p.screenshot().save(os.path.join(artifacts, "practice-phone.png"))
    p.cdp("Emulation.clearDeviceMetricsOverride")
    p.cdp("Emulation.setTouchEmulationEnabled", enabled=False)
    p.settle()


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        h.check(p.js(STATE) == {"on": False, "asked": 0, "right": 0, "task": None,
                                "done": False, "doneTasks": [], "sheet": False, "score": 0},
                f"at the start: {p.js(STATE)}")
        h.check(p.js("return document.getElementById('guess').hidden;"), "the guess shows")
        check_hidden(p, False, "at the start")
        h.check(not grey(p, "practice-off"), "the picture is grey before practice")

        click(p, "#practice")
        p.settle()
        h.check(p.js(STATE)["on"] and p.js("return !document.getElementById('guess').hidden;"),
                "#practice did not switch on")
        check_hidden(p, True, "practice on")
        # Another language says the answer again at once, but not while hidden.
        for language in ["sr", "en"]:
            p.js("var s = document.getElementById('language'); s.value = arguments[0];"
                 "s.dispatchEvent(new Event('change'));", language)
        check_hidden(p, True, "practice on, in another language")
        p.js("document.getElementById('side').scrollTop = 0;")
        h.check(grey(p, "practice-on"), "the picture is not grey while the answer is hidden")

        asked, right = check_guesses(p)
        asked, right = check_bad(p, asked, right)
        p.js("document.getElementById('side').scrollTop = 0;")
        h.check(not grey(p, "practice-checked"), "the picture stays grey after Check")
        print(f"guesses: {right} right of {asked}")

        # The guess, a verdict and a notice shown: nothing for axe-core.
        click(p, "[data-case=across]")
        p.settle()
        guess(p, "point", ("x", "0", "0"))
        found = axe.violations(p, args.build_dir)
        h.check(not found, f"axe-core finds {found}")

        check_new_scenes(p)
        links = check_tasks(p)

        shots(p, args.artifacts, "en", "plane", TASKS[1][1])
        p.js("var s = document.getElementById('language'); s.value = 'sr';"
             "s.dispatchEvent(new Event('change'));")
        shots(p, args.artifacts, "sr", "plane", TASKS[1][1])
        scroll = p.js("return [document.documentElement.scrollWidth, innerWidth];")
        h.check(scroll[0] <= scroll[1], f"the page scrolls sideways: {scroll}")
        check_phone(p, args.artifacts)
        b.check_console_empty(p, "after practice")

        p.js("var s = document.getElementById('language'); s.value = 'en';"
             "s.dispatchEvent(new Event('change'));")
        check_links(p, links)
        b.check_console_empty(p, "after the links")


if __name__ == "__main__":
    h.run_test(main, __doc__)
