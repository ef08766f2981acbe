# ctest-labels: browser
"""The SCORM packages on a platform: scorm-again (tests/web/package-lock.json),
the runtime that learning platforms embed, in the page's parent frame, both
served from 127.0.0.1 and shown in headless Chromium.

- each built package (build-web/kolvanta-scorm12.zip, kolvanta-scorm2004.zip)
  and each that the page makes (#package-scorm12, #package-scorm2004,
  downloaded from the page opened from disk) holds imsmanifest.xml at its
  root and kolvanta.html, byte for byte the built page; xmllint finds the
  manifest well formed, of its version, with a title, a description that
  says the score rule of web/page/score.json, one organization with one
  item whose resource is the one SCO, launched by kolvanta.html with its
  version named (?scorm=1.2, ?scorm=2004), and the mastery score of
  score.json (1.2) or the primary objective satisfied at it, scaled
  (2004); a package made by the page has the typed #sheet-title as its
  organization's and item's title, and the same page inside when it is made
  on the site (build-web/site, served on 127.0.0.1);
- the zip's name made from the title: Cyrillic kept, a slash, quotes and
  spaces each one "-", 200 characters cut to 60, no title the first task's
  words; the manifest's description lists the tasks; docs/teachers.md says
  the score rule as score.json does;
- for each version, built and made, a whole attempt: Initialize("") first, the attempt
  incomplete, the worksheet's first task opened; that task done by typed
  values (an interaction "task-vertex", correct, the score 16 of 0 to 100,
  and 0.16 scaled in 2004), a guess checked in "Answer first" (an
  interaction with the answer and its result, the score 20), a Commit
  after each change and none while nothing changes; at the end (the frame
  left: pagehide) the state in cmi.suspend_data, exit "suspend", then
  Finish / Terminate, the last call, after a Commit that follows every
  SetValue; nothing the platform is told holds the learner's name. Every
  call the platform saw is kept in the artifacts (calls-1.2.txt,
  calls-2004.txt, and calls-made-1.2.txt, calls-made-2004.txt with
  imsmanifest-made-1.2.xml, imsmanifest-made-2004.xml for the packages
  the page made);
- a second launch with entry "resume", that state and the interactions of
  the first: the task stays done (Kolvanta.practice.doneTasks), the counts
  and score are kept, the scene is the one left, the next task is open,
  #sheet-said says what is left, and the new interactions are numbered
  after the earlier ones;
- every task done: no status "passed" or "completed" before the last task,
  then 1.2 "passed", 2004 "completed" and "passed", the score 100 with five
  guesses right and still 100 with a sixth, exit "normal" in 2004;
- damaged or foreign suspend data: a fresh start, #platform-notice says so,
  and the state written back at the end reads (nothing damaged); another
  worksheet's state: a fresh start and the notice that says so;
- a teacher's two-task worksheet made in the maker (#make, [data-goal],
  [data-move], #say, #add-task) and packaged in both versions: the
  worksheet in the item's parameters; on the platform each task done with
  its interaction (task-1-piece) and its equal share of the score, the
  end; resumed, the second task, passed with the whole score; the page's
  own worksheet's state refused as another worksheet's (calls-teacher-1.2.txt,
  calls-teacher-2004.txt, imsmanifest-teacher-1.2.xml, ...-2004.xml);
- a platform that offers both API objects: each package speaks its own
  version, the other object hears nothing; a launch that names no version
  speaks 2004;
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
import time
import urllib.parse
import zipfile

import kolvanta_e2e as h

from kolvanta_web import chromium as b
from kolvanta_web.words import PAGE, REPO

with open(os.path.join(PAGE, "score.json"), encoding="utf-8") as f:
    SCORE = json.load(f)
# The score rule as the built packages' description and the guide say it.
RULE = SCORE["said"]["own"].format(max=SCORE["max"], mastery=SCORE["mastery"], **SCORE["own"])
# The mastery score as each version's manifest writes it.
MASTERY = {"1.2": str(SCORE["mastery"]), "2004": repr(SCORE["mastery"] / SCORE["max"])}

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
// An API of `v`, its calls logged in `log`.
function platform(v, log) {
  var real = v === "1.2" ? new Scorm12API({logLevel: 5}) : new Scorm2004API({logLevel: 5});
  var names = v === "1.2"
      ? ["LMSInitialize", "LMSFinish", "LMSGetValue", "LMSSetValue", "LMSCommit",
         "LMSGetLastError", "LMSGetErrorString", "LMSGetDiagnostic"]
      : ["Initialize", "Terminate", "GetValue", "SetValue", "Commit", "GetLastError",
         "GetErrorString", "GetDiagnostic"];
  var api = {};
  names.forEach(function(name) {
    api[name] = function() {
      var args = Array.prototype.slice.call(arguments);
      if (mode === "throw") {
        log.push([name].concat(args, ["(threw)"]));
        throw new Error("the platform is broken");
      }
      var answer = real[name].apply(real, args);
      if ((mode === "false-init" && /Initialize$/.test(name)) ||
          (mode === "false-set" && /SetValue$/.test(name)))
        answer = "false";
      log.push([name].concat(args, [String(answer)]));
      return answer;
    };
  });
  window[v === "1.2" ? "API" : "API_1484_11"] = api;
  return real;
}
window.calls = [];
window.otherCalls = [];  // what the other version's API hears, where both are offered
var real = platform(version, calls);
if (Object.keys(data).length) real.loadFromJSON(data, "");
if (query.get("both")) platform(version === "1.2" ? "2004" : "1.2", otherCalls);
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
            "wrong": "wrong"},
    "2004": {"init": "Initialize", "finish": "Terminate", "set": "SetValue",
             "commit": "Commit", "status": "cmi.completion_status",
             "raw": "cmi.score.raw", "exit": "cmi.exit", "response": "learner_response",
             "wrong": "incorrect"},
}
# What the platform hands the page at a first launch: the manifest's
# mastery score, and the learner's name, which the page may greet but never
# keeps or sends.
FIRST_PASSING = {"2004": {"cmi": {"scaled_passing_score": MASTERY["2004"],
                                  "learner_name": "Horvat, Ana"}},
                 "1.2": {"cmi": {"student_data": {"mastery_score": MASTERY["1.2"]},
                                 "core": {"student_name": "Horvat, Ana"}}}}
NAME_PARTS = ["Horvat", "Ana"]


def resume_data(version, state, interactions=()):
    """What the platform hands the page at a resumed launch: `state` and the
    `interactions` ([{id, type, result}]) that it kept from before."""
    data = json.loads(json.dumps(FIRST_PASSING[version]))
    cmi = data["cmi"]
    if version == "1.2":
        cmi["core"]["entry"] = "resume"
    else:
        cmi["entry"] = "resume"
    cmi["suspend_data"] = state
    if interactions:
        cmi["interactions"] = list(interactions)
    return data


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


def launch_of(href, parameters):
    """The SCO's address with the item's parameters, as a platform puts them
    together (ADL's rule: a "#..." goes after the address unless it has a
    fragment already, anything else joins its query)."""
    parameters = parameters.strip()
    if not parameters:
        return href
    if parameters[0] in "?&":
        parameters = parameters[1:]
    if parameters.startswith("#"):
        return href if "#" in href else href + parameters
    return href + ("&" if "?" in href else "?") + parameters


def check_package(path, build_dir, folder, version, title=None, tasks=5, own=True):
    """The zip at `path`, checked and unpacked into `folder` with the
    platform's pages; returns the SCO's launch, as a platform makes it.
    `title`: the package was made by the page, of a worksheet with that
    title and `tasks` tasks (`own`: the page's own, which travels in no
    parameters)."""
    name = os.path.basename(path)
    h.check(os.path.isfile(path), f"no package {path}")
    with zipfile.ZipFile(path) as z:
        h.check(sorted(z.namelist()) == ["imsmanifest.xml", "kolvanta.html"],
                f"{name} holds {z.namelist()}")
        with open(os.path.join(build_dir, "kolvanta.html"), "rb") as f:
            h.check(z.read("kolvanta.html") == f.read(), f"{name}'s page is not the built page")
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
    href = at(f"//{n('resource')}/@href")
    h.check(at(f"//{n('resource')}/@*[local-name()='{scorm_type}']") == "sco" and
            href == f"kolvanta.html?scorm={version}" and
            at(f"//{n('resource')}/{n('file')}/@href") == "kolvanta.html",
            f"{name}: the SCO is not launched by kolvanta.html with its version: {href!r}")
    organization = at(f"//{n('organization')}/{n('title')}")
    item = at(f"//{n('item')}/{n('title')}")
    description = at(f"//{n('description')}")
    h.check(organization and item and "3-D geometry" in description,
            f"{name}: a title or description")
    if title is not None:
        h.check(organization == title and item == title,
                f"{name}: the titles {organization!r}, {item!r}, not {title!r}")
        h.check(f"{tasks} tasks that check themselves: 1. " in description and
                f"; {tasks}. " in description, f"{name}: its tasks not listed: {description!r}")
    rule = RULE if own else SCORE["said"]["sheet"].format(
        max=SCORE["max"], mastery=SCORE["mastery"], count=tasks)
    h.check(rule.lower() in description.lower(), f"{name}: the description does not say {rule!r}")
    if version == "1.2":
        h.check(at(f"//{n('item')}/{n('masteryscore')}") == MASTERY["1.2"],
                f"{name}: the mastery score")
    else:
        h.check(at(f"//{n('primaryObjective')}/@satisfiedByMeasure") == "true" and
                at(f"//{n('primaryObjective')}/{n('minNormalizedMeasure')}") == MASTERY["2004"],
                f"{name}: the primary objective's measure")
    with open(os.path.join(folder, "platform.html"), "w") as f:
        f.write(PLATFORM)
    with open(os.path.join(folder, "nest.html"), "w") as f:
        f.write(NEST)
    shutil.copy(os.path.join(build_dir, "node", "node_modules", "scorm-again", "dist",
                             "scorm-again.js"), folder)
    parameters = at(f"//{n('item')}/@parameters")
    h.check(parameters.startswith("#tasks=") != own,
            f"{name}: the worksheet in the item's parameters: {parameters!r}")
    return launch_of(href, parameters)


def check_rule_said():
    """The guide says the score rule as score.json does, and its shares
    make the whole."""
    own = SCORE["own"]
    h.check(5 * own["task"] + own["guesses"] * own["guess"] == SCORE["max"],
            f"five tasks and every guess counted do not make {SCORE['max']}: {SCORE}")
    with open(os.path.join(REPO, "docs", "teachers.md"), encoding="utf-8") as f:
        guide = " ".join(f.read().split())
    h.check(RULE in guide, f"docs/teachers.md does not say the score rule: {RULE!r}")
    sheet = SCORE["said"]["sheet"].format(max=SCORE["max"], mastery=SCORE["mastery"],
                                          count="N")
    h.check(sheet in guide, f"docs/teachers.md does not say a worksheet's rule: {sheet!r}")


class Attempt:
    """One launch of the page in the platform's frame: the package at
    base/`where`, its SCO launched by `launch`, on a platform of `version`
    (`both`: offering the other version's API too)."""

    def __init__(self, p, base, version, where, launch, mode="", data=None, both=False):
        self.p, self.version = p, version
        query = urllib.parse.urlencode({"version": version, "mode": mode,
                                        "data": json.dumps(data or {}), "launch": launch,
                                        "both": "1" if both else ""})
        p.driver.switch_to.default_content()
        p.driver.get(f"{base}/{where}/platform.html?{query}")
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

    def calls(self, which="calls"):
        self.p.driver.switch_to.default_content()
        calls = self.p.js(f"return window.{which};")
        self.enter()
        return calls

    def leave(self):
        """The frame navigated away, as a platform closes the activity."""
        self.p.driver.switch_to.default_content()
        self.p.js("document.getElementById('sco').src = 'about:blank';")
        self.p.js("return new Promise(r => setTimeout(r, 300));")
        calls = self.p.js("return window.calls;")
        return calls


class Package:
    """A package unpacked on the platform's site: its version, its folder
    under the site, the SCO's launch, and the name it goes by."""

    def __init__(self, version, where, launch, label):
        self.version, self.where, self.launch, self.label = version, where, launch, label

    def attempt(self, p, base, **options):
        return Attempt(p, base, self.version, self.where, self.launch, **options)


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


def interactions_set(calls, names):
    """The interactions that the calls set: {index: {field: value}}."""
    found = {}
    for c in calls:
        if c[0] == names["set"] and c[1].startswith("cmi.interactions."):
            index, field = c[1].split(".", 3)[2:]
            found.setdefault(int(index), {})[field] = c[2]
    return found


def check_end(calls, names, label):
    """The end of an attempt: a Commit after every SetValue, then Finish /
    Terminate, the last call; nothing set holds the learner's name."""
    h.check(calls[-1] == [names["finish"], "", "true"], f"{label}: the last call {calls[-1]}")
    last_set = max(i for i, c in enumerate(calls) if c[0] == names["set"])
    h.check(any(c[0] == names["commit"] and c[-1] == "true" for c in calls[last_set + 1:-1]),
            f"{label}: no Commit between the last SetValue and the end: {calls[last_set:]}")
    named = [c for c in calls if c[0] == names["set"] and
             any(part in str(c[2]) for part in NAME_PARTS)]
    h.check(not named, f"{label}: the learner's name sent to the platform: {named}")


def check_passed(calls, version, label, earlier):
    """The end of a resumed attempt that did every task: passed (2004:
    completed, passed, exit "normal"); its interactions numbered after the
    `earlier` ones, none written over; then check_end's."""
    names = NAMES[version]
    all_sets = sets(calls, names)
    if version == "1.2":
        h.check(all_sets.get(names["status"]) == "passed", f"1.2: the status: {all_sets}")
    else:
        h.check(all_sets.get(names["status"]) == "completed" and
                all_sets.get("cmi.success_status") == "passed" and
                all_sets.get(names["exit"]) == "normal", f"2004: the statuses: {all_sets}")
    numbered = sorted(interactions_set(calls, names))
    h.check(numbered and numbered[0] == len(earlier) and
            numbered == list(range(len(earlier), len(earlier) + len(numbered))),
            f"{label}: the resumed attempt's interactions are numbered {numbered}, "
            f"after {len(earlier)} earlier")
    check_end(calls, names, label)


def check_attempt(p, base, package, artifacts):
    version, label = package.version, package.label
    names = NAMES[version]
    a = package.attempt(p, base, data=FIRST_PASSING[version])
    calls = a.calls()
    h.check(calls[0] == [names["init"], "", "true"], f"{label}: the first call {calls[0]}")
    h.check(sets(calls, names).get(names["status"]) == "incomplete",
            f"{label}: the attempt is not marked incomplete: {calls}")
    if version == "2004":
        h.check(sets(calls, names).get("cmi.success_status") == "unknown",
                f"2004: success_status at the start: {calls}")
    greeting = p.js("return document.getElementById('greeting').textContent;")
    h.check(greeting == "Hello, Ana!", f"{label}: the greeting {greeting!r}")
    state = p.js(PRACTICE)
    h.check(state["sheet"] and state["task"] == "vertex" and state["doneTasks"] == [],
            f"{label}: the worksheet at the start: {state}")
    h.check(p.js("return document.getElementById('packaging').hidden;"),
            f"{label}: the student is offered to make packages")
    # Frames with nothing done call nothing.
    before = len(a.calls())
    p.wait_frames(20)
    h.check(len(a.calls()) == before, f"{label}: calls while nothing changes")

    for step in TASK_STEPS["vertex"]:
        b.do_step(p, step)
    calls = a.calls()
    new = calls[before:]
    done = sets(new, names)
    task = SCORE["own"]["task"]
    h.check(done.get("cmi.interactions.0.id") == "task-vertex" and
            done.get("cmi.interactions.0.type") == "performance" and
            done.get("cmi.interactions.0.result") == "correct" and
            done.get(names["raw"]) == str(task),
            f"{label}: the task's interaction and score: {new}")
    if version == "2004":
        h.check(done.get("cmi.score.scaled") == repr(task / SCORE["max"]),
                f"2004: scaled score {new}")
    h.check(new[-1][0] == names["commit"], f"{label}: no Commit after the task: {new}")
    h.check(p.js(PRACTICE)["doneTasks"] == ["vertex"], f"{label}: {p.js(PRACTICE)}")

    before = len(calls)
    right_guess(p)
    new = a.calls()[before:]
    said = sets(new, names)
    h.check(said.get("cmi.interactions.1.type") == "fill-in" and
            said.get(f"cmi.interactions.1.{names['response']}") == "point(0,-1,0)" and
            said.get("cmi.interactions.1.result") == "correct" and
            said.get(names["raw"]) == str(task + SCORE["own"]["guess"]),
            f"{label}: the guess's interaction: {new}")
    h.check(new[-1][0] == names["commit"], f"{label}: no Commit after the guess: {new}")

    if package.where.startswith("built"):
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
    h.check(kept.startswith("v=2;sheet=") and len(kept) <= 4096 and "Ana" not in kept and
            ";done=0;right=1;asked=1;scene=" in kept,
            f"{label}: the state kept: {kept!r}")
    h.check(end.get(names["exit"]) == "suspend", f"{label}: exit at the end: {end}")
    check_end(calls, names, label)
    with open(os.path.join(artifacts, f"calls-{package.label}.txt"), "w") as f:
        f.writelines(" ".join(repr(x) for x in c) + "\n" for c in calls)
    print(f"{label}: {len(calls)} calls in the attempt, the state kept: {kept}")
    earlier = [{k: v for k, v in i.items() if k in ("id", "type", "result")}
               for _, i in sorted(interactions_set(calls, names).items())]
    return kept, earlier


def check_resume(p, base, package, kept, earlier):
    version, label = package.version, package.label
    names = NAMES[version]
    a = package.attempt(p, base, data=resume_data(version, kept, earlier))
    # The scene left at the end: Q as the kept state writes it.
    left_q = [float(v) for v in kept.split("Q=")[1].split("&")[0].split(",")]
    state = p.js(PRACTICE)
    scene = p.js("return window.Kolvanta.scene;")
    h.check(state["doneTasks"] == ["vertex"] and state["right"] == 1 and state["asked"] == 1 and
            state["score"] == 20 and state["task"] == "plane" and scene["Q"] == left_q,
            f"{label}: resumed {state}, scene {scene}")
    said = p.js("return document.getElementById('sheet-said').textContent;")
    h.check(said.startswith("Worksheet: 1 of 5") and "Still to do" in said, f"resumed: {said}")
    h.check(p.js(NOTICE) is None, f"{label}: a notice on resuming: {p.js(NOTICE)}")
    # Every other task, and five more guesses right (one more than count):
    # no status of the end before the last task; then passed, with 100.
    ended = {"passed", "completed", "failed"}
    for name in ["plane", "along", "miss", "ends"]:
        early = [c for c in a.calls() if c[0] == names["set"] and c[2] in ended]
        h.check(not early, f"{label}: the end's status before the task {name}: {early}")
        finish_task(p, name)
    for _ in range(5):
        right_guess(p)
    state = p.js(PRACTICE)
    h.check(state["score"] == 100 and len(state["doneTasks"]) == 5, f"all done: {state}")
    calls = a.leave()
    raws = [int(c[2]) for c in calls if c[0] == names["set"] and c[1] == names["raw"]]
    h.check(max(raws) == SCORE["max"] and raws[-1] == SCORE["max"],
            f"{label}: the scores told: {raws}")
    check_passed(calls, version, label, earlier)


def check_damaged(p, base, package, sheet):
    """Damaged or foreign states: a fresh start and the notice. `sheet` is
    the worksheet's part of the states kept, "sheet=..."."""
    version, label = package.version, package.label
    names = NAMES[version]
    fresh = f"v=2;{sheet};done=;right=0;asked=0;scene=A="
    cases = [(f"v=2;{sheet};done=0;right=5;asked=2;scene=", "could not be read"),
             ("{\"lesson\":\"other\"}", "could not be read"),
             ("v=1;done=nosuch;right=0;asked=0;scene=", "could not be read"),
             (f"v=2;{sheet};done=0;right=0;asked=0;scene=Q=1e999,0,0", "could not be read"),
             ("v=2;sheet=zz9;done=0,1;right=1;asked=1;scene=", "another worksheet")]
    for data, notice in cases:
        a = package.attempt(p, base, data=resume_data(version, data))
        state = p.js(PRACTICE)
        h.check(state["doneTasks"] == [] and state["asked"] == 0 and state["task"] == "vertex",
                f"{label}, damaged {data!r}: {state}")
        h.check(notice in (p.js(NOTICE) or ""), f"{label}, {data!r}: notice {p.js(NOTICE)}")
        kept = sets(a.leave(), names).get("cmi.suspend_data", "")
        h.check(kept.startswith(fresh), f"{label}, damaged {data!r}: written back {kept!r}")
    # A state that the page's own worksheet kept before worksheets had
    # checksums resumes, and is written back in today's form.
    old = "v=1;done=vertex,along;right=1;asked=2;scene=p=Q"
    a = package.attempt(p, base, data=resume_data(version, old))
    state = p.js(PRACTICE)
    h.check(state["doneTasks"] == ["vertex", "along"] and state["asked"] == 2 and
            not p.js(NOTICE), f"{label}, {old!r}: {state}, notice {p.js(NOTICE)!r}")
    kept = sets(a.leave(), names).get("cmi.suspend_data", "")
    h.check(kept.startswith(f"v=2;{sheet};done=0,2;right=1;asked=2;scene="),
            f"{label}, {old!r}: written back {kept!r}")


def check_refusing(p, base, package):
    version, label = package.version, package.label
    names = NAMES[version]
    for mode in ["false-init", "false-set", "throw"]:
        a = package.attempt(p, base, mode=mode)
        h.check("did not take" in (p.js(NOTICE) or ""), f"{label}, {mode}: {p.js(NOTICE)}")
        state = p.js(PRACTICE)
        h.check(state["sheet"] == (mode == "false-set"), f"{label}, {mode}: {state}")
        click(p, "[data-task=vertex]")
        p.settle()
        for step in TASK_STEPS["vertex"]:
            b.do_step(p, step)
        h.check(p.js(PRACTICE)["doneTasks"] == ["vertex"], f"{label}, {mode}: the task")
        calls = a.leave()
        if mode == "false-init":
            h.check(calls == [[names["init"], "", "false"]], f"{mode}: more calls: {calls}")
        severe = [line for line in p.console() if line["level"] == "SEVERE"]
        h.check(not severe, f"{label}, {mode}: the console says {severe}")


def check_both(p, base, packages):
    """A platform that offers both APIs: each package speaks its own
    version only; launched with no version named, the page speaks 2004."""
    for package in packages:
        names = NAMES[package.version]
        a = package.attempt(p, base, data=FIRST_PASSING[package.version], both=True)
        for step in TASK_STEPS["vertex"]:
            b.do_step(p, step)
        other = a.calls("otherCalls")
        calls = a.leave()
        h.check(calls[:1] == [[names["init"], "", "true"]] and not other and
                sets(calls, names).get("cmi.interactions.0.id") == "task-vertex",
                f"{package.label} on a platform with both APIs: its own {calls[:3]}, "
                f"the other's {other}")
    for package in packages:
        a = Attempt(p, base, package.version, package.where, "kolvanta.html", both=True)
        spoken = a.calls("calls" if package.version == "2004" else "otherCalls")
        h.check(spoken[:1] == [["Initialize", "", "true"]],
                f"no version named, with both APIs: {spoken[:2]}")
        a.leave()


def check_depth(p, base, package):
    for between, found in [(6, True), (7, False)]:
        a = Attempt(p, base, "2004", package.where, f"nest.html?left={between - 1}")
        calls = a.calls()
        state = p.js(PRACTICE)
        h.check(state["sheet"] == found and (calls[:1] == [["Initialize", "", "true"]]) == found
                and (calls == []) != found,
                f"{between} frames between: {state}, calls {calls}")


def check_alone(p, base, package):
    p.driver.switch_to.default_content()
    p.driver.get(f"{base}/{package.where}/kolvanta.html")
    p.wait_for(lambda s: s["frame"] >= 3, 60, "the page alone")
    state = p.js(PRACTICE)
    h.check(not state["sheet"] and state["task"] is None and p.js(NOTICE) is None and
            p.js("return document.getElementById('sheet-said').hidden;"),
            f"the page alone: {state}, {p.js(NOTICE)}")


# Titles typed into #sheet-title, and the zip's name each gives (1.2's).
TITLES = [
    ("Продор кроз теме", "kolvanta-Продор-кроз-теме-scorm12.zip"),
    ("Tasks 1/2: a \"point\" & 'the plane'", "kolvanta-Tasks-1-2-a-point-the-plane-scorm12.zip"),
    ("A" * 200, f"kolvanta-{'A' * 60}-scorm12.zip"),
    ("  ../../etc/passwd  ", "kolvanta-etc-passwd-scorm12.zip"),
]


# The teacher's two-task worksheet, made in the maker from the default
# scene: each task's goal, the points that may move, her words, and the
# steps that do it from its start scene.
TEACHER_TASKS = [
    {"goal": "piece", "move": "QR", "say": "Положите дуж у раван тако да сече троугао",
     "steps": [("type", "Q", "y", "-4")]},
    {"goal": "point", "move": "QR", "say": "Provucite duž kroz trougao",
     "steps": [("type", "Q", "x", "0"), ("type", "Q", "y", "0"), ("type", "Q", "z", "4"),
               ("type", "R", "z", "-4")]},
]
TEACHER_TITLE = "Продор кроз теме: 2/2"
SHEET = "return window.Kolvanta.sheet;"
TASK = "return window.Kolvanta.task;"


def make_teacher_sheet(p):
    """The two tasks made with "Make a task", and added to the worksheet."""
    for task in TEACHER_TASKS:
        click(p, f"[data-goal={task['goal']}]")
        for name in "ABCQR":
            pressed = p.js(f"return document.querySelector('[data-move={name}]')"
                           ".getAttribute('aria-pressed') === 'true';")
            if pressed != (name in task["move"]):
                click(p, f"[data-move={name}]")
        p.js("var s = document.getElementById('say'); s.value = arguments[0]; "
             "s.dispatchEvent(new Event('input'));", task["say"])
        click(p, "#add-task")
    made = p.js("return document.querySelectorAll('#made li').length;")
    h.check(made == len(TEACHER_TASKS), f"the maker holds {made} tasks")


def teacher_step(p, a, names, label, index, calls_before):
    """Task `index` of the teacher's worksheet done from its start scene:
    its interaction, the score of its share; returns the calls then."""
    task = p.js(TASK)
    h.check(task and task["goal"] == TEACHER_TASKS[index]["goal"] and not task["done"],
            f"{label}: the task open is not task {index + 1}: {task}")
    for step in TEACHER_TASKS[index]["steps"]:
        b.do_step(p, step)
    sheet = p.js(SHEET)
    h.check(sheet["done"][index], f"{label}: task {index + 1} not done: {sheet}")
    calls = a.calls()
    new = interactions_set(calls[calls_before:], names)
    share = round(SCORE["max"] * sum(sheet["done"]) / len(TEACHER_TASKS))
    h.check(any(i.get("id") == f"task-{index + 1}-{TEACHER_TASKS[index]['goal']}" and
                i.get("type") == "performance" and i.get("result") == "correct"
                for i in new.values()) and
            sets(calls[calls_before:], names).get(names["raw"]) == str(share),
            f"{label}: task {index + 1}'s interaction and score {share}: {calls[calls_before:]}")
    return calls


def check_teacher(p, base, package, other_state, artifacts):
    """The teacher's worksheet on the platform: launched, its first task
    done, the end; resumed, its second, passed with the whole score;
    another worksheet's state, a fresh start and the notice."""
    version, label = package.version, package.label
    names = NAMES[version]
    a = package.attempt(p, base, data=FIRST_PASSING[version])
    calls = a.calls()
    sheet = p.js(SHEET)
    h.check(calls[:1] == [[names["init"], "", "true"]] and sheet and
            [t["say"] for t in sheet["tasks"]] == [t["say"] for t in TEACHER_TASKS] and
            not any(sheet["done"]), f"{label}: the worksheet at launch {sheet}, {calls[:1]}")
    calls = teacher_step(p, a, names, label, 0, len(calls))
    calls = a.leave()
    kept = sets(calls, names).get("cmi.suspend_data", "")
    h.check(kept.startswith("v=2;sheet=") and ";done=0;" in kept and
            sets(calls, names).get(names["exit"]) == "suspend",
            f"{label}: the state kept {kept!r}, {sets(calls, names)}")
    check_end(calls, names, label)
    earlier = [{k: v for k, v in i.items() if k in ("id", "type", "result")}
               for _, i in sorted(interactions_set(calls, names).items())]
    first = calls

    a = package.attempt(p, base, data=resume_data(version, kept, earlier))
    sheet = p.js(SHEET)
    h.check(sheet["done"] == [True, False] and p.js(NOTICE) is None,
            f"{label}: resumed {sheet}, {p.js(NOTICE)}")
    ended = {"passed", "completed", "failed"}
    early = [c for c in a.calls() if c[0] == names["set"] and c[2] in ended]
    h.check(not early, f"{label}: the end's status before the last task: {early}")
    teacher_step(p, a, names, label, 1, len(a.calls()))
    calls = a.leave()
    check_passed(calls, version, label, earlier)
    with open(os.path.join(artifacts, f"calls-{label}.txt"), "w") as f:
        f.write("# the first attempt: task 1 done, then the end\n")
        f.writelines(" ".join(repr(x) for x in c) + "\n" for c in first)
        f.write("# resumed: task 2 done, then the end\n")
        f.writelines(" ".join(repr(x) for x in c) + "\n" for c in calls)

    # The page's own worksheet's state: another worksheet's.
    a = package.attempt(p, base, data=resume_data(version, other_state))
    sheet = p.js(SHEET)
    h.check(not any(sheet["done"]) and "another worksheet" in (p.js(NOTICE) or ""),
            f"{label}: another worksheet's state: {sheet}, {p.js(NOTICE)}")
    kept = sets(a.leave(), names).get("cmi.suspend_data", "")
    h.check(kept.startswith("v=2;sheet=") and kept.split(";")[1] != other_state.split(";")[1],
            f"{label}: written back {kept!r}")


def download(p, folder, button):
    """Clicks `button` and waits for the one file it downloads into
    `folder`; returns its path once moved into a folder of its own (so the
    next download of that name is no copy)."""
    click(p, button)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        new = [f for f in os.listdir(folder)
               if os.path.isfile(os.path.join(folder, f)) and not f.endswith(".crdownload")]
        if new:
            time.sleep(0.2)
            kept = os.path.join(folder, str(len(os.listdir(folder))))
            os.mkdir(kept)
            return shutil.move(os.path.join(folder, new[0]), kept)
        time.sleep(0.1)
    raise h.TestFailure(f"{button} downloaded nothing into {folder}")


def make_packages(p, base_site, downloads, artifacts):
    """The packages that the page makes: from disk, their names from each
    title; the same page inside when made on the site. Returns {version:
    zip} made from disk with the title TITLES[0], of the page's own
    worksheet (the maker holding none), and of the teacher's (TEACHER_TITLE)."""
    p.driver.switch_to.default_content()
    p.wait_for(lambda s: s["frame"] >= 3, 60, "the page from disk")
    p.cdp("Page.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    click(p, "#make")
    h.check(not p.js("return document.getElementById('packaging').hidden;") and
            p.js("return !!document.querySelector('#maker #packaging');"),
            "the packaging is not in the maker of the page from disk")
    for title, expected in TITLES:
        p.js("document.getElementById('sheet-title').value = arguments[0];", title)
        got = os.path.basename(download(p, downloads, "#package-scorm12"))
        h.check(got == expected, f"the title {title!r} names the zip {got!r}, not {expected!r}")
    # No title typed: the first task's words, which #sheet-title shows.
    p.js("document.getElementById('sheet-title').value = '';")
    first = p.js("return document.getElementById('sheet-title').placeholder;")
    got = os.path.basename(download(p, downloads, "#package-scorm12"))
    h.check(first and got == "kolvanta-" + "-".join(first.split()) + "-scorm12.zip",
            f"no title typed: the zip {got!r}, the first task {first!r}")
    made = {}
    p.js("document.getElementById('sheet-title').value = arguments[0];", TITLES[0][0])
    for version, button in [("1.2", "#package-scorm12"), ("2004", "#package-scorm2004")]:
        path = download(p, downloads, button)
        made[version] = shutil.copy(path, os.path.join(artifacts, f"made-{version}.zip"))
    said = p.js("return document.getElementById('package-said').textContent;")
    h.check(TITLES[0][1].replace("scorm12", "scorm2004") in said, f"#package-said: {said!r}")
    make_teacher_sheet(p)
    p.js("document.getElementById('sheet-title').value = arguments[0];", TEACHER_TITLE)
    for version, button in [("1.2", "#package-scorm12"), ("2004", "#package-scorm2004")]:
        path = download(p, downloads, button)
        made["teacher-" + version] = shutil.copy(path, os.path.join(artifacts,
                                                                    f"teacher-{version}.zip"))
    # On the site: the same one file inside, not the site's page.
    p.driver.get(f"{base_site}/index.html")
    p.wait_for(lambda s: s["frame"] >= 3, 60, "the page on the site")
    site_zip = download(p, downloads, "#package-scorm2004")
    with zipfile.ZipFile(site_zip) as z:
        inside = z.read("kolvanta.html")
    with open(p.path, "rb") as f:
        h.check(inside == f.read(), "the package made on the site holds another page")
    return made


def main(args):
    site = os.path.join(args.artifacts, "site")
    os.makedirs(site, exist_ok=True)
    downloads = os.path.join(args.artifacts, "downloads")
    os.makedirs(downloads, exist_ok=True)
    check_rule_said()
    packages = []
    for version, zip_name in [("1.2", "kolvanta-scorm12.zip"), ("2004", "kolvanta-scorm2004.zip")]:
        where = f"built-{version}"
        launch = check_package(os.path.join(args.build_dir, zip_name), args.build_dir,
                               os.path.join(site, where), version)
        packages.append(Package(version, where, launch, version))
    server = serve(site)
    base = f"http://127.0.0.1:{server.server_address[1]}"
    site_server = serve(os.path.join(args.build_dir, "site"))
    base_site = f"http://127.0.0.1:{site_server.server_address[1]}"
    try:
        with b.Page(args.build_dir, args.artifacts) as p:
            made = make_packages(p, base_site, downloads, args.artifacts)
            teachers = []
            for kind, path in made.items():
                version = kind.split("-")[-1]
                teacher = kind.startswith("teacher")
                where = f"made-{kind}" if not teacher else kind
                launch = check_package(path, args.build_dir, os.path.join(site, where), version,
                                       title=TEACHER_TITLE if teacher else TITLES[0][0],
                                       tasks=len(TEACHER_TASKS) if teacher else 5,
                                       own=not teacher)
                shutil.copy(os.path.join(site, where, "imsmanifest.xml"),
                            os.path.join(args.artifacts, f"imsmanifest-{where}.xml"))
                (teachers if teacher else packages).append(Package(version, where, launch, where))
            own_state = None
            for package in packages:
                kept, earlier = check_attempt(p, base, package, args.artifacts)
                check_resume(p, base, package, kept, earlier)
                check_damaged(p, base, package, kept.split(";")[1])
                own_state = kept
            for package in teachers:
                check_teacher(p, base, package, own_state, args.artifacts)
            for package in packages[:2]:
                check_refusing(p, base, package)
            check_both(p, base, packages)
            check_depth(p, base, packages[0])
            check_alone(p, base, packages[0])
    finally:
        for s in (server, site_server):
            s.shutdown()
            s.server_close()


if __name__ == "__main__":
    h.run_test(main, __doc__)
