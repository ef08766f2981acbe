// practice.js: the answer predicted first, and tasks that check themselves.
//
// While #practice is on, the answer is hidden until the student has given
// theirs: the picture shows in grey (a CSS filter on the canvas, whose
// pixels stay the program's), and the report, the history, the meeting's
// marks and the working are hidden, #spoken silent (hidingAnswer, the class
// answer-hidden on #app). The student picks the kind ([data-guess]: none,
// point, piece) and, for a point, types its coordinates
// (input[data-guess-axis]); #check compares the guess with the program's
// own answer (the working, why.js): the kind, and a point's coordinates
// within GUESS_TOLERANCE each, as a student computing by hand gets them.
// #practice-said, a status region, tells the verdict with the answer, and
// everything shows. A guess that is not a number is refused in
// #practice-notice and not counted. Points that move (a case, a typed
// value, a key, "New scene") hide the answer again; a turn does not.
// #practice-count counts the right answers of the session.
//
// "New scene" sets a scene made up at random, at 0.5 steps, for one of
// the three kinds drawn in turn from a shuffled bag, so every kind comes
// up in every three scenes; it is one step, as a case is (undo.js,
// changeScene).
//
// A task ([data-task]) sets its start scene and stays open: after every
// frame the page asks whether it is done, from the program's answer and
// scene (the working, the scene, kolvanta_project), never from the
// picture; #task-said, a status region, names the open task and says
// whether it is done. The scene
// link carries the open task ("task=" and its name, scene.js); a link
// that names a task the page does not know opens with no task and a
// notice. This part touches #practice, #new-scene, #practice-count, #guess
// and what it holds, #practice-said, #practice-notice, #task-said,
// #end-task, the buttons of #tasks and the class answer-hidden of #app.
//
// The worksheet: the five tasks in order, each done once and for good
// (doneTasks), #sheet-said telling which are done and what is left and
// each task's button marked (data-done). It is on where the page runs on
// a learning platform (platform.js) or where the link says "sheet=" and
// the tasks done (for use without one); it then opens the first task not
// done. Each task done and each guess checked is told to platform.js,
// with the score (platform.js's scoreOf); at the end it keeps the state
// to resume from (resume_text.h's form: the tasks done, the counts, the
// scene), and a resumed launch reads it back through program.js. A state
// that does not read gives a fresh start and platform.js's notice.

import {onTriangle} from "./cases.js";
import {app} from "./controls.js";
import {KINDS, cut} from "./format.js";
import {t} from "./language.js";
import {factsRead, frameDone, languageSet, newRun} from "./parts.js";
import {guessChecked, keepOnLeaving, onPlatform, resumeRefused, resumeText, scoreOf,
        taskDone as platformTaskDone} from "./platform.js";
import {facts, project, readResume, running} from "./program.js";
import {linkPart, scene, sceneText, showScene} from "./scene.js";
import {answerWords, hideSpoken} from "./speak.js";
import {changeScene} from "./undo.js";
import {working} from "./why.js";

var GUESS_TOLERANCE = 0.05;  // scene units: how far each typed coordinate may miss the point
var ALONG_TOLERANCE = 0.005; // of the picture's side: how short the segment looks, seen along it
var practiceSwitch = document.getElementById("practice");
var guessBox = document.getElementById("guess");
var guessButtons = Array.prototype.slice.call(document.querySelectorAll("[data-guess]"));
var guessFields = Array.prototype.slice.call(document.querySelectorAll("input[data-guess-axis]"));
var practiceSaid = document.getElementById("practice-said");
var practiceNotice = document.getElementById("practice-notice");
var taskSaid = document.getElementById("task-said");
var taskButtons = Array.prototype.slice.call(document.querySelectorAll("[data-task]"));
var practising = false;  // #practice is on
// The answer is hidden until the student's guess is checked (the class
// answer-hidden on #app; #spoken silent).
var hidingAnswer = false;
// The open task, its data-task, which the scene link carries ("task=" and
// its name), or null.
var task = null;
var guessKind = "";      // the kind picked, data-guess, or ""
var checkedFor = null;   // the working whose answer the last Check showed, or null
var asked = 0;           // guesses checked and counted this session
var right = 0;           // of them, right
var taskDone = false;    // the open task is done in the scene as it stands
var said = null;         // what #practice-said says: {key, w (the working), b}, or null
var refusal = null;      // what #practice-notice says: {key, a, b}, or null
var kindBag = [];        // the kinds "New scene" has still to give in this round
var doneTasks = [];      // the tasks done, once and for good, in the worksheet's order
var sheet = onPlatform();  // the worksheet is on: on a platform, or by the link's "sheet="
var sheetStarted = false;  // the worksheet has opened its first task not done
var resumeRead = false;    // the platform's kept state has been read (once, at the first run)

// Each task: its start scene (the cases' triangle, scene units) and
// whether it is done, from the working w and the scene s.
var TASKS = {
  // Through the vertex A: the point met is A.
  vertex: {scene: "Q=-1,7,2&R=1.5,3,-2&p=R",
           done: function(w, s) { return w.kind === 1 && near(w.ends[0], s.A, 1e-9); }},
  // In the plane, a piece shared.
  plane: {scene: "Q=-6,-2,2&R=6,-2,2&p=Q",
          done: function(w) { return w.kind === 2; }},
  // Seen along the segment: Q and R fall on one place of the picture.
  along: {scene: "Q=0,0,4&R=0,0,-4&p=Q", view: "&x=0&y=6",
          done: function(w, s) {
            var q = project(s.Q), r = project(s.R);
            return !!q && !!r && Math.hypot(q[0] - r[0], q[1] - r[1]) < ALONG_TOLERANCE;
          }},
  // Q and R on the two sides of the plane, and still no meeting.
  miss: {scene: "Q=2,1,4&R=-2,-3,-4&p=Q",
         done: function(w) { return w.kind === 0 && w.signs[0] * w.signs[1] === -1; }},
  // R on the triangle, Q off its plane: the segment ends on it.
  ends: {scene: "Q=3,1,4&R=1,-2,-2&p=R",
         done: function(w) { return w.kind === 1 && w.signs[1] === 0 && w.signs[0] !== 0; }},
};

var SHEET = Object.keys(TASKS);  // the worksheet's tasks, in order

function near(p, q, within) {
  return [0, 1, 2].every(function(i) { return Math.abs(p[i] - q[i]) <= within; });
}

// The link's task, if it names one: a name the page does not know gives
// a notice and no task.
linkPart(/^task=/, function() {
  return task ? "task=" + encodeURIComponent(task) : "";
}).forEach(function(part) {
  var name = part.slice(5);
  if (TASKS.hasOwnProperty(name)) task = name;
  else refusal = {key: "taskUnknown", a: cut(name, 40)};
});

// The link's worksheet: "sheet=" and the tasks done, joined by ",", each
// once, in the worksheet's order. A part that is not of that form opens
// the worksheet with none done, and a notice: never half a worksheet.
linkPart(/^sheet=/, function() {
  return sheet && !onPlatform() ? "sheet=" + doneTasks.join(",") : "";
}).slice(0, 1).forEach(function(part) {
  if (onPlatform()) return;
  sheet = true;
  var names = part.slice(6) ? part.slice(6).split(",") : [];
  var inOrder = names.every(function(name, i) {
    return SHEET.indexOf(name) >= 0 && (i === 0 || SHEET.indexOf(name) > SHEET.indexOf(names[i - 1]));
  });
  if (inOrder) doneTasks = names;
  else refusal = {key: "sheetUnknown", a: cut(part.slice(6), 40)};
});

// The score as it stands: 0 to 100.
function score() {
  return scoreOf(doneTasks.length, right);
}

// A task done in the scene: counted once, and told to the platform.
function countTask(name) {
  if (doneTasks.indexOf(name) >= 0) return;
  doneTasks = SHEET.filter(function(n) { return n === name || doneTasks.indexOf(n) >= 0; });
  platformTaskDone(name, score(), doneTasks.length === SHEET.length);
  showScene();
}

// The state to resume from, as resume_text.h reads it.
keepOnLeaving(function() {
  if (!scene) return null;
  return {state: "v=1;done=" + doneTasks.join(",") + ";right=" + right + ";asked=" + asked +
                 ";scene=" + sceneText(scene),
          done: doneTasks.length === SHEET.length};
});

// The platform's kept state, before the first run's main: its tasks done,
// its counts and its scene (the scene's own link part, if any, gives way),
// and the first task not done open; or a fresh start and the notice.
factsRead.add(function() {
  if (resumeRead) return;
  resumeRead = true;
  var text = resumeText();
  if (!text) return;
  var read = readResume(text);
  if (read.fault) {
    resumeRefused();
    return;
  }
  doneTasks = read.done;
  right = read.right;
  asked = read.asked;
  task = nextTask();
  sheetStarted = true;
  showPracticeWords();
});

// The first task of the worksheet not done, or null.
function nextTask() {
  var left = SHEET.filter(function(name) { return doneTasks.indexOf(name) < 0; });
  return left.length ? left[0] : null;
}

// A new run: its answer hidden again where practice is on.
function resetPractice() {
  checkedFor = null;
  taskDone = false;
  showHidden();
}
newRun.add(resetPractice);

// The end of a frame: moved points hide the answer again, and the open
// task is asked whether it is done.
function practiceFrame() {
  if (checkedFor && working !== checkedFor) {
    checkedFor = null;
    pickGuess("");
    guessFields.forEach(function(field) { field.value = ""; });
    said = null;
    showPracticeWords();
    showHidden();
  }
  if (sheet && !sheetStarted && running()) {
    sheetStarted = true;
    // Opened by the page, not the student: the link's notice stays.
    var notice = refusal;
    if (!task && nextTask()) openTask(nextTask());
    refusal = notice;
    showPracticeWords();
  }
  if (!task || !working || !scene) return;
  var now = TASKS[task].done(working, scene);
  if (now === taskDone) return;
  taskDone = now;
  if (now) countTask(task);
  showPracticeWords();
}
frameDone.add(practiceFrame);

function showHidden() {
  hidingAnswer = practising && !checkedFor;
  app.classList.toggle("answer-hidden", hidingAnswer);
  hideSpoken(hidingAnswer);
  practiceSwitch.setAttribute("aria-checked", String(practising));
  guessBox.hidden = !practising;
}

function pickGuess(kindName) {
  guessKind = kindName;
  guessButtons.forEach(function(button) {
    button.setAttribute("aria-pressed", String(button.getAttribute("data-guess") === kindName));
  });
}

// A typed coordinate: a decimal, with a point or a comma, a minus or the
// typographic minus; NaN for anything else.
function guessNumber(text) {
  var plain = text.trim().replace(",", ".").replace("−", "-");
  return /^[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)$/.test(plain) ? Number(plain) : NaN;
}

// Check: the guess against the program's answer, counted, and the answer
// shown. A point whose coordinates do not read is refused, not counted.
function check() {
  if (!practising || checkedFor || !working) return;
  refusal = null;
  if (!guessKind) {
    refusal = {key: "guessNoKind"};
    showPracticeWords();
    return;
  }
  var typed = null;
  if (guessKind === "point") {
    typed = guessFields.map(function(field) { return guessNumber(field.value); });
    var bad = typed.findIndex(isNaN);
    if (bad >= 0) {
      var field = guessFields[bad], text = field.value.trim();
      refusal = {key: text ? "guessNotNumber" : "guessEmpty",
                 a: cut(text, 20),
                 b: field.getAttribute("data-guess-axis")};
      showPracticeWords();
      field.focus();
      return;
    }
  }
  var answer = KINDS[working.kind];
  var good = guessKind === answer &&
             (answer !== "point" || near(typed, working.ends[0], GUESS_TOLERANCE));
  asked++;
  if (good) right++;
  guessChecked(guessKind === "point" ? "point(" + typed.join(",") + ")" : guessKind, good, score(),
               doneTasks.length === SHEET.length);
  said = {key: good ? "guessRight" : guessKind === answer ? "guessFar" : "guessWrong",
          w: working, b: GUESS_TOLERANCE};
  checkedFor = working;
  showPracticeWords();
  showHidden();
}

// A number from lo to hi on the grid of halves.
function half(lo, hi) {
  return lo + 0.5 * Math.floor(Math.random() * ((hi - lo) * 2 + 1));
}

// How far (x, y) lies within the starting triangle (facts.start, in the
// plane z = 0): the least of its distances from the lines of the three
// edges, each counted inwards, so negative outside.
function within(x, y) {
  var corners = ["A", "B", "C"].map(function(name) { return facts.start[name]; });
  var turn = (corners[1][0] - corners[0][0]) * (corners[2][1] - corners[0][1]) -
             (corners[1][1] - corners[0][1]) * (corners[2][0] - corners[0][0]);
  return Math.min.apply(null, corners.map(function(from, i) {
    var to = corners[(i + 1) % 3], dx = to[0] - from[0], dy = to[1] - from[1];
    return Math.sign(turn) * (dx * (y - from[1]) - dy * (x - from[0])) / Math.hypot(dx, dy);
  }));
}

// Within the starting triangle, leaving `margin` to its sides; outside it
// by as much for a negative one.
function inTriangle(x, y, margin) {
  var room = within(x, y);
  return margin >= 0 ? room > margin : room < margin;
}

// A point of the plane z = 0 on the grid, inside the triangle or out.
function placeIn(inside) {
  for (;;) {
    var x = half(-7, 7), y = half(-7, 7);
    if (inTriangle(x, y, inside ? 0 : -0.5)) return [x, y, 0];
  }
}

function nonZero(lo, hi) {
  for (;;) {
    var v = half(lo, hi);
    if (v !== 0) return v;
  }
}

// A segment of the kind asked, as the scene's text for Q and R: through
// a point P of the plane, Q = P + d and R = P − d.
function madeUp(kindName) {
  var p, d;
  if (kindName === "none" && Math.random() < 0.5) {
    // Both ends on one side of the plane.
    var side = Math.random() < 0.5 ? 1 : -1;
    p = [half(-6, 6), half(-6, 6), side * half(0.5, 4)];
    d = [half(-3, 3), half(-3, 3), side * half(0.5, 4) - p[2]];
    return "Q=" + [p[0], p[1], p[2]].join(",") + "&R=" + [p[0] + d[0], p[1] + d[1], p[2] + d[2]].join(",");
  }
  p = placeIn(kindName !== "none");
  d = [nonZero(-3, 3), half(-3, 3), kindName === "piece" ? 0 : nonZero(-4, 4)];
  return "Q=" + p.map(function(v, i) { return v + d[i]; }).join(",") +
         "&R=" + p.map(function(v, i) { return v - d[i]; }).join(",");
}

function newScene() {
  if (!running()) return;
  if (!kindBag.length) {
    kindBag = KINDS.slice();
    for (var i = kindBag.length - 1; i > 0; i--) {
      var j = Math.floor(Math.random() * (i + 1)), swap = kindBag[i];
      kindBag[i] = kindBag[j];
      kindBag[j] = swap;
    }
  }
  changeScene(onTriangle(madeUp(kindBag.pop()) + "&p=Q"), false);
}

// A task opened: its start scene, one step.
function openTask(name) {
  if (!running() || !TASKS.hasOwnProperty(name)) return;
  task = name;
  taskDone = false;
  refusal = null;
  changeScene(onTriangle(TASKS[name].scene, TASKS[name].view), false);
  showScene();
  showPracticeWords();
}

function endTask() {
  if (!task) return;
  task = null;
  taskDone = false;
  showScene();
  showPracticeWords();
}

// The count, the verdict, the notice and the open task, in the page's
// language.
function showPracticeWords() {
  document.getElementById("practice-count").textContent = t("rightCount", right, asked);
  practiceSaid.textContent = said ? t(said.key, answerWords(said.w), said.b) : "";
  taskSaid.textContent = task ? t(taskDone ? "taskDone" : "taskOpen", t("task." + task)) : "";
  taskSaid.setAttribute("data-done", String(!!task && taskDone));
  practiceNotice.hidden = !refusal;
  practiceNotice.textContent = refusal ? t(refusal.key, refusal.a, refusal.b) : "";
  taskButtons.forEach(function(button) {
    var open = button.getAttribute("data-task") === task;
    button.setAttribute("aria-pressed", String(open));
  });
  document.getElementById("end-task").hidden = !task;
  showSheet();
}

// #sheet-said and the tasks' marks: which are done and what is left.
function showSheet() {
  var said = document.getElementById("sheet-said");
  said.hidden = !sheet;
  taskButtons.forEach(function(button) {
    button.setAttribute("data-done", String(doneTasks.indexOf(button.getAttribute("data-task")) >= 0));
  });
  if (!sheet) return;
  var left = SHEET.filter(function(name) { return doneTasks.indexOf(name) < 0; });
  said.textContent = t("sheetDone", doneTasks.length, SHEET.length) + " " +
                     (left.length ? t("sheetLeft", left.map(function(name) {
                       return t("task." + name);
                     }).join("; ")) : t("sheetFinished"));
}
languageSet.add(showPracticeWords);

// window.Kolvanta.practice.
export function practiceCopy() {
  return {on: practising, asked: asked, right: right, task: task, done: !!task && taskDone,
          doneTasks: doneTasks.slice(), sheet: sheet, score: score()};
}

practiceSwitch.addEventListener("click", function() {
  practising = !practising;
  checkedFor = null;
  refusal = null;
  said = null;
  pickGuess("");
  showPracticeWords();
  showHidden();
});
guessButtons.forEach(function(button) {
  button.addEventListener("click", function() {
    if (checkedFor) return;
    pickGuess(button.getAttribute("data-guess"));
  });
});
guessFields.forEach(function(field) {
  field.addEventListener("keydown", function(e) {
    if (e.key !== "Enter") return;
    e.preventDefault();
    check();
  });
});
document.getElementById("check").addEventListener("click", check);
document.getElementById("new-scene").addEventListener("click", newScene);
taskButtons.forEach(function(button) {
  button.addEventListener("click", function() { openTask(button.getAttribute("data-task")); });
});
document.getElementById("end-task").addEventListener("click", endTask);
showHidden();
