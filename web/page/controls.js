// controls.js: the on-screen controls, for touch screens and mice, and the
// keys of the page's buttons.
//
// #controls has a button for each of the program's keys (data-key, the
// key's DOM code) and for each point (data-point). A key's button sends its
// key to the picture, as the keyboard does: a press, repeats while it is
// held, a release. A point's button selects its point as a click on its
// handle does (program.js, select). A drag across the picture turns it, one
// arrow key per DRAG_STEP pixels. So the program sees only the keys it
// knows, through the same road as the keyboard's. "Full screen" shows the
// whole page on the screen, buttons and all. This part touches the picture
// only through those events, and reads of the program the selected point.

import {t} from "./language.js";
import {frameDone, languageSet, newRun, runEnded} from "./parts.js";
import {canvas, select, selectedPoint} from "./program.js";

var DRAG_STEP = 12;  // CSS pixels of a drag across the picture per arrow key's turn
var controls = document.getElementById("controls");  // the on-screen buttons
var pointButtons = Array.prototype.slice.call(controls.querySelectorAll("[data-point]"));
var selected = "";   // the point whose button shows as selected
var held = null;     // the key button held down: {button, code, delay, repeat}
var drag = null;     // the drag across the picture: {id, x, y}, where its last step was
export var app = document.getElementById("app");             // what full screen shows
var fullscreenButton = document.getElementById("fullscreen");

// A key event for the program, sent to the picture as the keyboard sends it.
function sendKey(type, code, repeat, key) {
  canvas.dispatchEvent(new KeyboardEvent(type, {
    code: code, key: key || (code.indexOf("Key") === 0 ? code.slice(3).toLowerCase() : code),
    repeat: repeat, bubbles: true, cancelable: true}));
}

function tapKey(code) {
  sendKey("keydown", code, false);
  sendKey("keyup", code, false);
}

// A key button held: its key's press, its repeats, and its release at
// letGo. #controls holds the figures of the repeat, for all buttons: the
// delay before the first (data-repeat-delay, ms) and the rate after it
// (data-repeat-rate, a second).
function hold(button) {
  letGo();
  var h = {button: button, code: button.getAttribute("data-key"), delay: 0, repeat: 0};
  var interval = 1000 / Number(controls.getAttribute("data-repeat-rate"));
  held = h;
  button.classList.add("held");
  sendKey("keydown", h.code, false);
  h.delay = setTimeout(function() {
    h.repeat = setInterval(function() { sendKey("keydown", h.code, true); }, interval);
    sendKey("keydown", h.code, true);
  }, Number(controls.getAttribute("data-repeat-delay")));
}

function letGo() {
  if (!held) return;
  clearTimeout(held.delay);
  clearInterval(held.repeat);
  held.button.classList.remove("held");
  sendKey("keyup", held.code, false);
  held = null;
}
runEnded.add(letGo);

// The point the program has selected, however it was selected, shows on
// its button.
function showSelected() {
  var now = selectedPoint();
  if (now === selected) return;
  selected = now;
  pointButtons.forEach(function(button) {
    button.setAttribute("aria-pressed", String(button.getAttribute("data-point") === now));
  });
}
frameDone.add(showSelected);

// A key or a key's button held, or a drag across the picture: a gesture
// that goes on (undo.js makes its change a step once it ends).
export function holding() {
  return held !== null || drag !== null;
}

controls.querySelectorAll("[data-key]").forEach(function(button) {
  button.addEventListener("pointerdown", function(e) {
    if (e.button !== 0) return;
    e.preventDefault(); // the focus stays where it was; no text is selected
    hold(button);
  });
  ["pointerup", "pointerleave", "pointercancel"].forEach(function(type) {
    button.addEventListener(type, function() {
      if (held && held.button === button) letGo();
    });
  });
  // A finger stays the button's (pointer capture) until it lifts: it
  // lets go where it slides off.
  button.addEventListener("pointermove", function(e) {
    var r = button.getBoundingClientRect();
    if (held && held.button === button && (e.clientX < r.left || e.clientX > r.right ||
                                           e.clientY < r.top || e.clientY > r.bottom))
      letGo();
  });
  // Enter or Space on the button, or a screen reader's click: one press.
  button.addEventListener("click", function(e) {
    if (e.detail === 0) tapKey(button.getAttribute("data-key"));
  });
});
pointButtons.forEach(function(button) {
  // The mouse leaves the focus where it was. (Not a finger: a browser
  // may then take the touch for no tap and send no click.)
  button.addEventListener("pointerdown", function(e) {
    if (e.pointerType === "mouse" && e.button === 0) e.preventDefault();
  });
  button.addEventListener("click", function() { select(button.getAttribute("data-point")); });
});
controls.addEventListener("contextmenu", function(e) { e.preventDefault(); });
window.addEventListener("blur", letGo);
document.addEventListener("visibilitychange", letGo);

// Keys pressed while one of the page's buttons has the focus are the
// program's too, but for those that work the button (Tab, Enter, Space).
function forward(e) {
  if (e.target === canvas || !(e.target instanceof HTMLButtonElement)) return;
  if (e.ctrlKey || e.altKey || e.metaKey || /^(Tab|Enter|NumpadEnter|Space)$/.test(e.code))
    return;
  e.preventDefault();
  sendKey(e.type, e.code, e.repeat, e.key);
}
document.addEventListener("keydown", forward);
document.addEventListener("keyup", forward);

// A drag across the picture, with a finger or the mouse's button held,
// turns it as the arrow keys do: a key per DRAG_STEP pixels each way. The
// program sees the pointer move as always (its arrow follows) and the
// press, which picks a handle where there is one.
canvas.addEventListener("pointerdown", function(e) {
  if (!e.isTrusted || !e.isPrimary || e.button !== 0) return;
  drag = {id: e.pointerId, x: e.clientX, y: e.clientY};
  canvas.setPointerCapture(e.pointerId);
});
canvas.addEventListener("pointermove", function(e) {
  if (!drag || e.pointerId !== drag.id) return;
  for (; e.clientX - drag.x >= DRAG_STEP; drag.x += DRAG_STEP) tapKey("ArrowRight");
  for (; drag.x - e.clientX >= DRAG_STEP; drag.x -= DRAG_STEP) tapKey("ArrowLeft");
  for (; e.clientY - drag.y >= DRAG_STEP; drag.y += DRAG_STEP) tapKey("ArrowDown");
  for (; drag.y - e.clientY >= DRAG_STEP; drag.y -= DRAG_STEP) tapKey("ArrowUp");
});
["pointerup", "pointercancel", "lostpointercapture"].forEach(function(type) {
  canvas.addEventListener(type, function(e) {
    if (drag && e.pointerId === drag.id) drag = null;
  });
});

// A new run: nothing held, no drag, no point shown as selected yet.
function resetControls() {
  letGo();
  drag = null;
  showSelected();
}
newRun.add(resetControls);

// "Full screen" shows the whole page on the screen, buttons and all, and
// then leaves it again. A browser that cannot (a phone's) has no button.
function fullscreenElement() {
  return document.fullscreenElement || document.webkitFullscreenElement || null;
}
if (!(document.fullscreenEnabled || document.webkitFullscreenEnabled))
  fullscreenButton.hidden = true;
fullscreenButton.addEventListener("click", function() {
  if (fullscreenElement()) {
    var leave = (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    if (leave) leave.catch(function() {});
  } else if (app.requestFullscreen) {
    app.requestFullscreen().catch(function() {});
  } else if (app.webkitRequestFullscreen) {
    app.webkitRequestFullscreen();
  }
});
function fullscreenChanged() {
  showFullscreen();
  canvas.focus({preventScroll: true});
}
document.addEventListener("fullscreenchange", fullscreenChanged);
document.addEventListener("webkitfullscreenchange", fullscreenChanged);
function showFullscreen() {
  fullscreenButton.textContent = t(fullscreenElement() ? "leaveFullscreen" : "fullscreen");
}

// The buttons' names and tooltips, in the page's language.
function showButtonWords() {
  controls.querySelectorAll("[data-key]").forEach(function(button) {
    var code = button.getAttribute("data-key");
    button.setAttribute("aria-label", t("label." + code));
    button.title = t("title." + code);
  });
  pointButtons.forEach(function(button) {
    button.title = t("select", button.getAttribute("data-point"));
  });
  showFullscreen();
}
languageSet.add(showButtonWords);
