// undo.js: the person's steps, undone and redone. #undo and #redo, and
// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y (⌘ on a Mac), step back and forth
// through the scenes that the person's changes left, each restored exactly
// as it was (the same doubles, turns and selected point) through the
// scene's text (scene.js, sceneText; kolvanta_open_scene).
//
// A step is whatever one gesture changed: a key press, or a key held until
// it is let go, with its repeats (the keyboard's or a held button's); a
// click or tap that selects a point; a drag's whole turn; a typed value (a
// field's arrow held is one step too); a case chosen; the demonstration as
// a whole, from its start until it stops or ends. A change becomes a step
// at the end of the first frame after its gesture has ended (undoFrame),
// or as the next gesture begins; a gesture that changed nothing is none.
// While the demonstration runs, undo and redo wait (their buttons are
// disabled); a scene that the page sets (changeScene) stops it first. The
// buttons stay where they are, disabled when there is nothing to undo or
// redo. This part touches #undo and #redo, and asks the program only
// through program.js.

import {holding} from "./controls.js";
import {everyFrame, newRun, sceneSet} from "./parts.js";
import {canvas, demoRunning, openText, readScene, running, stopDemo} from "./program.js";
import {scene, sameScene, sceneText} from "./scene.js";

var UNDO_KEPT = 500;  // steps kept to undo, the newest
var undoButton = document.getElementById("undo");
var redoButton = document.getElementById("redo");
var undone = [];     // the scene before each step kept, oldest first
var redone = [];     // the scenes that undo left, the latest undone last
var settled = null;  // the scene after the last step (the next one starts here), or null
var keysDown = {};   // the program's keys held down now, by DOM code

// A gesture that has not ended: a key or a key's button held, a drag, the
// demonstration. Its change becomes a step once it ends.
function gesture() {
  return Object.keys(keysDown).length > 0 || holding() || demoRunning();
}

// `now` follows the settled scene as a step of its own.
function addStep(now) {
  undone.push(settled);
  if (undone.length > UNDO_KEPT) undone.shift();
  redone = [];
  settled = now;
  showUndo();
}

// What changed since the last step becomes a step, unless its gesture
// goes on. Also a listener: it takes no argument.
function settle() { settleAt(null); }

// The same, with the scene as it stands (`now`) where the caller has just
// read it (the frame's end); null: read it here.
function settleAt(now) {
  if (!settled || !running() || gesture()) return;
  now = now || readScene();
  if (now && !sameScene(now, settled)) addStep(now);
}

// The end of a frame (the frame's scene just read): the run's first scene
// is where its steps start.
function undoFrame() {
  if (!settled) settled = readScene();
  else settleAt(scene);
  showUndo();
}
everyFrame.add(undoFrame);  // a gesture ends in a frame that may change nothing

// A new run: nothing to undo or redo.
function resetUndo() {
  undone = [];
  redone = [];
  settled = null;
  keysDown = {};
  showUndo();
}
newRun.add(resetUndo);

// The page sets a scene (a case, a typed value): the demonstration stops
// first (it is a step of its own), and the scene that reads is a step; with
// `merge`, one with the step before it (a field's arrow held). Returns null
// when the program read `text`, else {fault, part} (program.js, openText),
// and the scene stays as it was. A scene that reads is set: the parts that
// follow the page's scenes (sceneSet) hear of it.
export function changeScene(text, merge) {
  if (!running()) return null;
  if (demoRunning()) stopDemo();
  settle();
  var unreadPart = openText(text);
  if (unreadPart) return unreadPart;
  var now = readScene();
  if (!sameScene(now, settled)) {
    if (merge && undone.length) {
      settled = now;
      redone = [];
      showUndo();
    } else {
      addStep(now);
    }
  }
  sceneSet.run();
  return null;
}

// A scene of the steps back in the program: read back exactly, as its
// text was written from it.
function restore(to) {
  openText(sceneText(to));
  settled = to;
  sceneSet.run();
  showUndo();
}

function undo() {
  if (!running() || gesture()) return;
  settle();
  if (!undone.length) return;
  redone.push(settled);
  restore(undone.pop());
}

function redo() {
  if (!running() || gesture() || !redone.length) return;
  undone.push(settled);
  restore(redone.pop());
}

// Each button disabled when it has nothing to do, or while the
// demonstration runs. A button that the focus was on gives it to the
// other, or to the picture, rather than to nowhere.
function showUndo() {
  var wait = !running() || demoRunning();
  [[undoButton, wait || !undone.length, redoButton],
   [redoButton, wait || !redone.length, undoButton]].forEach(function(b) {
    if (b[0].disabled === b[1]) return;
    var focused = document.activeElement === b[0];
    b[0].disabled = b[1];
    if (focused && b[1]) (b[2].disabled ? canvas : b[2]).focus({preventScroll: true});
  });
}

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo; ⌘ in place of Ctrl on a
// Mac. The letter is the one the key types where it types a Latin letter
// (Z sits elsewhere on other layouts), else the key's place. "" for others.
export function shortcut(e) {
  if (!(e.ctrlKey || e.metaKey) || e.altKey) return "";
  var letter = /^[a-z]$/i.test(e.key) ? e.key.toLowerCase() :
               e.code === "KeyZ" ? "z" : e.code === "KeyY" ? "y" : "";
  if (letter === "z") return e.shiftKey ? "redo" : "undo";
  return letter === "y" && !e.shiftKey ? "redo" : "";
}

// A new key press begins a gesture; the program's keys (not those typed in
// a field, nor the modifiers, nor shortcuts) are held until let go.
function isField(target) {
  return target instanceof HTMLInputElement || target instanceof HTMLSelectElement ||
         target instanceof HTMLTextAreaElement;
}
document.addEventListener("keydown", function(e) {
  if (!e.repeat) settle();
  if (isField(e.target) || e.ctrlKey || e.altKey || e.metaKey ||
      /^(Shift|Control|Alt|Meta|OS)/.test(e.code))
    return;
  keysDown[e.code] = true;
}, true);
document.addEventListener("keyup", function(e) { delete keysDown[e.code]; }, true);
window.addEventListener("blur", function() { keysDown = {}; });
// A press of the mouse or a finger begins one too.
document.addEventListener("pointerdown", settle, true);

// The shortcuts work wherever the focus is, but in a field that the person
// is editing, which has its own undo (typed.js keeps them from here).
document.addEventListener("keydown", function(e) {
  var which = shortcut(e);
  if (!which) return;
  e.preventDefault();
  if (which === "undo") undo();
  else redo();
});
undoButton.addEventListener("click", undo);
redoButton.addEventListener("click", redo);
