// tasks.js: the tasks and their goals, and the task open now.
//
// GOALS is the one table of goals: each is decided from the program's
// exact answer (the working, kolvanta_working: its kind, the signs of Q
// and R against the plane, the sides of the line QR against the three
// edges' lines), never with a tolerance, and "find" from the student's
// guess checked against that answer (guess.js). "along", seen along the
// segment, is the page's own view goal: it is decided from where the
// program's view puts Q and R, and the maker does not offer it. The goals'
// names are the program's (facts.goals, src/task_text.h), which reads them
// from links.
//
// A task is {scene: its start scene's text, goal, move: the letters of the
// points the student may move, in the order A B C Q R, say: the teacher's
// words}. Opened (openTask), its start scene is set as one step and the
// other points are locked: the program itself refuses to select them (a
// click on the panel, kolvanta_select), to move them by a key and to open a
// scene over them (a typed value, a case, "New scene", undo), and starts no
// demonstration (src/page_api.cpp, kolvanta_lock); here their buttons are
// disabled, with the reason, and their typed fields read-only. The task is
// done once and for good the moment the program's answer says so, and its
// points are then free again; #task-said,
// a status region, says it once. #task-view shows the task: the teacher's
// words as plain text (#task-say), the goal in the page's language
// (#task-goal) and the points that may move (#task-moves).
//
// A link may carry a task after its scene: "goal=", "move=", "say=" (the
// program reads them, kolvanta_read_task); it opens that task on the link's
// scene, and the scene link carries it on. A task that does not read opens
// the scene with no task, and #task-notice names the fault. This part
// touches #task-view and what it holds, #task-said, #task-notice, #end-task,
// the point buttons' disabled state and the typed fields' readOnly.

import {t} from "./language.js";
import {factsRead, frameDone, languageSet, newRun} from "./parts.js";
import {facts, lockPoints, project, readTask, running} from "./program.js";
import {askGuess, lastGuess, onChecked} from "./guess.js";
import {linkPart, scene, showScene} from "./scene.js";
import {changeScene} from "./undo.js";
import {crossingOf, working} from "./why.js";
import {cut} from "./format.js";

var ALONG_TOLERANCE = 0.005; // of the picture's side: how short the segment looks, seen along it
var EDGES = ["AB", "BC", "CA"];  // the order of the working's edges

// Where the line QR crosses the plane, against the triangle (why.js,
// crossingOf): "inside" strictly, "edge-AB" (BC, CA) on that edge between
// its vertices, "vertex-A" (B, C) at that vertex, "outside", or null where
// the line does not cross the plane.
function crossingPlace(w) {
  var crossing = crossingOf(w.edges);
  return !crossing ? null : crossing.at ? crossing.place + "-" + crossing.at : crossing.place;
}

// The point met, exactly a vertex of the scene: that vertex's letter, or "".
function metAtVertex(w, s) {
  if (w.kind !== 1) return "";
  var place = crossingPlace(w);
  if (place) return place.indexOf("vertex-") === 0 ? place.slice(7) : "";
  // The segment in the plane, touching the triangle at one point.
  return ["A", "B", "C"].filter(function(name) {
    return w.ends[0].every(function(v, i) { return v === s[name][i]; });
  }).join("").slice(0, 1);
}

function vertexGoal(name) {
  return function(w, s) { return metAtVertex(w, s) === name; };
}

// The segment in the plane, touching the triangle at one point that is no
// vertex: that point lies on the triangle's boundary, on one edge alone,
// and the others pass it at a distance, so the edge is the one whose line
// passes nearest to it.
function touchedEdge(w, s) {
  var p = w.ends[0], best = "", least = Infinity;
  EDGES.forEach(function(edge) {
    var u = s[edge[0]], v = s[edge[1]];
    var d = [0, 1, 2].map(function(i) { return v[i] - u[i]; });
    var e = [0, 1, 2].map(function(i) { return p[i] - u[i]; });
    var c = [d[1] * e[2] - d[2] * e[1], d[2] * e[0] - d[0] * e[2], d[0] * e[1] - d[1] * e[0]];
    var apart = Math.hypot(c[0], c[1], c[2]) / Math.hypot(d[0], d[1], d[2]);
    if (apart < least) {
      least = apart;
      best = edge;
    }
  });
  return best;
}

function edgeGoal(name) {
  return function(w, s) {
    if (w.kind !== 1) return false;
    if (w.edges) return crossingPlace(w) === "edge-" + name;
    return !metAtVertex(w, s) && touchedEdge(w, s) === name;
  };
}

// The one table of goals: done(w, s, g) from the working w, the scene s
// and the last guess checked g; own: the page's own, not offered to make.
export var GOALS = {
  point: {done: function(w) { return w.kind === 1 && crossingPlace(w) === "inside"; }},
  "vertex-A": {done: vertexGoal("A")},
  "vertex-B": {done: vertexGoal("B")},
  "vertex-C": {done: vertexGoal("C")},
  "edge-AB": {done: edgeGoal("AB")},
  "edge-BC": {done: edgeGoal("BC")},
  "edge-CA": {done: edgeGoal("CA")},
  piece: {done: function(w) { return w.kind === 2 && w.signs[0] === 0 && w.signs[1] === 0; }},
  ends: {done: function(w) {
    return w.kind === 1 && (w.signs[0] === 0) !== (w.signs[1] === 0);
  }},
  across: {done: function(w) { return w.kind === 0 && w.signs[0] * w.signs[1] === -1; }},
  "short": {done: function(w) {
    var place = crossingPlace(w);
    return w.kind === 0 && place !== null && place !== "outside";
  }},
  parallel: {done: function(w) {
    return w.kind === 0 && !w.edges && w.signs[0] !== 0 && w.signs[0] === w.signs[1];
  }},
  miss: {done: function(w) { return w.kind === 0; }},
  find: {done: function(w, s, g) { return !!g && g.good && g.working === w; }},
  // Seen along the segment: Q and R fall on one place of the picture.
  along: {own: true, done: function(w, s) {
    var q = project(s.Q), r = project(s.R);
    return !!q && !!r && Math.hypot(q[0] - r[0], q[1] - r[1]) < ALONG_TOLERANCE;
  }},
};

// Whether the goal named `goal` is met by the working w in the scene s.
export function goalMet(goal, w, s) {
  return !!w && !!s && w.plane && GOALS[goal].done(w, s, lastGuess);
}

var taskSaid = document.getElementById("task-said");
var taskNotice = document.getElementById("task-notice");
var taskView = document.getElementById("task-view");
var pointButtons = Array.prototype.slice.call(document.querySelectorAll("#controls [data-point]"));
// The open task: {task, id, own, done} (id the worksheet's name of it, own
// for the page's own tasks, whose words are the page's), or null.
var open = null;
var linkTask = null;    // the task of the page's link, as read, or null
var notice = null;      // what #task-notice says (sayNotice), or null
var listeners = [];     // told of each task done: f(id)

// f(id) the moment the open task is done.
export function onTaskDone(f) {
  listeners.push(f);
}

// The open task: {task, id, own, done}, or null.
export function openTaskNow() {
  return open;
}

// #task-notice: {key, fault, a} (the words' key, a reader's fault, whose
// words are the key's {0}, and its {1}), or {key, a, b}; or null.
export function sayNotice(what) {
  notice = what;
  showTaskWords();
}

// Opens `task` (id its name on the worksheet; own for the page's own): its
// start scene, one step, unless it is the scene as it stands (a link's).
export function openTask(task, id, own, sceneAsItStands) {
  if (!running() && !sceneAsItStands) return;
  lockPoints("");
  if (!sceneAsItStands) changeScene(task.scene, false);
  lockPoints(facts.points.split("").filter(function(name) {
    return task.move.indexOf(name) < 0;
  }).join(""));
  open = {task: task, id: id, own: !!own, done: false};
  askGuess(task.goal === facts.findGoal);
  showLocks();
  showScene();
  showTaskWords();
}

export function endTask() {
  if (!open) return;
  open = null;
  linkTask = null;
  lockPoints("");
  askGuess(false);
  showLocks();
  showScene();
  showTaskWords();
}

// The link's task: its parts, read by the program before its main runs,
// open on the link's scene; the scene link carries it while it is open.
var taskParts = linkPart(/^(goal|move|say)=/, function() {
  if (!open || open.task !== linkTask) return "";
  return "goal=" + linkTask.goal + "&move=" + linkTask.move +
         (linkTask.say ? "&say=" + encodeURIComponent(linkTask.say) : "");
});
factsRead.add(function() {
  linkTask = null;
  if (!taskParts.length) return;
  var read = readTask(taskParts.join("&"));
  if (read.fault) {
    notice = {key: "taskRefused", fault: read.fault, a: cut(read.part, 60)};
    showTaskWords();
    return;
  }
  linkTask = {scene: "", goal: read.goal, move: read.move, say: read.say};
  openTask(linkTask, "link", false, true);
});

newRun.add(function() {
  if (open && open.task !== linkTask) open = null;
  showTaskWords();
});

// The end of a frame: the open task asked whether it is done, from the
// program's answer and scene as they stand; once done, done for good.
// After a frame that changed the scene or the answer, and after a guess
// checked (a find task's answer, which changes neither).
function checkDone() {
  if (!open || open.done || !goalMet(open.task.goal, working, scene)) return;
  open.done = true;
  // Done for good: nothing is left to keep the points for.
  lockPoints("");
  showTaskWords();
  var id = open.id;
  listeners.forEach(function(f) { f(id); });
}
frameDone.add(checkDone);
onChecked(checkDone);

// The point buttons and typed fields of the locked points.
function showLocks() {
  function lockedPoint(name) {
    return !!open && !open.done && open.task.move.indexOf(name) < 0;
  }
  pointButtons.forEach(function(button) {
    var name = button.getAttribute("data-point");
    var locked = lockedPoint(name);
    button.disabled = locked;
    if (locked) {
      button.title = t("pointLocked", name);
      button.setAttribute("aria-describedby", "task-moves");
    } else {
      button.removeAttribute("title");
      button.removeAttribute("aria-describedby");
    }
  });
  document.querySelectorAll("#points input[data-point]").forEach(function(field) {
    field.readOnly = lockedPoint(field.getAttribute("data-point"));
  });
}

// The task's name as #task-said says it: the page's words for its own, the
// goal for the teacher's (whose own words #task-view shows); for the
// worksheet's list, `words` asks for the teacher's words first.
export function taskName(task, id, own, words) {
  return own ? t("task." + id) : words && task.say || t("goal." + task.goal);
}

function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// #task-view, #task-said and #task-notice, in the page's language. Each is
// written only where its words change: "Done" is said once.
function showTaskWords() {
  taskView.hidden = !open || open.own;
  if (open && !open.own) {
    setText(document.getElementById("task-say"), open.task.say);
    setText(document.getElementById("task-goal"), t("taskGoal", t("goal." + open.task.goal)));
    setText(document.getElementById("task-moves"), open.task.move ?
            t("taskMoves", open.task.move.split("").join(", ")) : t("taskMovesNone"));
  }
  setText(taskSaid, open ? t(open.done ? "taskDone" : "taskOpen",
                             taskName(open.task, open.id, open.own)) : "");
  taskSaid.setAttribute("data-done", String(!!open && open.done));
  taskNotice.hidden = !notice;
  setText(taskNotice, !notice ? "" : notice.fault ? t(notice.key, t("taskFault." + notice.fault), notice.a)
                                         : t(notice.key, notice.a, notice.b));
  document.getElementById("end-task").hidden = !open;
  showLocks();
}
languageSet.add(showTaskWords);

// window.Kolvanta.task: {goal, move, say, done}, or null.
export function taskCopy() {
  return open ? {goal: open.task.goal, move: open.task.move, say: open.task.say, done: open.done}
              : null;
}

document.getElementById("end-task").addEventListener("click", endTask);
