// why.js: the working shown. #why tells, in the page's language, how the
// answer follows from the numbers, as a textbook would: the plane of ABC
// with its normal and its equation; on which side of it Q and R lie; where
// the line QR crosses it, if it does, and where that point lies against
// the triangle; in the plane, what the segment and the triangle share; and
// the conclusion. window.Kolvanta.why gives the same numbers (Kolvanta.why,
// below). All of it is the program's (kolvanta_working): its numbers are
// formed exactly from the coordinates as meant and only then rounded, and
// the words "above", "below" and "in the plane", the crossing's place and
// the answer come from the signs that the program's own predicates give,
// so the working never contradicts the answer. The working is read again
// whenever the points change (readWorking, at the end of each frame), and
// #why written only then or in another language. This part touches
// #why-steps only.

import {KINDS, pointText, shown} from "./format.js";
import {t} from "./language.js";
import {frameDone, languageSet, newRun} from "./parts.js";
import {facts, workingNow} from "./program.js";
import {scene} from "./scene.js";

var whySteps = document.getElementById("why-steps");
// The working for the points as they stand (kolvanta_working: its answer,
// the plane, the sides, the crossing), or null before a frame.
export var working = null;
var workedPoints = null;  // the 15 coordinates the working was read for, A to R
// The edges in the order of working.edges, and the vertex that each two
// of them share (by the sum of their indices, 1, 2 or 3).
var WHY_EDGES = ["AB", "BC", "CA"];
var WHY_VERTEX = {1: "B", 2: "A", 3: "C"};

// A new run: no working until its first frame.
function resetWhy() {
  working = null;
  workedPoints = null;
  showWhy();
}
newRun.add(resetWhy);

// The scene's coordinates, A to R, in one list.
function pointsOf(s) {
  var all = [];
  facts.points.split("").forEach(function(name) { all.push.apply(all, s[name]); });
  return all;
}

// The end of a frame: the working read again where the points changed.
function readWorking() {
  if (!scene) return;
  var now = pointsOf(scene);
  if (workedPoints && now.every(function(v, i) { return Object.is(v, workedPoints[i]); }))
    return;
  workedPoints = now;
  working = workingNow();
  showWhy();
}
frameDone.add(readWorking);

// A number of the working as the page shows coordinates (format.js, shown),
// except that one that is not zero never shows as zero.
function figure(v) {
  var text = shown(v);
  return v !== 0 && text === "0.0" ? v.toExponential(1) : text;
}

function vector(v) {
  return pointText(v, figure);
}

// The plane's equation, n · X = d, written out: "2.0 x − 3.0 z = 4.0".
function equation(n, d) {
  var terms = [];
  ["x", "y", "z"].forEach(function(axis, i) {
    if (n[i] === 0) return;
    var term = figure(Math.abs(n[i])) + " " + axis;
    if (terms.length === 0) terms.push(n[i] < 0 ? "−" + term : term);
    else terms.push((n[i] < 0 ? "− " : "+ ") + term);
  });
  return terms.join(" ") + " = " + figure(d);
}

// Where the crossing lies against the triangle, from the sides of the
// edges' lines on which the line QR passes (working.edges): inside where
// no two differ, on an edge where one of them is 0, at a vertex where two
// are.
function whereCrossing(edges) {
  var plus = edges.indexOf(1) >= 0, minus = edges.indexOf(-1) >= 0;
  if (plus && minus) return t("whereOutside");
  var zeros = [0, 1, 2].filter(function(i) { return edges[i] === 0; });
  if (zeros.length === 0) return t("whereInside");
  if (zeros.length === 1) return t("whereEdge", WHY_EDGES[zeros[0]]);
  return t("whereVertex", WHY_VERTEX[zeros[0] + zeros[1]]);
}

// The working's steps, in words of the page's language.
function whyWords(w) {
  var steps = [], ends = w.ends.map(vector);
  if (!w.plane) {
    steps.push(t("whyNoPlane"));
  } else {
    steps.push(t("whyPlane", vector(w.normal), equation(w.normal, w.offset)));
    ["Q", "R"].forEach(function(name, i) {
      var sign = w.signs[i];
      steps.push(t(sign > 0 ? "whyAbove" : sign < 0 ? "whyBelow" : "whyIn", name,
                   figure(w.sides[i])));
    });
    if (w.t === null && w.signs[0] === 0) {
      steps.push(t("whyInPlane"));
      steps.push(t(w.kind === 0 ? "whyShareNone" : w.kind === 1 ? "whySharePoint" :
                   "whySharePiece", ends[0], ends[1]));
    } else if (w.t === null) {
      steps.push(t("whyParallel"));
    } else {
      var crossing = vector(w.crossing);
      steps.push(w.signs[0] === w.signs[1] ? t("whyTooShort", figure(w.t), crossing) :
                 t("whyCross", figure(w.t), crossing));
      steps.push(whereCrossing(w.edges));
    }
  }
  steps.push(t(w.kind === 0 ? "whyNone" : w.kind === 1 ? "whyPoint" : "whyPiece",
               ends[0], ends[1]));
  return steps;
}

// #why for the working as it stands, in the page's language.
function showWhy() {
  whySteps.textContent = "";
  if (!working) return;
  whyWords(working).forEach(function(step) {
    var item = document.createElement("li");
    item.textContent = step;
    whySteps.appendChild(item);
  });
}
languageSet.add(showWhy);

// window.Kolvanta.why: a copy of the working's numbers, or null before
// the first frame.
export function whyCopy() {
  if (!working) return null;
  return {normal: working.normal.slice(), offset: working.offset,
          sides: working.sides.slice(), t: working.t, kind: KINDS[working.kind]};
}
