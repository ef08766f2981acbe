// cases.js: the classic cases, one click each. #cases holds a button for
// each prepared scene (data-case, its name in words.js as "case." and the
// case's name); a click sets the whole scene at once, points, turns and the
// selected point (undo.js, changeScene: one step, undone as any other), and
// the next frame answers for it; the scene link follows as it follows every
// change (scene.js).
//
// Every case keeps the starting triangle, the program's default, in the
// plane z = 0, so that only
// the segment changes from one to the next, and is seen turned, its top
// away and its front to the right, so that the segment's parts in front of
// the plane, in it and behind it show as such (a white line shows over the
// triangle's darker side, not over its white corner C). The coordinates
// are halves and wholes, which a double holds exactly: the answer is the
// exact one of the scene as written (on a vertex, an edge, in the plane),
// with no rounding in between. This part touches the buttons of #cases.

import {linkNumber} from "./format.js";
import {facts, running} from "./program.js";
import {changeScene} from "./undo.js";

var CASE_VIEW = "&x=330&y=50";  // the turns, degrees: top away, front to the right

// A scene on the starting triangle (the program's default, facts.start):
// `segment`, the text of Q, R and the selected point, seen from `view`
// (the cases' view where none is given).
export function onTriangle(segment, view) {
  return "ABC".split("").map(function(name) {
    return name + "=" + facts.start[name].map(linkNumber).join(",");
  }).join("&") + "&" + segment + (view || CASE_VIEW);
}

// Each case's segment and selected point, by data-case.
var CASES = {
  pierce: "Q=2,1,4&R=-2,-3,-4&p=Q",         // through (0, -1, 0), inside
  vertex: "Q=-2,4,4&R=2,6,-4&p=Q",          // through the vertex A
  edge: "Q=-1,-0.5,2&R=-4,0.5,-2&p=Q",      // through (-2.5, 0, 0), on the edge AB
  ends: "Q=3,1,4&R=1,-2,0&p=R",             // R on the triangle, inside
  parallel: "Q=-6,1,3&R=6,1,3&p=Q",         // 3 in front of the plane, across it
  across: "Q=-6,-2,0&R=6,-2,0&p=Q",         // in the plane: the piece from x = -3.5 to 3.5
  along: "Q=-1,7,0&R=3,-1,0&p=R",           // on the line of AC: the piece from A to R
  beside: "Q=2,4,0&R=5,-2,0&p=Q",           // in the plane, beside AC and along it
  short: "Q=2,1,4&R=1,0,2&p=R",             // its line meets (0, -1, 0); it stops at z = 2
};

document.querySelectorAll("#cases [data-case]").forEach(function(button) {
  button.addEventListener("click", function() {
    var segment = CASES[button.getAttribute("data-case")];
    if (!segment || !running()) return;
    changeScene(onTriangle(segment), false);
  });
});
