// meeting.js: the meeting marked over the picture. While #show-meeting is
// on (layers.js: off at the start, on where the link says m=1), #meeting, an SVG
// layer over the canvas, marks where the segment meets the triangle: a
// point with one mark, a piece with its two ends and the piece between
// them, drawn thick; each end with a label of its coordinates as #points
// shows coordinates (format.js, pointText). Each end's mark (class
// meeting-point) is centred where the program's own view puts that point
// in the turned picture (kolvanta_project), so the marks follow every
// change of the points, of the turns and of the picture's size. They are
// black and white, so that one of the two stands out against any colour
// the triangle takes. The canvas is never touched: its pixels are the
// program's alone. The layer is written only when what it shows changes.
// Its switch, #show-meeting, is layers.js's. This part touches #meeting.

import {pointText} from "./format.js";
import {onSwitch, pictureBox, placeOf, svg, switchedOn} from "./layers.js";
import {frameDone, newRun} from "./parts.js";
import {scene} from "./scene.js";
import {working} from "./why.js";

var MARK_RADIUS = 8;   // CSS pixels: a mark's ring
var LABEL_GAP = 14;    // CSS pixels from a mark's centre to its label
var meetingLayer = document.getElementById("meeting");
// What the marks show now: the working, the turn and the box they were
// drawn for (compared by identity and value), or null for no marks.
var marked = null;

// A new run: no marks until its first frame.
function resetMeeting() {
  marked = null;
  meetingLayer.textContent = "";
}
newRun.add(resetMeeting);

// The label of the end at `at`, put beside it across the segment as the
// picture shows it (`side`, a unit vector at right angles to the segment,
// the upper of the two), so that it covers neither the segment nor the
// piece, and kept within the picture: white on a black ground, which
// stands out against anything. A piece's two labels lean away from each
// other (`other`, the other end's place, or null for a point).
function label(text, at, side, other) {
  var x = at[0] + LABEL_GAP * side[0], y = at[1] + LABEL_GAP * side[1];
  var anchor = side[0] < -0.3 ? "end" : side[0] > 0.3 ? "start" : "middle";
  if (anchor === "middle" && other) anchor = at[0] < other[0] ? "end" : "start";
  if (x > pictureBox[2] * 0.7) anchor = "end";
  if (x < pictureBox[2] * 0.3) anchor = "start";
  if (side[1] > -0.3) y += 5;  // beside rather than above: the text's middle there
  y = Math.min(Math.max(y, 16), pictureBox[3] - 6);
  var back = svg("rect", {"class": "meeting-label-back", rx: 3}, meetingLayer);
  var words = svg("text", {"class": "meeting-label", x: x, y: y, "text-anchor": anchor},
                  meetingLayer);
  words.textContent = text;
  var extent = words.getBBox();
  back.setAttribute("x", extent.x - 3);
  back.setAttribute("y", extent.y - 2);
  back.setAttribute("width", extent.width + 6);
  back.setAttribute("height", extent.height + 4);
}

// The end of a frame: the marks for the scene as it stands, where they
// changed.
function showMeeting() {
  var now = switchedOn("meeting") && working && working.kind > 0 && scene ?
            {working: working, turn: scene.turn, box: pictureBox} : null;
  if (now === marked || (now && marked && now.working === marked.working &&
      now.box === marked.box && now.turn[0] === marked.turn[0] &&
      now.turn[1] === marked.turn[1]))
    return;
  marked = now;
  meetingLayer.textContent = "";
  if (!now) return;
  var ends = working.ends, places = ends.map(placeOf);
  if (places.length === 2 && places[0] && places[1]) {
    var piece = svg("g", {"class": "meeting-piece"}, meetingLayer);
    ["under", "over"].forEach(function(layer) {
      svg("line", {"class": layer, x1: places[0][0], y1: places[0][1],
                   x2: places[1][0], y2: places[1][1]}, piece);
    });
  }
  // Across the segment Q R as drawn, upwards; up and to the right where
  // the segment is seen end on.
  var q = placeOf(scene.Q), r = placeOf(scene.R), side = [Math.SQRT1_2, -Math.SQRT1_2];
  var along = q && r ? Math.hypot(r[0] - q[0], r[1] - q[1]) : 0;
  if (along > 1) {
    side = [(q[1] - r[1]) / along, (r[0] - q[0]) / along];
    if (side[1] > 0) side = [-side[0], -side[1]];
  }
  places.forEach(function(at, i) {
    if (!at) return;
    var mark = svg("g", {"class": "meeting-point",
                         transform: "translate(" + at[0] + " " + at[1] + ")"}, meetingLayer);
    svg("circle", {"class": "under", r: MARK_RADIUS}, mark);
    svg("circle", {"class": "over", r: MARK_RADIUS}, mark);
    svg("circle", {"class": "dot", r: 2}, mark);
    label(pointText(ends[i]), at, side, places[1 - i]);
  });
}
frameDone.add(showMeeting);

// #show-meeting turned: the marks follow at once.
onSwitch(function(name) { if (name === "meeting") showMeeting(); });
