// worksheet.js: the worksheet, the page's own or the teacher's.
//
// A worksheet is a list of tasks in the form of tasks.js, {scene, goal,
// move, say}, in order, each done once and for good (doneTasks, by the
// tasks' ids). The page's own worksheet is OWN_SHEET, its five tasks, whose
// ids are their names (the order is the program's, facts.tasks, which the
// platform's kept state names too: src/resume_text.h) and whose words are
// the page's own ([data-task] buttons, "task." words). The teacher's
// worksheet comes in the link's "tasks=" part (sheetLinkPart: version,
// checksum and up to ten tasks, read by the program, src/task_text.h); its
// tasks' ids are "1", "2", ..., and a task that does not read is left out
// with a notice; a worksheet whose version or checksum does not read opens
// none, with a notice, and the link's scene.
//
// The own worksheet is on where the page runs on a learning platform
// (platform.js) or where the link says "sheet=" and the tasks done (for use
// without one); the teacher's whenever the link carries one. It then opens
// its first task not done, and each task done opens the next not done.
// #sheet-said tells which are done and what is left; the own tasks' buttons
// are marked (data-done), the teacher's are listed in #sheet-tasks. Each
// task done and each guess checked is told to platform.js, with the score
// (score.js's scoreOf: on the teacher's, her tasks share it equally, and
// guesses do not count); at the end it keeps the state to resume from
// (resume_text.h's form: the worksheet's checksum, the positions of its
// tasks done), and a resumed launch of the same worksheet reads it back
// through program.js; another worksheet's state starts it afresh.
//
// The maker's worksheet (made, maker.js) is kept here too: sheetTasks.

import {onTriangle} from "./cases.js";
import {cut} from "./format.js";
import {asked, onChecked, right, setCounts} from "./guess.js";
import {t} from "./language.js";
import {factsRead, frameDone, languageSet} from "./parts.js";
import {guessChecked, keepOnLeaving, onPlatform, resumeRefused, resumeText,
        taskDone as platformTaskDone} from "./platform.js";
import {checksum, facts, readResume, readSheet, running} from "./program.js";
import {scoreOf} from "./score.js";
import {linkPart, scene, sceneText, showScene} from "./scene.js";
import {endTask, onTaskDone, openTask, openTaskNow, sayNotice, taskName} from "./tasks.js";

// The page's own tasks by their names: the segment and the selected point
// on the cases' triangle (cases.js, onTriangle), the view, the goal and
// the points that may move.
var OWN_TASKS = {
  // Through the vertex A: the point met is A.
  vertex: {segment: "Q=-1,7,2&R=1.5,3,-2&p=R", goal: "vertex-A", move: "ABCQR"},
  // In the plane, a piece shared.
  plane: {segment: "Q=-6,-2,2&R=6,-2,2&p=Q", goal: "piece", move: "ABCQR"},
  // Seen along the segment.
  along: {segment: "Q=0,0,4&R=0,0,-4&p=Q", view: "&x=0&y=6", goal: "along", move: "ABCQR"},
  // Q and R on the two sides of the plane, and still no meeting.
  miss: {segment: "Q=2,1,4&R=-2,-3,-4&p=Q", goal: "across", move: "ABCQR"},
  // R on the triangle, Q off its plane: the segment ends on it (R moves).
  ends: {segment: "Q=3,1,4&R=1,-2,-2&p=R", goal: "ends", move: "R"},
};

var taskButtons = Array.prototype.slice.call(document.querySelectorAll("[data-task]"));
var sheetList = document.getElementById("sheet-tasks");
var open = null;         // the worksheet open: {tasks, ids, own, checksum}, or null
var doneTasks = [];      // the ids of the tasks done, once and for good, in the worksheet's order
var wantSheet = onPlatform();  // the own worksheet is asked for: on a platform, or by "sheet="
var sheetStarted = false;  // the worksheet has opened its first task not done
var resumeRead = false;    // the platform's kept state has been read (once, at the first run)
var linkOwnTask = null;    // the own task that the link's "task=" names, or null
var doneRead = null;       // the link's "sheet=" list, or null
var made = [];             // the maker's worksheet: [{scene, goal, move, say}]

// The page's own worksheet in the form of every worksheet, once the
// program has told its facts (its tasks' order, the cases' triangle).
function ownSheet() {
  var tasks = facts.tasks.map(function(id) {
    var own = OWN_TASKS[id];
    return {scene: onTriangle(own.segment, own.view), goal: own.goal, move: own.move, say: ""};
  });
  return {tasks: tasks, ids: facts.tasks.slice(), own: true, checksum: sheetChecksum(tasks)};
}

// The worksheet's text: its tasks, each scene~goal~move~say (the scene's
// parts joined by ";", the words as base64url of their UTF-8).
function sheetBody(tasks) {
  return tasks.map(function(task) {
    var bytes = new TextEncoder().encode(task.say);
    var binary = "";
    bytes.forEach(function(b) { binary += String.fromCharCode(b); });
    var say = btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
    return task.scene.split("&").join(";") + "~" + task.goal + "~" + task.move + "~" + say;
  }).join("!");
}

// The teacher's worksheet as the maker holds it now: [{scene, goal, move,
// say}], [] when empty.
export function sheetTasks() {
  return made.map(function(task) { return Object.assign({}, task); });
}

// That worksheet's checksum, a short string of [0-9a-z], as its link carries it.
export function sheetChecksum(tasks) {
  return checksum(sheetBody(tasks));
}

// The link part that carries `tasks` as one worksheet: a page opened with
// "#" and it opens that worksheet.
export function sheetLinkPart(tasks) {
  var body = sheetBody(tasks);
  return "tasks=" + facts.sheetVersion + "~" + checksum(body) + "!" + body;
}

// The worksheet open now: {tasks, checksum, own}, or null.
export function openSheet() {
  return open ? {tasks: open.tasks.map(function(task) { return Object.assign({}, task); }),
                 checksum: open.checksum, own: open.own} : null;
}

// The maker's worksheet: a task added at its end (false where it is full),
// removed, moved up.
export function addMade(task) {
  if (made.length >= facts.sheetLimit) return false;
  made.push(task);
  return true;
}
export function removeMade(i) {
  made.splice(i, 1);
}
export function raiseMade(i) {
  if (i > 0) made.splice(i - 1, 0, made.splice(i, 1)[0]);
}

// The link's parts: the teacher's worksheet, the own task open, the
// tasks done.
var sheetPart = linkPart(/^tasks=/, function() {
  return open && !open.own ? open.link : "";
}).slice(0, 1);
linkPart(/^task=/, function() {
  var now = openTaskNow();
  return now && now.own ? "task=" + encodeURIComponent(now.id) : "";
}).forEach(function(part) {
  linkOwnTask = part.slice(5);
});
linkPart(/^sheet=/, function() {
  return open && !onPlatform() ? "sheet=" + doneTasks.join(",") : "";
}).slice(0, 1).forEach(function(part) {
  if (onPlatform()) return;
  wantSheet = true;
  doneRead = part.slice(6);
});

// How far the worksheet has come, as platform.js counts the score:
// {done, count, right, own}. With none open, the own worksheet's.
function progress() {
  return {done: doneTasks.length, count: open ? open.ids.length : facts.tasks.length,
          right: right, own: !open || open.own};
}

// The score as it stands: 0 to 100.
function score() {
  var now = progress();
  return scoreOf(now.done, now.right, now.count, now.own);
}

function allDone() {
  return !!open && doneTasks.length === open.ids.length;
}

// The first task of the worksheet not done, its index, or -1.
function nextTask() {
  if (!open) return -1;
  for (var i = 0; i < open.ids.length; i++)
    if (doneTasks.indexOf(open.ids[i]) < 0) return i;
  return -1;
}

function openSheetTask(i) {
  openTask(open.tasks[i], open.ids[i], open.own);
}

// A task done: counted once, told to the platform, and on a worksheet the
// next one not done opened.
// With no worksheet open, the page's own tasks are counted in the own
// worksheet's order all the same.
onTaskDone(function(id) {
  var ids = open ? open.ids : facts.tasks;
  if (ids.indexOf(id) < 0 || doneTasks.indexOf(id) >= 0) {
    showSheet();
    return;
  }
  doneTasks = ids.filter(function(n) { return n === id || doneTasks.indexOf(n) >= 0; });
  // The teacher's tasks are named on the platform by their place and goal.
  var task = open && !open.own ? open.tasks[open.ids.indexOf(id)] : null;
  platformTaskDone(task ? id + "-" + task.goal : id, progress());
  if (open && nextTask() >= 0) openSheetTask(nextTask());
  showScene();
  showSheet();
});

onChecked(function(response, good) {
  guessChecked(response, good, progress());
});

// The state to resume from, as resume_text.h reads it.
keepOnLeaving(function() {
  if (!scene || !open) return null;
  var positions = doneTasks.map(function(id) { return open.ids.indexOf(id); });
  return {state: "v=2;sheet=" + open.checksum + ";done=" + positions.join(",") +
                 ";right=" + right + ";asked=" + asked + ";scene=" + sceneText(scene),
          done: allDone()};
});

// The list of tasks done that the link says: each once, in the worksheet's
// order; anything else gives none done and a notice.
function readDone(text) {
  var ids = text ? text.split(",") : [];
  var inOrder = ids.every(function(id, i) {
    return open.ids.indexOf(id) >= 0 &&
           (i === 0 || open.ids.indexOf(id) > open.ids.indexOf(ids[i - 1]));
  });
  if (inOrder) doneTasks = ids;
  else sayNotice({key: "sheetUnknown", a: cut(text, 40)});
}

// Before the first run's main: the link's worksheet, or the own one; the
// platform's kept state (its tasks done, its counts and its scene, the
// scene's own link part giving way); or a fresh start and the notice.
factsRead.add(function() {
  if (resumeRead) return;
  resumeRead = true;
  if (sheetPart.length) {
    var read = readSheet(sheetPart[0].slice(6));
    if (read.fault && !read.task) {
      sayNotice({key: "sheetRefused", fault: read.fault});
    } else {
      open = {tasks: read.tasks, ids: read.tasks.map(function(task, i) { return String(i + 1); }),
              own: false, checksum: read.checksum, link: sheetPart[0]};
      if (read.task) sayNotice({key: "sheetTaskRefused", fault: read.fault, a: read.task});
      if (!read.tasks.length) open = null;
    }
  }
  if (!open && wantSheet) open = ownSheet();
  if (open && doneRead !== null) readDone(doneRead);
  var text = open ? resumeText() : "";
  if (text) {
    var kept = readResume(text, open.checksum, open.ids.length, open.own);
    if (kept.fault) {
      resumeRefused(kept.otherSheet);
    } else {
      doneTasks = kept.done.map(function(position) { return open.ids[position]; });
      setCounts(kept.right, kept.asked);
      var next = nextTask();
      if (next >= 0) openTask(open.tasks[next], open.ids[next], open.own, true);
      sheetStarted = true;
    }
  }
  showSheet();
});

// At the first frame: the worksheet's first task not done (the link's
// own task instead, where it names one); a link's own task alone.
frameDone.add(function() {
  if (sheetStarted || !running()) return;
  sheetStarted = true;
  if (linkOwnTask !== null) {
    if (OWN_TASKS.hasOwnProperty(linkOwnTask)) {
      var own = open && open.own ? open : ownSheet();
      var i = own.ids.indexOf(linkOwnTask);
      openTask(own.tasks[i], own.ids[i], true);
    } else {
      sayNotice({key: "taskUnknown", a: cut(linkOwnTask, 40)});
    }
  } else if (open && !openTaskNow() && nextTask() >= 0) {
    openSheetTask(nextTask());
  }
  showSheet();
});

// #sheet-said, the own tasks' marks and #sheet-tasks: which are done and
// what is left.
function showSheet() {
  var said = document.getElementById("sheet-said");
  said.hidden = !open;
  var now = openTaskNow();
  taskButtons.forEach(function(button) {
    var id = button.getAttribute("data-task");
    button.setAttribute("data-done", String(!!open && open.own && doneTasks.indexOf(id) >= 0));
    button.setAttribute("aria-pressed", String(!!now && now.own && now.id === id));
  });
  sheetList.hidden = !open || open.own;
  sheetList.textContent = "";
  if (!open) return;
  if (!open.own) {
    open.tasks.forEach(function(task, i) {
      var item = document.createElement("li");
      var button = document.createElement("button");
      button.type = "button";
      button.textContent = t("sheetTask", i + 1, cut(taskName(task, open.ids[i], false, true), 80));
      button.setAttribute("data-done", String(doneTasks.indexOf(open.ids[i]) >= 0));
      button.setAttribute("aria-pressed", String(!!now && now.id === open.ids[i]));
      button.addEventListener("click", function() { openSheetTask(i); });
      item.appendChild(button);
      sheetList.appendChild(item);
    });
  }
  var left = open.ids.filter(function(id) { return doneTasks.indexOf(id) < 0; });
  said.textContent = t("sheetDone", doneTasks.length, open.ids.length) + " " +
                     (left.length ? t("sheetLeft", left.map(function(id) {
                       var i = open.ids.indexOf(id);
                       return open.own ? t("task." + id) : t("sheetTask", i + 1, "").trim();
                     }).join("; ")) : t("sheetFinished"));
}
languageSet.add(showSheet);

// window.Kolvanta.sheet: {tasks: [{goal, move, say}], done: [...]}, or null.
export function sheetCopy() {
  return open ? {tasks: open.tasks.map(function(task) {
    return {goal: task.goal, move: task.move, say: task.say};
  }), done: open.ids.map(function(id) { return doneTasks.indexOf(id) >= 0; })} : null;
}

// What window.Kolvanta.practice tells of the worksheet.
export function sheetState() {
  return {doneTasks: doneTasks.slice(), sheet: !!open, score: score()};
}

taskButtons.forEach(function(button) {
  button.addEventListener("click", function() {
    if (!running()) return;
    var own = open && open.own ? open : ownSheet();
    var i = own.ids.indexOf(button.getAttribute("data-task"));
    openTask(own.tasks[i], own.ids[i], true);
    showSheet();
  });
});
document.getElementById("end-task").addEventListener("click", function() {
  endTask();
  showSheet();
});
