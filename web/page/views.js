// views.js: the two views that a textbook draws, as buttons beside the
// turns ([data-view]) and as the link's part v=edge or v=face:
// - edge-on ("edge"): the eye looks along the triangle's plane, and the
//   triangle is seen as a line;
// - face-on ("face"): the eye looks along the normal, and the triangle
//   shows its true shape.
// Each is the nearest view on the program's turn grid (kolvanta_view); the
// page sets its turn as a scene of its own (undo.js, changeScene), so that
// a view is one step to undo, and the program turns only through its own
// seam. A link with v= opens turned to its view, and the link written
// after it carries the turns, not v=. After a view or a switch of the
// layers (layers.js), #spoken says once what the picture shows
// (speak.js, sayNow). This part touches the [data-view] buttons only.

import {t} from "./language.js";
import {onSwitch, switchedOn} from "./layers.js";
import {factsRead} from "./parts.js";
import {openText, running, viewTurn, workingNow} from "./program.js";
import {linkPart} from "./scene.js";
import {sayNow} from "./speak.js";
import {changeScene} from "./undo.js";
import {viewSet, working} from "./why.js";

var VIEW_PART = /^v=(edge|face)$/;
// The view the link asks for, or "": the link written later has the turns.
var linkView = (linkPart(VIEW_PART, function() { return ""; })[0] || "").slice(2);

// The scene's text that turns the picture to `turn`.
function turnText(turn) {
  return "x=" + turn[0] + "&y=" + turn[1];
}

// The sentence of the view `view`, with the working `w`: [what it shows,
// the same with nothing of the answer], or the words for no plane.
function viewWords(view, w) {
  if (!w || !w.plane) return [t("spokenNoView"), t("spokenNoView")];
  if (view === "face") return [t("spokenFace"), t("spokenFace")];
  var sides = ["Q", "R"].map(function(name, i) {
    var sign = w.signs[i];
    return t(sign > 0 ? "spokenAbove" : sign < 0 ? "spokenBelow" : "spokenOnPlane", name);
  });
  return [t("spokenEdge", sides[0], sides[1]), t("spokenEdgePlain")];
}

// A view's button: the picture turned to it, one step, and said.
function showView(view) {
  if (!running()) return;
  var turn = viewTurn(view);
  if (!working || !working.plane) {
    sayNow(t("spokenNoView"), t("spokenNoView"));
    return;
  }
  changeScene(turnText(turn));
  viewSet(view, turn);
  var words = viewWords(view, working);
  sayNow(words[0], words[1]);
}
document.querySelectorAll("[data-view]").forEach(function(button) {
  button.addEventListener("click", function() { showView(button.getAttribute("data-view")); });
});

// A link with v=: the picture opens turned to its view, before the
// program's main runs (the start of the steps, not a step).
function openView() {
  if (!linkView) return;
  var w = workingNow();
  if (!w.plane) return;
  var turn = viewTurn(linkView);
  openText(turnText(turn));
  viewSet(linkView, turn);
}
factsRead.add(openView);

// A switch turned: said once, on or off, with what the new layers show.
var SWITCH_WORDS = {names: "showNames", hidden: "showHidden", axes: "showAxes",
                    working: "showWorking", shadow: "showShadow", normal: "showNormal",
                    meeting: "showMeeting"};
onSwitch(function(name) {
  var on = switchedOn(name);
  var text = on && name === "shadow" ? t("spokenShadow") :
             on && name === "normal" ? t("spokenNormal") :
             t(on ? "spokenSwitchOn" : "spokenSwitchOff", t(SWITCH_WORDS[name]));
  sayNow(text, text);
});
