// why.js: the working shown. #why tells, in the page's language, how the
// answer follows from the numbers, as a textbook would: the plane of ABC
// with its normal and its equation; on which side of it Q and R lie; where
// the line QR crosses it, if it does, and where that point lies against
// the triangle; in the plane, what the segment and the triangle share; how
// far Q and R lie from the plane (d(Q) = |n · Q − n · A| / |n|, exact where
// |n|² is a square, else a fraction of a square root and three decimals),
// the feet of the perpendiculars, the angle of the line QR with the plane
// and the projection of QR onto it; the conclusion; and after a view
// (views.js), how near the picture is to it. window.Kolvanta.why gives the
// same numbers (Kolvanta.why, below). All of it is the program's
// (kolvanta_working): its numbers are formed exactly from the coordinates
// as meant and only then rounded, and the words "above", "below" and "in
// the plane", the crossing's place and the answer come from the signs that
// the program's own predicates give, so the working never contradicts the
// answer. The working is read again whenever the points change
// (readWorking, at the end of a frame that changed something), and #why
// written only then, after a view, or in another language. This part
// touches #why-steps only.

import {KINDS, pointText, shown} from "./format.js";
import {t} from "./language.js";
import {frameDone, languageSet, newRun} from "./parts.js";
import {facts, viewTilt, workingNow} from "./program.js";
import {scene} from "./scene.js";

var whySteps = document.getElementById("why-steps");
// The working for the points as they stand (kolvanta_working: its answer,
// the plane, the sides, the crossing), or null before a frame.
export var working = null;
var workedPoints = null;  // the 15 coordinates the working was read for, A to R
// The view that the page last turned the picture to (views.js, viewSet):
// {view: "edge" or "face", turn: [about X, about Y]}, or null; and the view
// that #why tells of, while the picture keeps that turn, with its tilt.
var viewLast = null;
var viewShown = null;  // {view, tilt} or null
var VIEW_WORDS = {edge: "whyViewEdge", face: "whyViewFace"};  // how near, by view
// The edges in the order of working.edges, and the vertex that each two
// of them share (by the sum of their indices, 1, 2 or 3).
var WHY_EDGES = ["AB", "BC", "CA"];
var WHY_VERTEX = {1: "B", 2: "A", 3: "C"};

// A new run: no working until its first frame.
function resetWhy() {
  working = null;
  workedPoints = null;
  viewLast = null;
  viewShown = null;
  showWhy();
}
newRun.add(resetWhy);

// The scene's coordinates, A to R, in one list.
function pointsOf(s) {
  var all = [];
  facts.points.split("").forEach(function(name) { all.push.apply(all, s[name]); });
  return all;
}

// The view that #why tells of, for the scene as it stands: the last view
// set, while the picture keeps its turn.
function viewNow() {
  if (!viewLast || !scene || scene.turn[0] !== viewLast.turn[0] ||
      scene.turn[1] !== viewLast.turn[1])
    return null;
  var tilt = viewTilt(viewLast.view);
  return tilt === null ? null : {view: viewLast.view, tilt: tilt};
}

// The end of a frame that changed something: the working read again where
// the points changed, #why written again where they or the view did.
function readWorking() {
  if (!scene) return;
  var now = pointsOf(scene), view = viewNow();
  var samePoints = workedPoints &&
                   now.every(function(v, i) { return Object.is(v, workedPoints[i]); });
  var sameView = view === viewShown || (view && viewShown && view.view === viewShown.view &&
                                        view.tilt === viewShown.tilt);
  if (samePoints && sameView) return;
  viewShown = view;
  if (!samePoints) {
    workedPoints = now;
    working = workingNow();
  }
  showWhy();
}

// The page has turned the picture to the view `view` ("edge" or "face"),
// at `turn`: #why tells how near it is, while the picture keeps that turn.
export function viewSet(view, turn) {
  viewLast = {view: view, turn: turn.slice()};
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

// A number of a textbook's formula: a whole number without decimals
// ("400", "√10000"), another as figure writes it.
function plain(v) {
  return Number.isInteger(v) && Math.abs(v) < 1e15 ? String(v) : figure(v);
}

// The distance of the end i (0 Q, 1 R) from the plane, as a textbook
// writes it: the formula, the numbers put in, the value. Exact ("= 4")
// where |n|² is a square and the value shows as it is; else the fraction
// of a square root, and its value to three decimals ("≈ 2.121").
function distanceFormula(w, i) {
  var name = ["Q", "R"][i], d = w.distances[i];
  var exact = w.exact && Number(plain(d)) === d;
  var value = exact ? "= " + plain(d) :
              (w.exact ? "≈ " + plain(d) : "≈ " + d.toFixed(3));
  return "d(" + name + ") = |n · " + name + " − n · A| / |n| = |" + plain(w.sides[i]) +
         "| / √" + plain(w.normSquared) + " " + value;
}

// The angle of the line QR with the plane: its sentence.
function angleStep(w) {
  if (w.angle === null) return t("whyAngleNone");
  var formula = "sin φ = |n · (R − Q)| / (|n| |R − Q|)";
  if (w.angle === 0) return t("whyAngleParallel", formula + " = 0");
  if (w.angle === 90) return t("whyAnglePerpendicular");
  return t("whyAngle", formula + " ≈ " + w.sine.toFixed(4), w.angle.toFixed(1));
}

// The steps of the working that follow the sides: the distances, the
// feet, the angle, the projection.
function spaceSteps(w) {
  var steps = [];
  steps.push(t("whyDistance", "Q", distanceFormula(w, 0)));
  steps.push(t("whyDistance", "R", distanceFormula(w, 1)));
  var feet = w.feet.map(vector);
  steps.push(t("whyFeet", feet[0], feet[1]));
  steps.push(angleStep(w));
  var shadow = w.shadow.map(vector);
  if (w.angle === 90) steps.push(t("whyShadowPoint", shadow[0]));
  else if (w.angle !== null) steps.push(t("whyShadow", shadow[0], shadow[1]));
  return steps;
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
// Where the line QR crosses the plane against the triangle, from the sides
// of the edges' lines AB, BC and CA on which it passes (the working's
// edges, which never disagree inside the closed triangle): {place:
// "outside" where two differ, else "inside" where none is 0, "edge" where
// one is, "vertex" where two are; at: that edge ("AB", "BC", "CA") or
// vertex ("A", "B", "C"), else ""}, or null where it does not cross it.
export function crossingOf(edges) {
  if (!edges) return null;
  if (edges.indexOf(1) >= 0 && edges.indexOf(-1) >= 0) return {place: "outside", at: ""};
  var zeros = [0, 1, 2].filter(function(i) { return edges[i] === 0; });
  if (zeros.length === 0) return {place: "inside", at: ""};
  if (zeros.length === 1) return {place: "edge", at: WHY_EDGES[zeros[0]]};
  return {place: "vertex", at: WHY_VERTEX[zeros[0] + zeros[1]]};
}

var WHERE_WORDS = {outside: "whereOutside", inside: "whereInside", edge: "whereEdge",
                   vertex: "whereVertex"};
function whereCrossing(edges) {
  var crossing = crossingOf(edges);
  return t(WHERE_WORDS[crossing.place], crossing.at);
}

// The working's steps, in words of the page's language.
function whyWords(w) {
  var steps = [], ends = w.ends.map(vector);
  if (!w.plane) {
    steps.push(t("whyNoPlane"));
    steps.push(t("whyNoDistance"));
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
    steps.push.apply(steps, spaceSteps(w));
  }
  steps.push(t(w.kind === 0 ? "whyNone" : w.kind === 1 ? "whyPoint" : "whyPiece",
               ends[0], ends[1]));
  if (viewShown)
    steps.push(t(VIEW_WORDS[viewShown.view], viewShown.tilt.toFixed(1)));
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
// distances: [dQ, dR], unsigned, scene units, or null where the triangle
// spans no plane; feet and shadow: [[x, y, z], [x, y, z]] (the shadow's
// ends the same point twice where QR is perpendicular to the plane), or
// null with distances; angle: degrees, 0 to 90, or null where Q = R or
// there is no plane.
export function whyCopy() {
  if (!working) return null;
  function points(list) { return list ? list.map(function(p) { return p.slice(); }) : null; }
  return {normal: working.normal.slice(), offset: working.offset,
          sides: working.sides.slice(), t: working.t, kind: KINDS[working.kind],
          distances: working.distances ? working.distances.slice() : null,
          feet: points(working.feet), angle: working.angle, shadow: points(working.shadow)};
}
