// explore.js: the scene for a student who cannot see the picture. #overlay
// is a graphics document (its name: the word "sceneName"), and in a group
// of its own, laid over the picture, each thing of the scene is a
// graphics symbol with its name, in THINGS' order: the points A, B, C, Q
// and R, the segment, the triangle and their meeting. A name says what the
// thing is and where: "Q, at (2.0, 1.0, 4.0), 4.0 units above the plane,
// the segment's end". Tab reaches the first symbol after the picture; from
// a symbol, the arrow keys move to the next or the previous one (Home and
// End to the first and the last), and its outline shows it; the picture
// keeps its own keys. Each symbol is drawn where the program's view puts
// its thing (layers.js, placeOf), so a sighted helper sees what is
// focused. At the top of the picture's description (#picture-about),
// #picture-summary says in one sentence what meets what and where the
// segment lies against the plane. The names and the summary are written
// again only when the points, the language or the answer's hiding change
// (practice hides the meeting while the student guesses: the summary and
// the meeting's name say so, and the segment's name leaves the crossing's
// place out). The symbols are this part's own group of #overlay
// (layers.js, layerGroup), which no other part clears; what overlay.js
// draws there is hidden from screen readers (its words are the working's
// and #spoken's). It touches #overlay's name, its group in #overlay, and
// #picture-summary.

import {app} from "./controls.js";
import {pointText, shown} from "./format.js";
import {t} from "./language.js";
import {layerGroup, pictureBox, placeOf, svg} from "./layers.js";
import {frameDone, languageSet, newRun} from "./parts.js";
import {canvas, projectAnywhere} from "./program.js";
import {scene, sceneText} from "./scene.js";
import {distanceOf, traceNow} from "./trace.js";
import {working} from "./why.js";

var THINGS = ["A", "B", "C", "Q", "R", "segment", "triangle", "meeting"];
var DOT = 9;  // CSS pixels: the radius of a point's outline
var FOLLOWS = 4;  // compareDocumentPosition: the other node follows (DOCUMENT_POSITION_FOLLOWING)
var summary = document.getElementById("picture-summary");
var group = layerGroup("things");
var symbols = {};  // by thing: its <path>
THINGS.forEach(function(thing, i) {
  symbols[thing] = svg("path", {"class": "thing", role: "graphics-symbol", "data-thing": thing,
                                tabindex: i === 0 ? "0" : "-1", d: ""}, group);
});
var namedFor = null;  // what the names were written for, as one string, or null
var drawnFor = null;  // what the outlines were drawn for, as one string, or null

// The listeners are the document's: an SVG element that listens for focus
// or keys becomes a stop of Tab itself in Chromium.
function thingOf(target) {
  return target && target.parentNode === group ? target.getAttribute("data-thing") : null;
}
// The arrow keys from one symbol to the next or the previous, in THINGS'
// order, and no further.
document.addEventListener("keydown", function(e) {
  var at = THINGS.indexOf(thingOf(e.target));
  if (at < 0 || e.ctrlKey || e.altKey || e.metaKey) return;
  var to = {ArrowRight: at + 1, ArrowDown: at + 1, ArrowLeft: at - 1, ArrowUp: at - 1,
            Home: 0, End: THINGS.length - 1}[e.key];
  if (to === undefined) return;
  e.preventDefault();
  e.stopPropagation();
  symbols[THINGS[Math.max(0, Math.min(THINGS.length - 1, to))]].focus({preventScroll: true});
});

// The picture takes every key but those with Ctrl, Alt or Meta for the
// program, Tab too: here Tab goes on from it to the first symbol, and
// Shift+Tab back to what comes before it, as from any other element.
document.addEventListener("keydown", function(e) {
  if (e.target !== canvas || e.key !== "Tab" || e.ctrlKey || e.altKey || e.metaKey) return;
  e.preventDefault();
  e.stopPropagation();
  if (!e.shiftKey) {
    symbols[THINGS[0]].focus({preventScroll: true});
    return;
  }
  var before = Array.prototype.filter.call(
      document.querySelectorAll("a[href], button, input, select, textarea, [tabindex]"),
      function(el) {
        return el.tabIndex >= 0 && !el.disabled && el.getClientRects().length > 0 &&
               (el.compareDocumentPosition(canvas) & FOLLOWS) !== 0;
      });
  if (before.length) before[before.length - 1].focus();
}, true);

// --- The names -----------------------------------------------------------------------

function hidden() { return app.classList.contains("answer-hidden"); }

// Where a point lies against the plane: "4.0 units above the plane".
function sideWords(i) {
  var d = distanceOf(working.sides[i], working);
  var sign = working.signs[i];
  return sign > 0 ? t("thingAbove", shown(d)) : sign < 0 ? t("thingBelow", shown(-d))
                                                        : t("thingInPlane");
}

function segmentWords(trace) {
  var words = [t("thingSegment", pointText(scene.Q), pointText(scene.R))];
  if (!working.plane) return words;
  if (trace.crossing) {
    words.push(t("thingCrosses", pointText(working.crossing)));
    if (!hidden()) words.push(t("place." + trace.crossing.place));
  } else if (working.signs[0] === 0 && working.signs[1] === 0) {
    words.push(t("thingLiesIn"));
  } else {
    words.push(t(working.t === null ? "thingParallel" : "thingShort"));
  }
  return words;
}

function meetingWords() {
  if (hidden()) return t("thingMeetingHidden");
  var ends = working.ends.map(function(p) { return pointText(p); });
  return t(["thingMeetingNone", "thingMeetingPoint", "thingMeetingPiece"][working.kind],
           ends[0], ends[1]);
}

// Each thing's name, by thing.
function names() {
  var trace = traceNow(), all = {};
  ["A", "B", "C"].forEach(function(name) {
    all[name] = [name, t("thingAt", pointText(scene[name])), t("thingVertex")].join(", ");
  });
  ["Q", "R"].forEach(function(name, i) {
    var words = [name, t("thingAt", pointText(scene[name]))];
    if (working.plane) words.push(sideWords(i));
    words.push(t("thingEnd"));
    all[name] = words.join(", ");
  });
  all.segment = segmentWords(trace).join(", ");
  all.triangle = t(working.plane ? "thingTriangle" : "thingNoPlane",
                   ["A", "B", "C"].map(function(n) { return pointText(scene[n]); }).join(", "));
  all.meeting = meetingWords();
  return all;
}

// The one sentence at the top of the picture's description: what meets
// what, and where the segment lies against the plane.
function summaryWords() {
  var ends = working.ends.map(function(p) { return pointText(p); });
  var meets = hidden() ? t("summaryHidden")
                       : t(["summaryNone", "summaryPoint", "summaryPiece"][working.kind],
                           ends[0], ends[1]);
  if (!working.plane) return t("summary", meets, t("summaryNoPlane"));
  var s = working.signs;
  var place = function(sign) {
    return t(sign > 0 ? "placeAbove" : sign < 0 ? "placeBelow" : "placeIn");
  };
  var lies = s[0] === s[1] ? t(s[0] > 0 ? "summaryAbove" : s[0] < 0 ? "summaryBelow"
                                                                   : "summaryInPlane")
                           : t("summaryEnds", place(s[0]), place(s[1]));
  return t("summary", meets, lies);
}

function writeNames() {
  if (!scene || !working) {
    namedFor = null;
    summary.textContent = "";
    return;
  }
  var now = sceneText(scene).replace(/&x=.*$/, "") + "|" + t("lang") + "|" + hidden();
  if (now === namedFor) return;
  namedFor = now;
  var all = names();
  THINGS.forEach(function(thing) { symbols[thing].setAttribute("aria-label", all[thing]); });
  summary.textContent = summaryWords();
}

// --- The outlines --------------------------------------------------------------------

// A place in the layer for the scene point p: where the picture shows it,
// else towards it at the picture's edge.
function placeNear(p) {
  var at = placeOf(p);
  if (at) return at;
  var towards = projectAnywhere(p) || [0.5, 0.5];
  return [Math.max(0, Math.min(1, towards[0])) * pictureBox[2],
          Math.max(0, Math.min(1, towards[1])) * pictureBox[3]];
}

function ring(c) {
  return "M" + (c[0] - DOT) + " " + c[1] + "a" + DOT + " " + DOT + " 0 1 0 " + 2 * DOT +
         " 0a" + DOT + " " + DOT + " 0 1 0 " + -2 * DOT + " 0";
}

function through(places, closed) {
  return places.map(function(c, i) { return (i ? "L" : "M") + c[0] + " " + c[1]; }).join("") +
         (closed ? "Z" : "");
}

function drawOutlines() {
  if (!scene || !working || !(pictureBox[2] > 0)) return;
  var now = sceneText(scene) + "|" + pictureBox.join(",") + "|" + working.kind + "|" + hidden();
  if (now === drawnFor) return;
  drawnFor = now;
  var at = {};
  ["A", "B", "C", "Q", "R"].forEach(function(name) {
    at[name] = placeNear(scene[name]);
    symbols[name].setAttribute("d", ring(at[name]));
  });
  symbols.segment.setAttribute("d", through([at.Q, at.R]));
  symbols.triangle.setAttribute("d", through([at.A, at.B, at.C], true));
  // While practice hides the answer, the meeting's outline would show it.
  var ends = working.ends.map(placeNear);
  symbols.meeting.setAttribute("d", working.kind === 0 || hidden() ? ""
                                    : working.kind === 1 ? ring(ends[0]) : through(ends));
}

function showThings() {
  writeNames();
  drawOutlines();
}
frameDone.add(showThings);
languageSet.add(writeNames);
// Practice hiding the answer, or showing it again, changes the names and
// the meeting's outline.
new MutationObserver(showThings).observe(app, {attributes: true, attributeFilter: ["class"]});

// A new run: nothing named until its first frame.
newRun.add(function() {
  namedFor = null;
  drawnFor = null;
  THINGS.forEach(function(thing) { symbols[thing].setAttribute("d", ""); });
  summary.textContent = "";
});
