// random.js: the scenes made up at random. "New scene" sets a scene made
// up at random, at 0.5 steps, for one of the three kinds drawn in turn from
// a shuffled bag, so every kind comes up in every three scenes; it is one
// step, as a case is (undo.js, changeScene). Points that a task locks stay
// where they are (the program keeps them). This part touches #new-scene.

import {onTriangle} from "./cases.js";
import {KINDS} from "./format.js";
import {facts, running} from "./program.js";
import {changeScene} from "./undo.js";

var kindBag = [];        // the kinds "New scene" has still to give in this round

// A number from lo to hi on the grid of halves.
function half(lo, hi) {
  return lo + 0.5 * Math.floor(Math.random() * ((hi - lo) * 2 + 1));
}

// How far (x, y) lies within the starting triangle (facts.start, in the
// plane z = 0): the least of its distances from the lines of the three
// edges, each counted inwards, so negative outside.
function within(x, y) {
  var corners = ["A", "B", "C"].map(function(name) { return facts.start[name]; });
  var turn = (corners[1][0] - corners[0][0]) * (corners[2][1] - corners[0][1]) -
             (corners[1][1] - corners[0][1]) * (corners[2][0] - corners[0][0]);
  return Math.min.apply(null, corners.map(function(from, i) {
    var to = corners[(i + 1) % 3], dx = to[0] - from[0], dy = to[1] - from[1];
    return Math.sign(turn) * (dx * (y - from[1]) - dy * (x - from[0])) / Math.hypot(dx, dy);
  }));
}

// Within the starting triangle, leaving `margin` to its sides; outside it
// by as much for a negative one.
function inTriangle(x, y, margin) {
  var room = within(x, y);
  return margin >= 0 ? room > margin : room < margin;
}

// A point of the plane z = 0 on the grid, inside the triangle or out.
function placeIn(inside) {
  for (;;) {
    var x = half(-7, 7), y = half(-7, 7);
    if (inTriangle(x, y, inside ? 0 : -0.5)) return [x, y, 0];
  }
}

function nonZero(lo, hi) {
  for (;;) {
    var v = half(lo, hi);
    if (v !== 0) return v;
  }
}

// A segment of the kind asked, as the scene's text for Q and R: through
// a point P of the plane, Q = P + d and R = P − d.
function madeUp(kindName) {
  var p, d;
  if (kindName === "none" && Math.random() < 0.5) {
    // Both ends on one side of the plane.
    var side = Math.random() < 0.5 ? 1 : -1;
    p = [half(-6, 6), half(-6, 6), side * half(0.5, 4)];
    d = [half(-3, 3), half(-3, 3), side * half(0.5, 4) - p[2]];
    return "Q=" + [p[0], p[1], p[2]].join(",") + "&R=" + [p[0] + d[0], p[1] + d[1], p[2] + d[2]].join(",");
  }
  p = placeIn(kindName !== "none");
  d = [nonZero(-3, 3), half(-3, 3), kindName === "piece" ? 0 : nonZero(-4, 4)];
  return "Q=" + p.map(function(v, i) { return v + d[i]; }).join(",") +
         "&R=" + p.map(function(v, i) { return v - d[i]; }).join(",");
}

function newScene() {
  if (!running()) return;
  if (!kindBag.length) {
    kindBag = KINDS.slice();
    for (var i = kindBag.length - 1; i > 0; i--) {
      var j = Math.floor(Math.random() * (i + 1)), swap = kindBag[i];
      kindBag[i] = kindBag[j];
      kindBag[j] = swap;
    }
  }
  changeScene(onTriangle(madeUp(kindBag.pop()) + "&p=Q"), false);
}

document.getElementById("new-scene").addEventListener("click", newScene);
