# ctest-labels: browser
"""The tasks' checks on their near misses, and the worksheet's link.

In headless Chromium, the page from disk:

- the worksheet's tasks, in the page's order, are those that the reader
  of a platform's kept state names in its order (src/resume_text.h);
- each task, opened by its button, set by typed values (and, for "along",
  turns) to scenes that are almost done: a point met beside the vertex A
  (by 0.01 and by a millionth) or at another vertex, a piece beside the
  plane or beside the triangle, a turn one step short or one step across,
  two ends on one side, an end on the plane outside the triangle, the
  wrong end on the triangle, an end a hair above or below it. None of them
  counts: not done, not in Kolvanta.practice.doneTasks. Then the scene that
  is done counts;
- the worksheet's link: "sheet=" and the tasks done opens the worksheet
  with them done and the first task left open, and the scene link carries
  it on; a link whose list is out of order or names an unknown task opens
  it with none done and a notice; no "sheet=", no worksheet; on the
  worksheet a task done opens the next one left.
"""

import kolvanta_e2e as h

from kolvanta_web import chromium as b

PRACTICE = "return window.Kolvanta.practice;"

# Each task, and scenes reached from its start scene by inputs ("type",
# point, axis, text) or ("key", name) with the picture focused; whether
# that scene does the task. The last of each is done. No scene on the way
# does it either: a task done on the way would stay in doneTasks.
NEAR_MISSES = [
    ("vertex", "a point met beside A, by 0.01", [("type", "R", "y", "2.98"),
                                                 ("type", "R", "x", "1")], False),
    ("vertex", "a point met beside A, by a millionth", [("type", "R", "y", "2.999998"),
                                                        ("type", "R", "x", "1")], False),
    ("vertex", "through the vertex B", [("type", "R", "x", "-9"), ("type", "R", "y", "-17")],
     False),
    ("vertex", "through A", [("type", "R", "x", "1")], True),
    ("plane", "a piece beside the plane", [("type", "Q", "z", "0.001"),
                                           ("type", "R", "z", "0.001")], False),
    ("plane", "one end in the plane", [("type", "Q", "z", "0")], False),
    ("plane", "in the plane beside the triangle", [("type", "Q", "y", "-8"), ("type", "Q", "z", "0"),
                                                   ("type", "R", "y", "-8"),
                                                   ("type", "R", "z", "0")], False),
    ("plane", "a piece of the triangle", [("type", "Q", "z", "0"), ("type", "R", "z", "0")], True),
    ("along", "one turn short", [("key", "ArrowLeft")] * 2, False),
    ("along", "one turn across", [("key", "ArrowUp")] + [("key", "ArrowLeft")] * 3, False),
    ("along", "along the segment", [("key", "ArrowLeft")] * 3, True),
    ("miss", "crossing the triangle", [], False),
    ("miss", "both ends on one side", [("type", "R", "z", "1")], False),
    ("miss", "an end on the plane, beside", [("type", "R", "z", "0"), ("type", "R", "x", "-10")],
     False),
    ("miss", "across the plane, beside", [("type", "Q", "x", "10")], True),
    ("ends", "R a hair above", [("type", "R", "z", "0.001")], False),
    ("ends", "R a hair below", [("type", "R", "z", "-0.001")], False),
    ("ends", "R on the plane, beside", [("type", "R", "x", "9"), ("type", "R", "z", "0")], False),
    ("ends", "Q on the triangle instead", [("type", "Q", "x", "0"), ("type", "Q", "z", "0")],
     False),
    ("ends", "R on the triangle", [("type", "R", "z", "0")], True),
]

# Links' worksheets: the fragment, the tasks done, the task open, a notice.
SHEETS = [
    ("sheet=", [], "vertex", False),
    ("sheet=vertex,along", ["vertex", "along"], "plane", False),
    ("sheet=vertex,plane,along,miss,ends", ["vertex", "plane", "along", "miss", "ends"], None,
     False),
    ("sheet=along,vertex", [], "vertex", True),
    ("sheet=vertex,square", [], "vertex", True),
    ("sheet=vertex,,plane", [], "vertex", True),
    ("Q=1,2,3", None, None, False),
]


def check_near_misses(p):
    for task, what, steps, done in NEAR_MISSES:
        p.js(f"document.querySelector('[data-task={task}]').click();")
        p.settle()
        for step in steps:
            b.do_step(p, step)
        state = p.js(PRACTICE)
        why = p.js("return window.Kolvanta.why;")
        h.check(state["task"] == task and state["done"] == done and
                (task in state["doneTasks"]) == done,
                f"{task}, {what}: {'not ' if done else ''}done: {state}, the working {why}")
        print(f"{task}, {what}: {'done' if done else 'not done'}")


def check_sheets(p):
    url = "file://" + p.path
    for fragment, done, task, notice in SHEETS:
        p.driver.get("about:blank")
        p.driver.get(url + "#" + fragment)
        p.wait_for(lambda s: s["frame"] >= 5, 60, f"the link #{fragment}")
        p.settle()
        state = p.js(PRACTICE)
        said = p.js("""var n = document.getElementById('task-notice'),
                           s = document.getElementById('sheet-said');
                       return {notice: n.hidden ? null : n.textContent, sheet: s.hidden ? null :
                               s.textContent, link: decodeURIComponent(
                               document.getElementById('scene-link').href.split('#')[1] || '')};""")
        if done is None:
            h.check(not state["sheet"] and said["sheet"] is None and "sheet=" not in said["link"],
                    f"#{fragment}: a worksheet: {state}, {said}")
            continue
        h.check(state["sheet"] and state["doneTasks"] == done and state["task"] == task,
                f"#{fragment}: {state}")
        h.check((said["notice"] is not None) == notice and
                said["sheet"].startswith(f"Worksheet: {len(done)} of 5"),
                f"#{fragment}: says {said}")
        h.check(said["link"].split("&").count("sheet=" + ",".join(done)) == 1,
                f"#{fragment}: the link {said['link']}")


def check_next(p):
    """On the worksheet, a task done opens the next one left."""
    p.driver.get("about:blank")
    p.driver.get("file://" + p.path + "#sheet=vertex")
    p.wait_for(lambda s: s["frame"] >= 5, 60, "the link #sheet=vertex")
    p.settle()
    for step in [("type", "Q", "z", "0"), ("type", "R", "z", "0")]:
        b.do_step(p, step)
    state = p.js(PRACTICE)
    h.check(state["doneTasks"] == ["vertex", "plane"] and state["task"] == "along",
            f"after the plane task on the worksheet: {state}")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        order = p.js("return Array.prototype.map.call(document.querySelectorAll('[data-task]'),"
                     " function(b) { return b.getAttribute('data-task'); });")
        h.check(order == ["vertex", "plane", "along", "miss", "ends"], f"the tasks: {order}")
        check_near_misses(p)
        check_sheets(p)
        check_next(p)
        b.check_console_empty(p, "after the tasks")


if __name__ == "__main__":
    h.run_test(main, __doc__)
