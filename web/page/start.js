// start.js: the page's entry: each run of the program, and the start-up.
//
// start() begins a run: every part back to its beginning (what the parts
// registered with newRun, parts.js), then the program (program.js, launch)
// with the hooks that the parts registered: once the program's facts are
// read, before its main runs; at the end of a frame that changed what the
// page shows (the program's count of changes, kolvanta_changes), each part
// shows what the frame left, and at the end of every frame the few that
// wait for a frame; as the window closes; at the run's end, and then
// #ended shows "Start again". The canvas stays in the picture's proportions
// at the size that fits the window, its drawing buffer in device pixels (so
// it stays sharp). window.Kolvanta tells other scripts (and the tests) how
// far the program is. Last, the page chooses its language at once, and
// starts once the program's script (after this one in the page) has run.
//
// The parts are imported here in the order in which they act (parts.js):
// each after the parts it reads.

import {failed, message} from "./answer.js";
import "./controls.js";
import {chooseLanguage} from "./language.js";
import {closing, everyFrame, factsRead, frameChanged, frameDone, newRun, runEnded,
        showAgain} from "./parts.js";
import {begin, canvas, changes, ended, frame, launch} from "./program.js";
import {copyScene, scene} from "./scene.js";
import "./undo.js";
import "./typed.js";
import "./cases.js";
import {whyCopy} from "./why.js";
import "./overlay.js";
import "./meeting.js";
import "./views.js";
import "./speak.js";
import {traceNow} from "./trace.js";
import "./sound.js";
import "./explore.js";
import {practiceCopy, sheetCopy, taskCopy} from "./practice.js";
import "./package.js";
import "./keep.js";
import "./site.js";

var stage = document.getElementById("stage");
var endedBox = document.getElementById("ended");

// The drawing buffer follows the picture's size on the screen, in device
// pixels, so that it stays sharp; the page's style gives that size. Each
// side is at most MAX_BUFFER device pixels (a wall screen's picture is drawn
// at less, in the same proportions, and the browser enlarges it). After the
// end the buffer stays, and so does the last picture.
var MAX_BUFFER = 4096;  // device pixels, the most a side of the drawing buffer takes
function resizeBuffer(entries) {
  if (ended) return;
  var entry = entries[0];
  var ratio = window.devicePixelRatio || 1;
  var width = Math.round(entry.contentRect.width * ratio);
  var height = Math.round(entry.contentRect.height * ratio);
  // The browser's own count of the device pixels is exact (it lands on
  // the pixels as the page is drawn) where it agrees with that to a pixel;
  // DevTools' emulation of another density counts CSS pixels there.
  var exact = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
  if (exact && Math.abs(exact.inlineSize - width) <= 1 && Math.abs(exact.blockSize - height) <= 1) {
    width = exact.inlineSize;
    height = exact.blockSize;
  }
  if (width < 1 || height < 1) return;
  var over = Math.max(width, height) / MAX_BUFFER;
  if (over > 1) {
    width = Math.max(1, Math.floor(width / over));
    height = Math.max(1, Math.floor(height / over));
  }
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
}

// A change of the device pixels per CSS pixel (a zoom, another screen)
// sizes the buffer again, even where the picture's CSS size stays (the
// observer may not hear of it): looked at once a frame.
var pixelRatio = window.devicePixelRatio || 1;  // device pixels per CSS pixel, last seen
function followPixelRatio() {
  var now = window.devicePixelRatio || 1;
  if (now === pixelRatio) return;
  pixelRatio = now;
  resizeBuffer([{contentRect: canvas.getBoundingClientRect()}]);
}

// The end of a frame: the buffer follows the pixel ratio, then each part
// shows what the frame left, where it changed anything (parts.js,
// frameChanged), and last the parts that look at every frame.
function frameEnded() {
  if (frame === 1) performance.mark("kolvanta-first-frame");
  followPixelRatio();
  if (frameChanged(changes())) frameDone.run();
  everyFrame.run();
}

function start() {
  begin();
  endedBox.hidden = true;
  newRun.run();
  showAgain();  // the new run's program counts anew
  // The picture takes the keys from the start. Focusing lays the page out,
  // so it waits for the first rendering, which lays it out anyway, rather
  // than lengthening the task that parsed the page.
  requestAnimationFrame(function() { canvas.focus({preventScroll: true}); });
  if (typeof WebAssembly !== "object") {
    failed();
    return;
  }
  launch({
    open: function(width, height) {
      stage.style.setProperty("--ratio", width + " / " + height);
    },
    facts: factsRead.run,
    frame: frameEnded,
    close: closing.run,
    end: function() {
      runEnded.run();
      endedBox.hidden = false;
    },
    failed: failed,
  });
}

Object.defineProperty(window, "Kolvanta", {
  value: Object.freeze(Object.create(Object.prototype, {
    frame: {get: function() { return frame; }, enumerable: true},
    message: {get: function() { return message; }, enumerable: true},
    ended: {get: function() { return ended; }, enumerable: true},
    // A copy: {A: [x, y, z], ..., R: [...], turn: [about X, about Y],
    // selected: "A"}, or null before the first frame.
    scene: {get: function() { return copyScene(scene); }, enumerable: true},
    // The working behind the answer: {normal: [nx, ny, nz], offset: d,
    // sides: [sQ, sR], t: number or null, kind: "none", "point" or
    // "piece", distances: [dQ, dR] or null, feet: [[x, y, z], [x, y, z]]
    // or null, angle: degrees or null, shadow: [[x, y, z], [x, y, z]] or
    // null} (why.js), or null before the first frame.
    why: {get: whyCopy, enumerable: true},
    // Practice (practice.js): {on: #practice is on, asked: guesses
    // counted, right: of them right, task: the open task's data-task or
    // null, done: it is done in the scene as it stands, doneTasks: the
    // tasks done for good, in the worksheet's order, sheet: the worksheet
    // is on, score: 0 to 100, as the platform is told}.
    practice: {get: practiceCopy, enumerable: true},
    // The segment as a trace in sound (trace.js): {duration, points:
    // [{time, frequency, pan, below}], crossing: {time, place} or null,
    // piece: [start, end] or null}, or null before the first frame.
    trace: {get: traceNow, enumerable: true},
    // The open task (tasks.js): {goal, move: the movable points' letters,
    // in the order A B C Q R, say: the teacher's words, done: the goal is
    // met}, or null.
    task: {get: taskCopy, enumerable: true},
    // The worksheet (worksheet.js): {tasks: [{goal, move, say}], done:
    // [true or false, ...]}, or null.
    sheet: {get: sheetCopy, enumerable: true},
  })),
  writable: false, configurable: false, enumerable: true,
});

// Observed in device pixels where the browser can, so that the observer
// hears of a change in them too, not only of the CSS size.
if (window.ResizeObserverEntry && "devicePixelContentBoxSize" in ResizeObserverEntry.prototype)
  new ResizeObserver(resizeBuffer).observe(canvas, {box: "device-pixel-content-box"});
else
  new ResizeObserver(resizeBuffer).observe(canvas);
document.getElementById("again").addEventListener("click", start);
chooseLanguage();
document.documentElement.classList.remove("opening");
// The program's script follows the parts' in the page: the run starts
// once it has run, at the page's end.
document.addEventListener("DOMContentLoaded", start);
