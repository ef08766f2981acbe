# ctest-labels: browser
"""The SCORM packages on a platform: scorm-again (tests/web/package-lock.json),
the runtime that learning platforms embed, in the page's parent frame, both
served from 127.0.0.1 and shown in headless Chromium.

- each package (build-web/kolvanta-scorm12.zip, kolvanta-scorm2004.zip)
  holds imsmanifest.xml at its root and kolvanta.html, byte for byte the
  built page; xmllint finds the manifest well formed, of its version, with a
  title, a description, one organization with one item whose resource is
  the one SCO, launched by kolvanta.html, and the mastery score 80 (1.2) or
  the primary objective satisfied at 0.8 (2004);
- for each version, a whole attempt: Initialize("") first, the attempt
  incomplete, the worksheet's first task opened; that task done by typed
  values (an interaction "task-vertex", correct, the score 16 of 0 to 100,
  and 0.16 scaled in 2004), a guess checked in "Answer first" (an
  interaction with the answer and its result, the score 20), a Commit
  after each change and none while nothing changes; at the end (the frame
  left: pagehide) the state in cmi.suspend_data, exit "suspend", then
  Finish / Terminate, the last call. Every call the platform saw is kept in
  the artifacts (calls-1.2.txt, calls-2004.txt);
- a second launch with entry "resume" and that state: the task stays done
  (Kolvanta.practice.doneTasks), the counts and score are kept, the scene
  is the one left, the next task is open, and #sheet-said says what is left;
- every task done: 1.2 "passed", 2004 "completed" and "passed", the score
  100 with five guesses right, exit "normal" in 2004;
- damaged or foreign suspend data: a fresh start, #platform-notice says so,
  and the state written back at the end reads (nothing damaged);
- a platform that answers "false" to Initialize, one that answers "false"
  to every SetValue, and one that throws: the page runs, says so in
  #platform-notice, and nothing reaches the console;
- the platform found 7 frames up (six frames between it and the page), and
  not 8 up, where the page is as on its own;
- the page on its own from 127.0.0.1, with no platform: no worksheet, no
  notice, no call.
The screenshots (platform-1.2.png, platform-2004.png, and each with -sheet,
the worksheet) show the page inside the platform's frame, the learner
greeted by the first name that the platform gives.
"""

import functools
import http.server
import json
import os
import shutil
import subprocess
import threading
import urllib.parse
import zipfile

import kolvanta_e2e as h

from kolvanta_web import chromium as b

# The platform's page: scorm-again's API for the version asked, wrapped so
# that every call and its answer is logged in window.calls; `mode` makes it
# answer "false" (to Initialize, or to every SetValue) or throw; `data`,
# what it hands the page at launch (loadFromJSON, before Initialize).
PLATFORM = """<!doctype html>
<html><head><meta charset="utf-8"><link rel="icon" href="data:,"><title>A school's learning platform</title>
<style>body { margin: 0; font: 16px sans-serif; background: #e8eef4; }
header { padding: 8px 16px; background: #1d3c6e; color: white; }
iframe { border: 0; width: 100%; height: calc(100vh - 40px); display: block; }</style>
<script src="scorm-again.js"></script>
<script>
var query = new URLSearchParams(location.search);
var version = query.get("version"), mode = query.get("mode") || "";
var data = JSON.parse(query.get("data") || "{}");
var real = version === "1.2" ? new Scorm12API({logLevel: 5}) : new Scorm2004API({logLevel: 5});
if (Object.keys(data).length) real.loadFromJSON(data, "");
window.calls = [];
window.real = real;
var names = version === "1.2"
    ? ["LMSInitialize", "LMSFinish", "LMSGetValue", "LMSSetValue", "LMSCommit",
       "LMSGetLastError", "LMSGetErrorString", "LMSGetDiagnostic"]
    : ["Initialize", "Terminate", "GetValue", "SetValue", "Commit", "GetLastError",
       "GetErrorString", "GetDiagnostic"];
var api = {};
names.forEach(function(name) {
  api[name] = function() {
    var args = Array.prototype.slice.call(arguments);
    if (mode === "throw") {
      calls.push([name].concat(args, ["(threw)"]));
      throw new Error("the platform is broken");
    }
    var answer = real[name].apply(real, args);
    if ((mode === "false-init" && /Initialize$/.test(name)) ||
        (mode === "false-set" && /SetValue$/.test(name)))
      answer = "false";
    calls.push([name].concat(args, [String(answer)]));
    return answer;
  };
});
window[version === "1.2" ? "API" : "API_1484_11"] = api;
</script></head>
<body><header>Platform · Homework: the segment and the triangle</header>
<iframe id="sco" title="Kolvanta"></iframe>
<script>document.getElementById("sco").src = query.get("launch") || "kolvanta.html";</script>
</body></html>
"""
# A frame between the platform and the page, as some platforms nest the
# page in frames of their own: nest.html?left=N holds N more of them, then
# the page.
NEST = """<!doctype html>
<html><head><meta charset="utf-8"><link rel="icon" href="data:,"><title>A frame</title></head>
<body style="margin: 0"><iframe id="sco" style="border: 0; width: 100%; height: 95vh"></iframe>
<script>
var left = Number(new URLSearchParams(location.search).get("left"));
document.getElementById("sco").src = left > 0 ? "nest.html?left=" + (left - 1) : "kolvanta.html";
</script></body></html>
"""

# What each version calls its elements.
NAMES = {
    "1.2": {"init": "LMSInitialize", "finish": "LMSFinish", "set": "LMSSetValue",
            "commit": "LMSCommit", "status": "cmi.core.lesson_status",
            "raw": "cmi.core.score.raw", "exit": "cmi.core.exit", "response": "student_response",
            "wrong": "wrong", "entry": lambda data: {"cmi": {"core": {"entry": "resume"},
                                                             "student_data": {"mastery_score": "80"},
                                                             "suspend_data": data}}},
    "2004": {"init": "Initialize", "finish": "Terminate", "set": "SetValue",
             "commit": "Commit", "status": "cmi.completion_status",
             "raw": "cmi.score.raw", "exit": "cmi.exit", "response": "learner_response",
             "wrong": "incorrect", "entry": lambda data: {"cmi": {"entry": "resume",
                                                                  "suspend_data": data,
                                                                  "scaled_passing_score": "0.8"}}},
}
# The manifest's mastery score, as the platform hands it to the page.
# And the learner's name, which the page may greet but never keeps.
FIRST_PASSING = {"2004": {"cmi": {"scaled_passing_score": "0.8", "learner_name": "Horvat, Ana"}},
                 "1.2": {"cmi": {"student_data": {"mastery_score": "80"},
                                 "core": {"student_name": "Horvat, Ana"}}}}

PRACTICE = "return window.Kolvanta.practice;"
NOTICE = """var n = document.getElementById('platform-notice');
            return n.hidden ? null : n.textContent;"""
# Each task's last inputs from its start scene, typed into #points or keys
# with the picture focused (as test_practice.py does them).
TASK_STEPS = {
    "vertex": [("type", "R", "x", "1")],
    "plane": [("type", "Q", "z", "0"), ("type", "R", "z", "0")],
    "along": [("key", "ArrowLeft")] * 3,
    "miss": [("type", "Q", "x", "10")],
    "ends": [("type", "R", "z", "0")],
}
# Guesses right on two classic cases in turn (a case chosen again is no
# new scene): "pierce" meets at (0, -1, 0), "across" shares a piece.
RIGHT_GUESSES = [("pierce", "point", ("0", "-1", "0")), ("across", "piece", ())]


class Site(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Site, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def xpath(manifest, path):
    return subprocess.run(["xmllint", "--xpath", f"string({path})", manifest],
                          capture_output=True, text=True).stdout.strip()


def check_package(build_dir, site, version):
    name = "kolvanta-scorm12.zip" if version == "1.2" else "kolvanta-scorm2004.zip"
    path = os.path.join(build_dir, name)
    h.check(os.path.isfile(path), f"no package {path}")
    with zipfile.ZipFile(path) as z:
        h.check(sorted(z.namelist()) == ["imsmanifest.xml", "kolvanta.html"],
                f"{name} holds {z.namelist()}")
        with open(os.path.join(build_dir, "kolvanta.html"), "rb") as f:
            h.check(z.read("kolvanta.html") == f.read(), f"{name}'s page is not the built page")
        folder = os.path.join(site, version)
        os.makedirs(folder)
        z.extractall(folder)
    manifest = os.path.join(folder, "imsmanifest.xml")
    lint = subprocess.run(["xmllint", "--noout", manifest], capture_output=True, text=True)
    h.check(lint.returncode == 0 and not lint.stderr, f"{name}: xmllint says {lint.stderr}")

    def at(path):
        return xpath(manifest, path)
    n = "*[local-name()='{}']".format
    scorm_type = "scormtype" if version == "1.2" else "scormType"
    h.check(at(f"/{n('manifest')}/{n('metadata')}/{n('schemaversion')}") ==
            ("1.2" if version == "1.2" else "2004 4th Edition"), f"{name}: the schema version")
    h.check(at(f"count(//{n('organization')})") == "1" and at(f"count(//{n('item')})") == "1" and
            at(f"count(//{n('resource')})") == "1", f"{name}: not one organization, item, resource")
    h.check(at(f"//{n('organizations')}/@default") == at(f"//{n('organization')}/@identifier"),
            f"{name}: the default organization is not the one there is")
    h.check(at(f"//{n('item')}/@identifierref") == at(f"//{n('resource')}/@identifier"),
            f"{name}: the item's resource is not the SCO")
    h.check(at(f"//{n('resource')}/@*[local-name()='{scorm_type}']") == "sco" and
            at(f"//{n('resource')}/@href") == "kolvanta.html" and
            at(f"//{n('resource')}/{n('file')}/@href") == "kolvanta.html",
            f"{name}: the SCO is not launched by kolvanta.html")
    h.check(at(f"//{n('organization')}/{n('title')}") and at(f"//{n('item')}/{n('title')}") and
            "3-D geometry" in at(f"//{n('description')}"), f"{name}: a title or description")
    if version == "1.2":
        h.check(at(f"//{n('item')}/{n('masteryscore')}") == "80", f"{name}: the mastery score")
    else:
        h.check(at(f"//{n('primaryObjective')}/@satisfiedByMeasure") == "true" and
                at(f"//{n('primaryObjective')}/{n('minNormalizedMeasure')}") == "0.8",
                f"{name}: the primary objective's measure")
    with open(os.path.join(folder, "platform.html"), "w") as f:
        f.write(PLATFORM)
    with open(os.path.join(folder, "nest.html"), "w") as f:
        f.write(NEST)
    shutil.copy(os.path.join(build_dir, "node", "node_modules", "scorm-again", "dist",
                             "scorm-again.js"), folder)
    return folder


class Attempt:
    """One launch of the page in the platform's frame."""

    def __init__(self, p, base, version, mode="", data=None, launch=None):
        self.p, self.version = p, version
        query = urllib.parse.urlencode({"version": version, "mode": mode,
                                        "data": json.dumps(data or {}),
                                        "launch": launch or "kolvanta.html"})
        p.driver.switch_to.default_content()
        p.driver.get(f"{base}/{version}/platform.html?{query}")
        self.enter()
        p.wait_for(lambda s: s["frame"] >= 3, 60, f"the page in the {version} platform")

    def enter(self):
        """Into the page's frame, through every frame on the way."""
        self.p.driver.switch_to.default_content()
        while True:
            frames = self.p.driver.find_elements("id", "sco")
            if not frames:
                break
            self.p.driver.switch_to.frame(frames[0])

    def calls(self):
        self.p.driver.switch_to.default_content()
        calls = self.p.js("return window.calls;")
        self.enter()
        return calls

    def leave(self):
        """The frame navigated away, as a platform closes the activity."""
        self.p.driver.switch_to.default_content()
        self.p.js("document.getElementById('sco').src = 'about:blank';")
        self.p.js("return new Promise(r => setTimeout(r, 300));")
        calls = self.p.js("return window.calls;")
        return calls


def click(p, selector):
    """A click on the button at `selector` (its own click: the mouse's place
    in the viewport is not the frame's)."""
    p.js(f"document.querySelector('{selector}').click();")


def finish_task(p, name):
    click(p, f"[data-task={name}]")
    p.settle()
    for step in TASK_STEPS[name]:
        b.do_step(p, step)
    h.check(name in p.js(PRACTICE)["doneTasks"], f"{name} not done: {p.js(PRACTICE)}")


def right_guess(p):
    asked = p.js(PRACTICE)["asked"]
    if not p.js(PRACTICE)["on"]:
        click(p, "#practice")
    case, kind, point = RIGHT_GUESSES[asked % 2]
    click(p, f"[data-case={case}]")
    p.settle()
    click(p, f"[data-guess={kind}]")
    for axis, text in zip("xyz", point):
        p.fill(f"input[data-guess-axis={axis}]", text)
    click(p, "#check")
    p.settle()
    state = p.js(PRACTICE)
    notice = p.js("return document.getElementById('practice-notice').textContent;")
    h.check(state["asked"] == asked + 1, f"the guess was not checked: {state}, {notice!r}")


def sets(calls, names):
    return {c[1]: c[2] for c in calls if c[0] == names["set"]}


def check_attempt(p, base, version, artifacts):
    names = NAMES[version]
    a = Attempt(p, base, version, data=FIRST_PASSING[version])
    calls = a.calls()
    h.check(calls[0] == [names["init"], "", "true"], f"{version}: the first call {calls[0]}")
    h.check(sets(calls, names).get(names["status"]) == "incomplete",
            f"{version}: the attempt is not marked incomplete: {calls}")
    if version == "2004":
        h.check(sets(calls, names).get("cmi.success_status") == "unknown",
                f"2004: success_status at the start: {calls}")
    greeting = p.js("return document.getElementById('greeting').textContent;")
    h.check(greeting == "Hello, Ana!", f"{version}: the greeting {greeting!r}")
    state = p.js(PRACTICE)
    h.check(state["sheet"] and state["task"] == "vertex" and state["doneTasks"] == [],
            f"{version}: the worksheet at the start: {state}")
    # Frames with nothing done call nothing.
    before = len(a.calls())
    p.wait_frames(20)
    h.check(len(a.calls()) == before, f"{version}: calls while nothing changes")

    for step in TASK_STEPS["vertex"]:
        b.do_step(p, step)
    calls = a.calls()
    new = calls[before:]
    done = sets(new, names)
    h.check(done.get("cmi.interactions.0.id") == "task-vertex" and
            done.get("cmi.interactions.0.type") == "performance" and
            done.get("cmi.interactions.0.result") == "correct" and done.get(names["raw"]) == "16",
            f"{version}: the task's interaction and score: {new}")
    if version == "2004":
        h.check(done.get("cmi.score.scaled") == "0.16", f"2004: scaled score {new}")
    h.check(new[-1][0] == names["commit"], f"{version}: no Commit after the task: {new}")
    h.check(p.js(PRACTICE)["doneTasks"] == ["vertex"], f"{version}: {p.js(PRACTICE)}")

    before = len(calls)
    right_guess(p)
    new = a.calls()[before:]
    said = sets(new, names)
    h.check(said.get("cmi.interactions.1.type") == "fill-in" and
            said.get(f"cmi.interactions.1.{names['response']}") == "point(0,-1,0)" and
            said.get("cmi.interactions.1.result") == "correct" and said.get(names["raw"]) == "20",
            f"{version}: the guess's interaction: {new}")
    h.check(new[-1][0] == names["commit"], f"{version}: no Commit after the guess: {new}")

    p.driver.switch_to.default_content()
    p.screenshot().save(os.path.join(artifacts, f"platform-{version}.png"))
    a.enter()
    p.js("document.getElementById('sheet-said').scrollIntoView({block: 'center'});")
    p.settle()
    p.driver.switch_to.default_content()
    p.screenshot().save(os.path.join(artifacts, f"platform-{version}-sheet.png"))
    a.enter()
    calls = a.leave()
    end = sets(calls[before + len(new):], names)
    kept = end.get("cmi.suspend_data", "")
    h.check(kept.startswith("v=1;done=vertex;right=1;asked=1;scene=") and len(kept) <= 4096
            and "Ana" not in kept,
            f"{version}: the state kept: {kept!r}")
    h.check(end.get(names["exit"]) == "suspend", f"{version}: exit at the end: {end}")
    h.check(calls[-1] == [names["finish"], "", "true"], f"{version}: the last call {calls[-1]}")
    with open(os.path.join(artifacts, f"calls-{version}.txt"), "w") as f:
        f.writelines(" ".join(repr(x) for x in c) + "\n" for c in calls)
    print(f"{version}: {len(calls)} calls in the attempt, the state kept: {kept}")
    return kept


def check_resume(p, base, version, kept):
    names = NAMES[version]
    a = Attempt(p, base, version, data=names["entry"](kept))
    # The scene left at the end: Q as the kept state writes it.
    left_q = [float(v) for v in kept.split("Q=")[1].split("&")[0].split(",")]
    state = p.js(PRACTICE)
    scene = p.js("return window.Kolvanta.scene;")
    h.check(state["doneTasks"] == ["vertex"] and state["right"] == 1 and state["asked"] == 1 and
            state["score"] == 20 and state["task"] == "plane" and scene["Q"] == left_q,
            f"{version}: resumed {state}, scene {scene}")
    said = p.js("return document.getElementById('sheet-said').textContent;")
    h.check(said.startswith("Worksheet: 1 of 5") and "Still to do" in said, f"resumed: {said}")
    h.check(p.js(NOTICE) is None, f"{version}: a notice on resuming: {p.js(NOTICE)}")
    # Every other task, and four more guesses right: passed, with 100.
    for name in ["plane", "along", "miss", "ends"]:
        finish_task(p, name)
    for _ in range(4):
        right_guess(p)
    state = p.js(PRACTICE)
    h.check(state["score"] == 100 and len(state["doneTasks"]) == 5, f"all done: {state}")
    calls = a.leave()
    all_sets = sets(calls, names)
    h.check(all_sets.get(names["raw"]) == "100", f"{version}: the last score: {all_sets}")
    if version == "1.2":
        h.check(all_sets.get(names["status"]) == "passed", f"1.2: the status: {all_sets}")
    else:
        h.check(all_sets.get(names["status"]) == "completed" and
                all_sets.get("cmi.success_status") == "passed" and
                all_sets.get(names["exit"]) == "normal", f"2004: the statuses: {all_sets}")
    h.check(calls[-1] == [names["finish"], "", "true"], f"{version}: the last call {calls[-1]}")


def check_damaged(p, base, version):
    names = NAMES[version]
    for data in ["v=1;done=vertex;right=5;asked=2;scene=", "{\"lesson\":\"other\"}",
                 "v=1;done=vertex;right=0;asked=0;scene=Q=1e999,0,0"]:
        a = Attempt(p, base, version, data=names["entry"](data))
        state = p.js(PRACTICE)
        h.check(state["doneTasks"] == [] and state["asked"] == 0 and state["task"] == "vertex",
                f"{version}, damaged {data!r}: {state}")
        h.check("could not be read" in (p.js(NOTICE) or ""), f"{version}: notice {p.js(NOTICE)}")
        kept = sets(a.leave(), names).get("cmi.suspend_data", "")
        h.check(kept.startswith("v=1;done=;right=0;asked=0;scene=A="),
                f"{version}, damaged {data!r}: written back {kept!r}")


def check_refusing(p, base, version):
    names = NAMES[version]
    for mode in ["false-init", "false-set", "throw"]:
        a = Attempt(p, base, version, mode=mode)
        h.check("did not take" in (p.js(NOTICE) or ""), f"{version}, {mode}: {p.js(NOTICE)}")
        state = p.js(PRACTICE)
        h.check(state["sheet"] == (mode == "false-set"), f"{version}, {mode}: {state}")
        click(p, "[data-task=vertex]")
        p.settle()
        for step in TASK_STEPS["vertex"]:
            b.do_step(p, step)
        h.check(p.js(PRACTICE)["doneTasks"] == ["vertex"], f"{version}, {mode}: the task")
        calls = a.leave()
        if mode == "false-init":
            h.check(calls == [[names["init"], "", "false"]], f"{mode}: more calls: {calls}")
        severe = [line for line in p.console() if line["level"] == "SEVERE"]
        h.check(not severe, f"{version}, {mode}: the console says {severe}")


def check_depth(p, base):
    for between, found in [(6, True), (7, False)]:
        a = Attempt(p, base, "2004", launch=f"nest.html?left={between - 1}")
        calls = a.calls()
        state = p.js(PRACTICE)
        h.check(state["sheet"] == found and (calls[:1] == [["Initialize", "", "true"]]) == found
                and (calls == []) != found,
                f"{between} frames between: {state}, calls {calls}")


def check_alone(p, base):
    p.driver.switch_to.default_content()
    p.driver.get(f"{base}/1.2/kolvanta.html")
    p.wait_for(lambda s: s["frame"] >= 3, 60, "the page alone")
    state = p.js(PRACTICE)
    h.check(not state["sheet"] and state["task"] is None and p.js(NOTICE) is None and
            p.js("return document.getElementById('sheet-said').hidden;"),
            f"the page alone: {state}, {p.js(NOTICE)}")


def main(args):
    site = os.path.join(args.artifacts, "site")
    os.makedirs(site, exist_ok=True)
    for version in NAMES:
        check_package(args.build_dir, site, version)
    server = serve(site)
    base = f"http://127.0.0.1:{server.server_address[1]}"
    try:
        with b.Page(args.build_dir, args.artifacts) as p:
            for version in NAMES:
                kept = check_attempt(p, base, version, args.artifacts)
                check_resume(p, base, version, kept)
                check_damaged(p, base, version)
                check_refusing(p, base, version)
            check_depth(p, base)
            check_alone(p, base)
    finally:
        server.shutdown()
        server.server_close()


if __name__ == "__main__":
    h.run_test(main, __doc__)
