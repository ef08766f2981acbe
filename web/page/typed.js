// typed.js: coordinates typed. Each coordinate of #points is a field (an
// input with data-point, A B C Q R, and data-axis, x y z) that shows the
// scene as the program holds it, as format.js writes numbers (shown). Enter,
// or leaving the field, sets that point: the page hands the program the
// typed text, as a link's point with the other two coordinates written
// exactly (format.js, linkNumber), and the program's own reader of links
// reads it (kolvanta_open_scene, through undo.js's changeScene, which makes
// it a step). What that reader refuses (a word, NaN, a number beyond the
// limit) leaves the scene as it was, and #typed-notice (an alert) says what
// is wrong. Up and Down step the field's number by the keys' tenth and set
// it, as a number field's arrows do; Escape takes back what was typed.
//
// The fields are text fields, not number fields: a number field gives the
// page no text for what it cannot read (a word, NaN), and a phone's decimal
// keypad may have no minus sign or give a comma; the program's reader
// judges the text instead. A field that the person is editing (it has the
// focus and its text differs from what the page wrote there) is never
// written over by the frames that come in meanwhile. The keys typed into a
// field stay the field's: the program hears only the picture's and the
// buttons' (controls.js). This part touches the fields of #points and
// #typed-notice.

import {cut, linkNumber, shown} from "./format.js";
import {t} from "./language.js";
import {frameDone, languageSet, newRun, sceneSet} from "./parts.js";
import {facts, readScene, running} from "./program.js";
import {sameScene, scene} from "./scene.js";
import {changeScene, shortcut} from "./undo.js";

var AXES = "xyz";              // data-axis, by the axis's number
var TYPED_DECIMALS = 12;       // at most, kept of a stepped number, so no rounding noise shows
var typedNotice = document.getElementById("typed-notice");
var typedFields = [];          // the fields of #points, row by row, x y z in each
var typedShown = [];           // by field: the text the page last wrote there
var typedFor = null;           // the scene that the fields were last written for
var typedFault = null;         // the last refusal: {field, text, fault}, or null

Array.prototype.forEach.call(document.getElementById("points").tBodies[0].rows, function(row) {
  for (var axis = 0; axis < 3; axis++) {
    var field = document.createElement("input");
    field.type = "text";
    field.setAttribute("data-point", row.getAttribute("data-point"));
    field.setAttribute("data-axis", AXES[axis]);
    field.autocomplete = "off";
    field.spellcheck = false;
    field.setAttribute("autocapitalize", "off");
    field.setAttribute("enterkeyhint", "done");
    row.cells[axis + 1].appendChild(field);
    typedFields.push(field);
    typedShown.push("");
  }
});

function fieldIndex(field) {
  return typedFields.indexOf(field);
}

// The person is editing the field: it has the focus and other text than
// the page wrote there.
function typedEdited(field) {
  var i = fieldIndex(field);
  return i >= 0 && document.activeElement === field && field.value !== typedShown[i];
}

// The field's coordinate as the program holds it now, as shown; "" before
// the first frame.
function typedNow(field) {
  var now = running() ? readScene() : scene;
  return now ? shown(now[field.getAttribute("data-point")][AXES.indexOf(
      field.getAttribute("data-axis"))]) : "";
}

function writeField(field, text) {
  typedShown[fieldIndex(field)] = text;
  if (field.value !== text) field.value = text;
}

// The scene in the fields, but for the one that the person is editing.
function showTyped() {
  typedFor = scene;
  typedFields.forEach(function(field) {
    if (typedEdited(field)) return;
    writeField(field, scene ? shown(scene[field.getAttribute("data-point")][
        AXES.indexOf(field.getAttribute("data-axis"))]) : "");
  });
}

// The end of a frame: the fields follow a scene that changed.
frameDone.add(function() {
  if (typedFor === null || !sameScene(scene, typedFor)) showTyped();
});

// Sets the field's point from its text; `merge` makes it one step with
// the one before (an arrow held). A text the reader refuses is kept in the
// field where the person goes on editing it, and is taken back where the
// field has lost the focus (`leaving`); the notice says why.
function setTyped(field, merge, leaving) {
  if (!running() || field.value === typedShown[fieldIndex(field)]) return;
  var text = field.value.trim();
  var point = field.getAttribute("data-point"), axis = AXES.indexOf(field.getAttribute("data-axis"));
  var now = readScene(), xyz = now[point].map(linkNumber);
  xyz[axis] = text;
  // "&" would begin another part of the scene's text: not a number either.
  var refused = text.indexOf("&") >= 0 ? {fault: facts.faults.notAPoint} :
                changeScene(point + "=" + xyz.join(","), merge);
  if (refused) {
    typedFault = {field: field, text: text, fault: refused.fault};
    if (leaving) writeField(field, typedNow(field));
  } else {
    typedFault = null;
    writeField(field, typedNow(field));
  }
  showTypedNotice();
}

// Escape: the field shows the scene again, and its refusal goes.
function takeBack(field) {
  writeField(field, typedNow(field));
  if (typedFault && typedFault.field === field) typedFault = null;
  showTypedNotice();
}

// An arrow's step of the field's number, by the keys' step (facts.step),
// in its own decimals (one at
// least): "1.25" up is "1.35", not 1.3500000000000001. Nothing where the
// field holds no plain decimal.
function stepTyped(field, sign, merge) {
  var text = field.value.trim();
  if (!/^-?[0-9]+(\.[0-9]+)?$/.test(text)) return;
  var decimals = Math.min(Math.max((text.split(".")[1] || "").length, 1), TYPED_DECIMALS);
  var value = Number((Number(text) + sign * facts.step).toFixed(decimals));
  field.value = linkNumber(Object.is(value, -0) ? 0 : value);
  setTyped(field, merge, false);
}

typedFields.forEach(function(field) {
  field.addEventListener("keydown", function(e) {
    // The field being edited keeps its own undo: the page's shortcuts
    // (undo.js) do not hear of it.
    if (shortcut(e) && typedEdited(field)) {
      e.stopPropagation();
      return;
    }
    if (e.ctrlKey || e.altKey || e.metaKey || e.isComposing) return;
    if (e.key === "Enter") {
      e.preventDefault();
      setTyped(field, false, false);
    } else if (e.key === "Escape") {
      e.preventDefault();
      takeBack(field);
    } else if (e.key === "ArrowUp" || e.key === "ArrowDown") {
      e.preventDefault();
      stepTyped(field, e.key === "ArrowUp" ? 1 : -1, e.repeat);
    }
  });
  // Leaving the field sets it; the window losing the focus does not (the
  // field keeps it, and the person's text, for their return).
  field.addEventListener("blur", function() {
    if (document.hasFocus()) setTyped(field, false, true);
  });
});

// A new run, or a scene that the page set: no refusal to tell, and every
// field shows the scene.
function resetTyped() {
  typedFault = null;
  typedFields.forEach(function(field) { writeField(field, typedNow(field)); });
  showTypedNotice();
}
newRun.add(resetTyped);
sceneSet.add(resetTyped);

// The fields' names and the notice, in the page's language.
function showTypedWords() {
  typedFields.forEach(function(field) {
    field.setAttribute("aria-label", t("coordinateOf", field.getAttribute("data-axis"),
                                       field.getAttribute("data-point")));
  });
  showTypedNotice();
}
languageSet.add(showTypedWords);

function showTypedNotice() {
  typedFields.forEach(function(field) {
    var bad = !!typedFault && typedFault.field === field && field.value.trim() === typedFault.text;
    if (bad) {
      field.setAttribute("aria-invalid", "true");
      field.setAttribute("aria-describedby", "typed-notice");
    } else {
      field.removeAttribute("aria-invalid");
      field.removeAttribute("aria-describedby");
    }
  });
  typedNotice.hidden = !typedFault;
  if (!typedFault) return;
  var f = typedFault.field;
  var text = cut(typedFault.text, 40);
  // A point's part of a scene can be refused for its numbers only: one
  // that does not read, or one beyond the limit (facts.faults).
  var reason = typedFault.fault === facts.faults.outOfReach ? t("typedBeyond", facts.reach) :
               t("typedNotNumber");
  typedNotice.textContent = t("typedRefused", text, t("coordinateOf", f.getAttribute("data-axis"),
                                                      f.getAttribute("data-point"))) +
                            " " + reason + " " + t("typedStays");
}
