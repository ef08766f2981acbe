// program.js: the page's side of the program. Every call of the program's
// kolvanta_* functions (src/page_api.cpp) is here, and so is the run: the
// module handed to KolvantaProgram (the factory that the build puts into
// the page after the parts' script), its frames, whether it has ended, and
// the facts it tells of itself. The other parts ask through the functions
// below, in the page's terms (a scene, a point's letter, a place in the
// picture), and never hold the module.
//
// The program reads and writes its scene only between two frames or
// before its main runs: the page asks at the end of a frame (frameDone)
// and in its own events, which come between frames.

export var canvas = document.getElementById("picture");  // the program's picture
export var frame = 0;     // frames drawn by the current run
export var ended = false; // the current run has ended
// What the program says of itself (kolvanta_facts, read once it runs): the
// points' order, the default scene, the triangle's colours, the
// coordinates' limit, the keys' step and turn, the scene reader's faults,
// the page's own worksheet's tasks in order.
// (The picture's size comes as the program opens its window.) The page
// keeps no copy of them. null until the first run has started.
export var facts = null;
var run = null;       // the current run's module, or null between runs
var printed = [];     // lines the program printed since the last frame ended

// A new run is about to begin: no program, no frame yet.
export function begin() {
  run = null;
  frame = 0;
  ended = false;
  printed = [];
}

// Starts the program on the canvas, in a task of its own, so that no task
// holds the page for long while it opens. `on` is told of the run:
// open(width, height) as its window opens; facts() once its facts are
// read, before its main runs; frame() at the end of each frame; close() as
// its window closes; end() once it has ended; failed() where it found no
// picture to draw in or could not load.
export function launch(on) {
  var opened = false;
  var module = {
    canvas: canvas,
    print: function(line) { printed.push(line); },
    printErr: function(line) { console.error(line); },
    onOpen: function(width, height) {
      opened = true;
      on.open(width, height);
    },
    onRuntimeInitialized: function() {
      facts = JSON.parse(module.UTF8ToString(module._kolvanta_facts()));
      on.facts();
    },
    onFrame: function() {
      frame++;
      on.frame();
      printed = [];  // read in the frame's end or not at all: the next frame prints anew
    },
    onClose: function() { on.close(); },
    onExit: function() {
      if (!opened) {
        on.failed();
        return;
      }
      ended = true;
      on.end();
    },
  };
  run = module;
  setTimeout(function() {
    if (run !== module) return;
    KolvantaProgram(module).then(function() {}, function(error) {
      on.failed();
      console.error(error);
    });
  }, 0);
}

// The current run is drawing and takes scenes between its frames.
export function running() {
  return !!run && frame > 0 && !ended && !!facts;
}

export function demoRunning() {
  return running() && run._kolvanta_demo_running() !== 0;
}

// Stops the demonstration where it stands, as key B does.
export function stopDemo() {
  if (running()) run._kolvanta_stop_demo();
}

// The lines printed since the last call: the frame's message.
export function takePrinted() {
  var lines = printed;
  printed = [];
  return lines;
}

// The kind of the last frame's answer, by its number (format.js, KINDS).
export function answerKind() {
  return run._kolvanta_answer();
}

// The scene as the program holds it now, doubles and whole degrees:
// {A: [x, y, z], ..., R: [...], turn: [about X, about Y], selected: "A"};
// null before the program runs.
export function readScene() {
  if (!run || !run._kolvanta_coordinate || !facts) return null;
  var names = facts.points;  // in the order of kolvanta_coordinate
  var read = {};
  for (var i = 0; i < names.length; i++) {
    read[names[i]] = [0, 1, 2].map(function(axis) {
      return run._kolvanta_coordinate(i, axis);
    });
  }
  read.turn = [run._kolvanta_turn(0), run._kolvanta_turn(1)];
  read.selected = String.fromCharCode(run._kolvanta_selected_point());
  return read;
}

// The selected point's letter, or "" while there is no program.
export function selectedPoint() {
  return run && run._kolvanta_selected_point ? String.fromCharCode(run._kolvanta_selected_point())
                                             : "";
}

// Selects the point named `letter`, as a click on its handle does.
export function select(letter) {
  if (running()) run._kolvanta_select(letter.charCodeAt(0));
}

// Hands the program a scene's text, over its scene (kolvanta_open_scene):
// null when it reads, else {fault, part}, the part it could not read.
export function openText(text) {
  var size = run.lengthBytesUTF8(text) + 1, at = run._malloc(size);
  run.stringToUTF8(text, at, size);
  var fault = run._kolvanta_open_scene(at);
  run._free(at);
  return fault ? {fault: fault, part: run.UTF8ToString(run._kolvanta_unread_part())} : null;
}

// Hands the program the state a learning platform kept
// (kolvanta_read_resume, src/resume_text.h) for the worksheet open, of
// `count` tasks with the checksum `checksum` (`own`: the page's own
// worksheet, whose states kept before worksheets had checksums read too),
// before its main runs: when
// the whole text reads, its scene is the program's and the result is
// {done: [positions of the tasks done, in increasing order], right,
// asked}; otherwise {fault, otherSheet: it was another worksheet's}, and
// nothing has changed.
export function readResume(text, checksum, count, own) {
  var size = run.lengthBytesUTF8(text) + 1, at = run._malloc(size);
  run.stringToUTF8(text, at, size);
  var sumSize = run.lengthBytesUTF8(checksum) + 1, sumAt = run._malloc(sumSize);
  run.stringToUTF8(checksum, sumAt, sumSize);
  var fault = run._kolvanta_read_resume(at, sumAt, count, own ? 1 : 0);
  run._free(at);
  run._free(sumAt);
  if (fault) return {fault: fault, otherSheet: fault === RESUME_OTHER_SHEET};
  var bits = run._kolvanta_resumed(0), done = [];
  for (var i = 0; i < count; i++) if ((bits >> i) & 1) done.push(i);
  return {done: done, right: run._kolvanta_resumed(1), asked: run._kolvanta_resumed(2)};
}
var RESUME_OTHER_SHEET = 6;  // resumetext::Fault::OtherSheet

// A count that goes up whenever the program's scene, turn, selected point
// or answer has changed since it was last asked (kolvanta_changes), or 0
// while there is no program.
export function changes() {
  return run && run._kolvanta_changes ? run._kolvanta_changes() : 0;
}

// The turn of a view of the scene as it stands (kolvanta_view): "edge",
// the eye in the triangle's plane; "face", the normal along the line of
// sight; [about X, about Y], whole degrees.
export function viewTurn(view) {
  var which = view === "edge" ? 0 : 1;
  return [run._kolvanta_view(which, 0), run._kolvanta_view(which, 1)];
}

// How far the picture as it is turned now is from the view `view`, in
// degrees (kolvanta_view_tilt), or null where the triangle spans no plane.
export function viewTilt(view) {
  var tilt = run._kolvanta_view_tilt(view === "edge" ? 0 : 1);
  return isFinite(tilt) ? tilt : null;
}

// The working behind the answer for the points as they stand
// (kolvanta_working, src/page_api.cpp).
export function workingNow() {
  return JSON.parse(run.UTF8ToString(run._kolvanta_working()));
}

// Where the program's view puts the scene point p in the picture as it is
// turned now: [from the left edge, from the top edge], fractions of the
// picture's width and height, or null where it does not show it.
export function project(p) {
  if (!run) return null;
  var u = run._kolvanta_project(p[0], p[1], p[2], 0);
  var v = run._kolvanta_project(p[0], p[1], p[2], 1);
  return isFinite(u) && isFinite(v) ? [u, v] : null;
}

// The depth at which the program's view puts the scene point p as it is
// turned now: its distance from the eye along the view's axis (the clip
// coordinate w, ten to a scene unit), greater for a point farther off; null
// while no window is open.
export function depth(p) {
  if (!run) return null;
  var w = run._kolvanta_project(p[0], p[1], p[2], 2);
  return isFinite(w) ? w : null;
}

// Where the scene point p lies as the view looks, as project gives it but
// for a point that the picture does not show too (beyond its edges, the
// near or the far plane, or behind the eye, seen through the eye's back):
// the direction in which to point to it. null on the eye's own plane.
export function projectAnywhere(p) {
  if (!run) return null;
  var u = run._kolvanta_project(p[0], p[1], p[2], 3);
  var v = run._kolvanta_project(p[0], p[1], p[2], 4);
  return isFinite(u) && isFinite(v) ? [u, v] : null;
}

// The picture drawn once more, now, so that the canvas holds it for a copy
// made in the same task; false where there is no picture to draw.
export function drawAgain() {
  if (ended || !run || frame === 0) return false;
  run._kolvanta_draw_again();
  return true;
}

// A text handed to the program, in its memory, for `call`; its result.
function withText(text, call) {
  var size = run.lengthBytesUTF8(text) + 1, at = run._malloc(size);
  run.stringToUTF8(text, at, size);
  var result = call(at);
  run._free(at);
  return result;
}

// Reads the link's task parts, joined by "&" (kolvanta_read_task,
// src/task_text.h): {goal, move: the movable points' letters, say: the
// teacher's words} when they read, else {fault: its name, part}.
export function readTask(text) {
  var fault = withText(text, run._kolvanta_read_task);
  if (fault) return {fault: facts.taskFaults[fault], part: run.UTF8ToString(run._kolvanta_unread_part())};
  return JSON.parse(run.UTF8ToString(run._kolvanta_task()));
}

// Reads a worksheet as the link's "tasks=" part carries it
// (kolvanta_read_sheet): {checksum, tasks: [{scene, goal, move, say}],
// task: the first task left out (1 for the first) or 0, fault: its fault's
// name, part: its text}; or {fault: the name of the whole's fault}.
export function readSheet(text) {
  var fault = withText(text, run._kolvanta_read_sheet);
  if (fault) return {fault: facts.taskFaults[fault], tasks: []};
  var read = JSON.parse(run.UTF8ToString(run._kolvanta_task()));
  read.fault = read.task ? facts.taskFaults[read.fault] : null;
  return read;
}

// The checksum of a worksheet's tasks' text (kolvanta_checksum).
export function checksum(text) {
  return withText(text, function(at) { return run.UTF8ToString(run._kolvanta_checksum(at)); });
}

// Locks the points named by `letters` ("QR"), unlocking the others
// (kolvanta_lock): the program neither selects nor moves them, and opens no
// scene over them; "" unlocks them all.
export function lockPoints(letters) {
  if (!run || !facts) return;
  run._kolvanta_lock(facts.points.split("").reduce(function(bits, name, i) {
    return letters.indexOf(name) >= 0 ? bits | (1 << i) : bits;
  }, 0));
}
