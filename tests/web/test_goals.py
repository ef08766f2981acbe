# ctest-labels: browser
"""Every goal of a teacher's task on its near misses, in one table.

In headless Chromium, the page from disk, each row a link that opens a
task on its start scene (the default triangle, A (0, 5, 0), B (-5, -5, 0),
C (5, -5, 0) in the plane z = 0, with the row's Q and R): a scene that
already meets its goal opens as done (Kolvanta.task.done, and #task-said
says so), and none of the scenes almost done counts: a point met a tenth
and a millionth beside a vertex, the meeting on an edge's line beyond the
vertex, a piece off the plane by 0.001, a segment 0.001 short of the
triangle, Q exactly on the plane but outside the triangle, and more. The
goals are the program's (facts.goals), each in the table; "along" is the
page's own view goal (web:tasks); the maker offers exactly the goals of the
table, each reads alone, and an unknown one opens no task and a notice.
Last, the task's link as the scene link carries it opens the same task
again, the words with an "&" in them.
"""

import kolvanta_e2e as h

from kolvanta_web import chromium as b

# The goal, what the scene is, Q and R (the triangle stays the default),
# whether it meets the goal.
GOALS = [
    ("point", "through the middle", "0,0,1", "0,0,-1", True),
    ("point", "through A", "0,5,1", "0,5,-1", False),
    ("point", "through the middle of AB", "-2.5,0,1", "-2.5,0,-1", False),
    ("point", "0.001 short of the triangle", "0,0,1", "0,0,0.001", False),
    ("point", "Q exactly on the plane, outside", "8,0,0", "8,0,1", False),
    ("point", "in the plane, a piece", "-6,-2,0", "6,-2,0", False),
    ("vertex-A", "through A", "0,5,1", "0,5,-1", True),
    ("vertex-A", "in the plane, from A upwards", "0,5,0", "0,8,0", True),
    ("vertex-A", "a tenth beside A, inside", "0,4.9,1", "0,4.9,-1", False),
    ("vertex-A", "a millionth beside A, inside", "0,4.999999,1", "0,4.999999,-1", False),
    ("vertex-A", "on the line of AB beyond A", "0.5,6,1", "0.5,6,-1", False),
    ("vertex-A", "in the plane, a millionth beside A", "0,5.000001,0", "0,8,0", False),
    ("vertex-A", "through B", "-5,-5,1", "-5,-5,-1", False),
    ("vertex-B", "through B", "-5,-5,1", "-5,-5,-1", True),
    ("vertex-B", "a tenth beside B, inside", "-4.9,-4.9,1", "-4.9,-4.9,-1", False),
    ("vertex-C", "through C", "5,-5,1", "5,-5,-1", True),
    ("vertex-C", "through A", "0,5,1", "0,5,-1", False),
    ("edge-AB", "through the middle of AB", "-2.5,0,1", "-2.5,0,-1", True),
    ("edge-AB", "through A", "0,5,1", "0,5,-1", False),
    ("edge-AB", "a millionth inside AB", "-2.499999,0,1", "-2.499999,0,-1", False),
    ("edge-AB", "on the line of AB beyond B", "-5.5,-6,1", "-5.5,-6,-1", False),
    ("edge-AB", "through the middle of BC", "0,-5,1", "0,-5,-1", False),
    ("edge-BC", "through the middle of BC", "0,-5,1", "0,-5,-1", True),
    ("edge-BC", "through C", "5,-5,1", "5,-5,-1", False),
    ("edge-AB", "in the plane, ending on the middle of AB", "-5,2,0", "-2.5,0,0", True),
    ("edge-AB", "in the plane, ending a tenth beside AB", "-5,2,0", "-2.6,0,0", False),
    ("edge-AB", "in the plane, from A upwards", "0,5,0", "0,8,0", False),
    ("edge-BC", "in the plane, ending on the middle of AB", "-5,2,0", "-2.5,0,0", False),
    ("edge-CA", "through the middle of CA", "2.5,0,1", "2.5,0,-1", True),
    ("edge-CA", "a millionth outside CA", "2.500001,0,1", "2.500001,0,-1", False),
    ("piece", "in the plane across the triangle", "-6,-2,0", "6,-2,0", True),
    ("piece", "off the plane by 0.001", "-6,-2,0.001", "6,-2,0.001", False),
    ("piece", "one end 0.001 off the plane", "-6,-2,0", "6,-2,0.001", False),
    ("piece", "in the plane, beside the triangle", "-6,-8,0", "6,-8,0", False),
    ("ends", "Q on the triangle, R off its plane", "0,0,0", "0,0,3", True),
    ("ends", "R on the triangle, Q off its plane", "0,0,3", "0,0,0", True),
    ("ends", "Q a hair above the triangle", "0,0,0.001", "0,0,3", False),
    ("ends", "Q on the plane, outside", "8,0,0", "8,0,3", False),
    ("ends", "through the triangle", "0,0,1", "0,0,-1", False),
    ("ends", "both ends on the triangle", "0,0,0", "1,0,0", False),
    ("across", "Q and R on the two sides, beside", "8,0,1", "8,0,-1", True),
    ("across", "Q exactly on the plane, outside", "8,0,0", "8,0,-1", False),
    ("across", "both on one side", "8,0,1", "8,0,2", False),
    ("across", "through the triangle", "0,0,1", "0,0,-1", False),
    ("short", "stops 1 before the middle", "0,0,2", "0,0,1", True),
    ("short", "0.001 short of the triangle", "0,0,1", "0,0,0.001", True),
    ("short", "stops short of A, its line through A", "0,5,2", "0,5,1", True),
    ("short", "its line beside the triangle", "8,0,2", "8,0,1", False),
    ("short", "Q exactly on the plane, outside", "8,0,0", "8,0,1", False),
    ("short", "through the triangle", "0,0,1", "0,0,-1", False),
    ("short", "parallel to the plane", "-6,1,3", "6,1,3", False),
    ("parallel", "3 in front of the plane", "-6,1,3", "6,1,3", True),
    ("parallel", "0.001 from parallel", "-6,1,3", "6,1,3.001", False),
    ("parallel", "in the plane", "-6,-8,0", "6,-8,0", False),
    ("miss", "beside the triangle", "8,0,1", "8,0,-1", True),
    ("miss", "Q exactly on the plane, outside", "8,0,0", "8,0,1", True),
    ("miss", "touching A", "0,5,0", "0,5,1", False),
    ("miss", "in the plane, a piece", "-6,-2,0", "6,-2,0", False),
    ("find", "the answer not yet given", "0,0,1", "0,0,-1", False),
]

STATE = """return {task: window.Kolvanta.task, said: document.getElementById('task-said').textContent,
                   notice: document.getElementById('task-notice').hidden ? null :
                           document.getElementById('task-notice').textContent,
                   link: document.getElementById('scene-link').href};"""


def open_link(p, fragment):
    p.driver.get("about:blank")
    p.driver.get("file://" + p.path + "#" + fragment)
    p.wait_for(lambda s: s["frame"] >= 3, 60, f"the link #{fragment}")
    p.settle()
    return p.js(STATE)


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        # Every goal that the maker offers is in the table.
        offered = p.js("return Array.prototype.map.call(document.querySelectorAll('[data-goal]'),"
                       " function(b) { return b.getAttribute('data-goal'); });")
        names = sorted({row[0] for row in GOALS})
        h.check(sorted(offered) == names, f"the maker offers {offered}, the table has {names}")
        for goal, what, q, r, done in GOALS:
            move = "&move=" if goal == "find" else ""
            state = open_link(p, f"Q={q}&R={r}&p=Q&goal={goal}{move}")
            task = state["task"]
            h.check(task is not None and task["goal"] == goal and task["done"] == done and
                    state["notice"] is None,
                    f"{goal}, {what}: {'not ' if done else ''}done: {state}")
            h.check(state["said"].startswith("Done" if done else "Task:"),
                    f"{goal}, {what}: #task-said says {state['said']!r}")
            print(f"{goal}, {what}: {'done' if done else 'not done'}")
        state = open_link(p, "goal=nosuch")
        h.check(state["task"] is None and "does not know" in (state["notice"] or ""),
                f"an unknown goal: {state}")
        for goal in names:
            h.check(open_link(p, f"goal={goal}")["task"] is not None, f"{goal} does not read")
        # The scene link carries the task on: it opens the same task.
        state = open_link(p, "Q=0,0,2&R=0,0,1&p=R&goal=short&move=QR&say=x%20%26%20y")
        again = open_link(p, state["link"].split("#", 1)[1])
        h.check(again["task"] == state["task"] == {"goal": "short", "move": "QR", "say": "x & y",
                                                   "done": True},
                f"the scene link's task: {state}, then {again}")
        # Done once: #task-said is not written again as the points move on.
        p.js("window.saidChanges = 0; new MutationObserver(function(m) { "
             "window.saidChanges += m.length; }).observe(document.getElementById('task-said'), "
             "{childList: true, characterData: true, subtree: true, attributes: true});")
        for step in [("key", "q"), ("key", "w"), ("type", "Q", "x", "3"), ("key", "ArrowLeft")]:
            b.do_step(p, step)
        changes = p.js("return [window.saidChanges, window.Kolvanta.task.done];")
        h.check(changes == [0, True], f"#task-said after the task was done: {changes}")
        b.check_console_empty(p, "after the goals")


if __name__ == "__main__":
    h.run_test(main, __doc__)
