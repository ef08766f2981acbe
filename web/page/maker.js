// maker.js: "Make a task", for the teacher.
//
// With #make on, #maker shows. The teacher sets the start scene as ever (a
// case, typed coordinates, keys, a link), then chooses the goal
// ([data-goal], one of tasks.js's table but the page's own), the points the
// student may move ([data-move], aria-pressed; all five at first, none for
// "find") and writes her own words (#say). #copy-task-link copies the
// task's link (#task-link: the scene's text, then goal=, move= and say=,
// percent-encoded) and draws its QR code in #qr, as SVG (the npm package
// qrcode, bundled); #add-task keeps the task as it stands on her worksheet
// (worksheet.js, up to ten, in order), listed in #made, where each can be
// removed or moved up; #copy-sheet-link copies the worksheet's link
// (#sheet-link, sheetLinkPart) and draws its code. A task whose words or
// goal the program's reader refuses is neither added nor copied, and
// #task-notice says why; #make-warning warns her where the start scene
// already meets its goal (the task would open done). #qr-said says that
// the code is for the school's site where the page runs from disk, since a
// tablet cannot open a file of this computer. This part touches #make,
// #maker and what it holds.

import {create as qrCreate} from "qrcode/lib/core/qrcode.js";
import {render as qrSvg} from "qrcode/lib/renderer/svg-tag.js";

import {cut} from "./format.js";
import {t} from "./language.js";
import {frameDone, languageSet} from "./parts.js";
import {facts, readTask} from "./program.js";
import {PAGE, copyText, scene, sceneText} from "./scene.js";
import {GOALS, goalMet, sayNotice} from "./tasks.js";
import {working} from "./why.js";
import {addMade, raiseMade, removeMade, sheetLinkPart, sheetTasks} from "./worksheet.js";

var makeSwitch = document.getElementById("make");
var maker = document.getElementById("maker");
var goalButtons = Array.prototype.slice.call(document.querySelectorAll("[data-goal]"));
var moveButtons = Array.prototype.slice.call(document.querySelectorAll("[data-move]"));
var sayField = document.getElementById("say");
var madeList = document.getElementById("made");
var making = false;  // #make is on
var goal = "";       // the goal chosen, or ""
var move = null;     // the points the student may move, in the order A B C Q R; null for all
var warned = "";     // what #make-warning says: its words' key, or ""
var copied = "";     // what #make-copied says: its words' key, or ""

// The points the student may move: all of them (facts.points) at first.
function moveNow() {
  return move === null ? (facts ? facts.points : "") : move;
}

// The task as the maker holds it now, read by the program's own reader as
// a link would carry it: {task} or {fault, part}.
function taskNow() {
  if (!goal || !scene) return {noGoal: true};
  var parts = "goal=" + goal + "&move=" + moveNow() + (sayField.value ?
              "&say=" + encodeURIComponent(sayField.value) : "");
  var read = readTask(parts);
  if (read.fault) return read;
  return {task: {scene: sceneText(scene), goal: read.goal, move: read.move, say: read.say},
          parts: parts};
}

// The task as it stands, or null with #task-notice saying why not.
function goodTask() {
  var now = taskNow();
  if (now.noGoal) {
    sayNotice({key: "makeNoGoal"});
    return null;
  }
  if (now.fault) {
    sayNotice({key: "makeRefused", fault: now.fault, a: cut(now.part, 40)});
    return null;
  }
  sayNotice(null);
  return now;
}

// The QR code of `link` in #qr: SVG from the package, its modules black on
// white with the quiet zone around, sized by the style.
function drawCode(link) {
  var box = document.getElementById("qr");
  var code = qrCreate(link, {errorCorrectionLevel: "L"});
  var svg = new DOMParser().parseFromString(
      qrSvg(code, {margin: 4, color: {dark: "#000000ff", light: "#ffffffff"}}), "image/svg+xml");
  var drawn = document.importNode(svg.documentElement, true);
  drawn.setAttribute("role", "img");
  drawn.setAttribute("aria-label", t("qrLabel"));
  box.textContent = "";
  box.appendChild(drawn);
  box.hidden = false;
  document.getElementById("qr-said").textContent =
      location.protocol === "file:" ? t("qrFromDisk") : t("qrForSite");
}

function copyLink(field, link) {
  field.value = link;
  drawCode(link);
  copyText(link, function(ok) {
    copied = ok ? "copied" : "notCopied";
    showMakerWords();
  });
}

function copyTaskLink() {
  var now = goodTask();
  if (!now) return;
  copyLink(document.getElementById("task-link"), PAGE + "#" + now.task.scene + "&" + now.parts);
}

function addTask() {
  var now = goodTask();
  if (!now) return;
  if (!addMade(now.task)) {
    sayNotice({key: "sheetFull", a: facts.sheetLimit});
    return;
  }
  showMade();
}

function copySheetLink() {
  var tasks = sheetTasks();
  if (!tasks.length) {
    sayNotice({key: "sheetEmpty"});
    return;
  }
  sayNotice(null);
  copyLink(document.getElementById("sheet-link"), PAGE + "#" + sheetLinkPart(tasks));
}

// #made: the worksheet's tasks, each with its buttons.
function showMade() {
  madeList.textContent = "";
  sheetTasks().forEach(function(task, i) {
    var item = document.createElement("li");
    var words = document.createElement("span");
    words.textContent = t("goal." + task.goal) + (task.say ? ": " + cut(task.say, 60) : "");
    item.appendChild(words);
    [true, false].forEach(function(up) {
      if (up && i === 0) return;
      var button = document.createElement("button");
      button.type = "button";
      button.setAttribute(up ? "data-up" : "data-remove", String(i));
      button.textContent = t(up ? "madeUp" : "madeRemove");
      button.setAttribute("aria-label", t(up ? "madeUpTask" : "madeRemoveTask", i + 1));
      button.addEventListener("click", function() {
        if (up) raiseMade(i);
        else removeMade(i);
        showMade();
      });
      item.appendChild(button);
    });
    madeList.appendChild(item);
  });
  document.getElementById("made-said").textContent =
      t("madeCount", sheetTasks().length, facts ? facts.sheetLimit : 10);
}

function showChoices() {
  goalButtons.forEach(function(button) {
    button.setAttribute("aria-pressed", String(button.getAttribute("data-goal") === goal));
  });
  var find = facts && goal === facts.findGoal;
  moveButtons.forEach(function(button) {
    button.setAttribute("aria-pressed",
                        String(moveNow().indexOf(button.getAttribute("data-move")) >= 0));
    button.disabled = find;
  });
}

// The end of a frame: the warning where the scene as it stands already
// meets the goal chosen.
function warn() {
  var now = making && goal && GOALS.hasOwnProperty(goal) && goalMet(goal, working, scene) ?
            "makeAlreadyDone" : "";
  if (now === warned) return;
  warned = now;
  showMakerWords();
}
frameDone.add(warn);

function showMakerWords() {
  var warning = document.getElementById("make-warning");
  warning.hidden = !warned;
  warning.textContent = warned ? t(warned) : "";
  document.getElementById("make-copied").textContent = copied ? t(copied) : "";
}
languageSet.add(function() {
  showMakerWords();
  showMade();
});

makeSwitch.addEventListener("click", function() {
  making = !making;
  makeSwitch.setAttribute("aria-checked", String(making));
  maker.hidden = !making;
  showChoices();
  warn();
});
goalButtons.forEach(function(button) {
  button.addEventListener("click", function() {
    goal = button.getAttribute("data-goal");
    if (facts && goal === facts.findGoal) move = "";
    else if (move === "") move = null;
    showChoices();
    warn();
  });
});
moveButtons.forEach(function(button) {
  button.addEventListener("click", function() {
    var name = button.getAttribute("data-move");
    var was = moveNow();
    var now = was.indexOf(name) >= 0 ? was.replace(name, "") : was + name;
    move = facts.points.split("").filter(function(n) { return now.indexOf(n) >= 0; }).join("");
    showChoices();
  });
});
document.getElementById("copy-task-link").addEventListener("click", copyTaskLink);
document.getElementById("add-task").addEventListener("click", addTask);
document.getElementById("copy-sheet-link").addEventListener("click", copySheetLink);
showChoices();
