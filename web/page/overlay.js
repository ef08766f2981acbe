// overlay.js: what the picture alone cannot show of space, drawn over it as
// a textbook draws it. #overlay, an SVG layer over the canvas under the
// meeting's marks, holds, each with its switch beside "Mark the meeting":
// - the points' names (#show-names, on unless the link says n=0): A, B and
//   C beyond their corners of the triangle as drawn, Q and R beyond the
//   segment's ends, none covering its point or another name;
// - the segment's hidden pieces (#show-hidden, on unless h=0): where the
//   segment passes behind the triangle as seen, that piece dashed over it.
//   The pieces are split where the segment's picture crosses the
//   triangle's drawn edges and where the segment pierces the triangle,
//   and which lies behind is decided by the depth along the eye's ray;
// - the axes (#show-axes, off unless a=1): x, y and z through the origin,
//   across the picture, with ticks at whole units, numbered where there is
//   room, an arrowhead and the axis's letter at the positive end;
// - the working drawn (#show-working, off unless w=1), from the program's
//   own working (why.js), so that it never contradicts the answer: the
//   line QR's crossing with the plane, dotted on from the nearer end where
//   the segment falls short of it, and the perpendiculars from Q and R to
//   the plane with their feet;
// - a pointer at the picture's edge, with its name, for each point that the
//   picture does not show.
// The shadow's and the normal's pieces that the triangle hides from the
// eye are dashed as the segment's are. Every place is the program's own
// view (layers.js's placeOf; program.js: depth, projectAnywhere), so the
// overlay follows each move, turn and change of size; the canvas is never
// touched. The switches, their link parts and defaults are layers.js's
// table. The layer is rewritten only when what it shows changes, into this
// part's own group of #overlay (layers.js, layerGroup), which another part
// may share with a group of its own. It is hidden from screen readers: the
// working and #spoken say all of it. This part touches its group of
// #overlay only.

import {layerGroup, onSwitch, pictureBox, placeOf, svg, switchedOn} from "./layers.js";
import {frameDone, newRun} from "./parts.js";
import {depth, facts, projectAnywhere} from "./program.js";
import {scene, sceneText} from "./scene.js";
import {working} from "./why.js";

var OWN_WIDTH = 800;    // CSS pixels: the picture's width for which the sizes below are set
var NAME_GAP = 5;       // CSS pixels at OWN_WIDTH between a point and its name's box
var NAME_SIZE = 16;     // CSS pixels at OWN_WIDTH: the names' letters
var NUMBER_SIZE = 0.7;  // the ticks' numbers' letters, as a fraction of NAME_SIZE
var TICK = 4;           // CSS pixels at OWN_WIDTH: half a tick's length
var NUMBER_OUT = 3.2;   // half ticks (TICK): from an axis to the middle of a tick's number
var ARROW = 10;         // CSS pixels at OWN_WIDTH: an arrowhead's length
var ARROW_HALF = 0.4;   // arrowheads' lengths (ARROW): half an arrowhead's width
var LETTER_OUT = 1.3;   // arrowheads' lengths (ARROW): from an arrowhead's base to its letter
var LABEL_ROOM = 34;    // CSS pixels at OWN_WIDTH: the least room between two tick numbers
var AXIS_REACH = 19;    // scene units: how far each axis runs either way from the origin
var EDGE_INSET = 14;    // CSS pixels at OWN_WIDTH: an off-picture pointer's tip from the edge
var POINTER = 12;       // CSS pixels at OWN_WIDTH: an off-picture pointer's length
var POINTER_HALF = 0.5; // pointers' lengths (POINTER): half a pointer's width
var POINTER_NAME = 1.9; // pointers' lengths (POINTER): from a pointer's tip to its name
var MARK = 5;           // CSS pixels at OWN_WIDTH: half a crossing's or a foot's mark
var SHADOW_DOT = 3;     // CSS pixels at OWN_WIDTH: the radius of a shadow that is one point
var NORMAL_REACH = 1;   // sides of a square of the triangle's area: the normal arrow's length
var NEAR_ZERO = 1e-9;   // below this a length (CSS pixels), an area (square CSS pixels) or a
                        // fraction along a segment or of a triangle counts as none
var PARALLEL = 1e-12;   // square CSS pixels: below this two drawn lines count as parallel
var SHORTEST = 0.5;     // CSS pixels: a drawn line shorter than this has no hidden pieces
var SAME_DEPTH = 1e-5;  // relative difference of two depths that counts as none (the turn
                        // is worked in single precision)
var overlayGroup = layerGroup("drawn");  // this part's own group in #overlay
// Its words are the working's and #spoken's: screen readers read the scene's
// symbols instead (explore.js).
overlayGroup.setAttribute("aria-hidden", "true");
var drawnFor = null;  // what the layer shows now, as one string, or null for nothing

// A switch turned: the layer drawn again at once.
onSwitch(function() { showOverlay(); });

// A new run: nothing drawn until its first frame.
function resetOverlay() {
  drawnFor = null;
  overlayGroup.textContent = "";
}
newRun.add(resetOverlay);

// --- The plane geometry of the picture ----------------------------------------------

function inPicture(at) {
  return at && at[0] >= 0 && at[0] <= pictureBox[2] && at[1] >= 0 && at[1] <= pictureBox[3];
}

function minus(a, b) { return [a[0] - b[0], a[1] - b[1]]; }
function cross(a, b) { return a[0] * b[1] - a[1] * b[0]; }
function lerp(a, b, s) { return [a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1])]; }
function unit(v) {
  var n = Math.hypot(v[0], v[1]);
  return n > NEAR_ZERO ? [v[0] / n, v[1] / n] : null;
}

// The triangle's barycentric coordinates of the place `at` in the picture
// (corners `t`), or null where the drawn triangle has no area.
function barycentric(t, at) {
  var area = cross(minus(t[1], t[0]), minus(t[2], t[0]));
  if (Math.abs(area) < NEAR_ZERO) return null;
  var l1 = cross(minus(t[2], t[1]), minus(at, t[1])) / area;
  var l2 = cross(minus(t[0], t[2]), minus(at, t[2])) / area;
  return [l1, l2, 1 - l1 - l2];
}

// --- Names -------------------------------------------------------------------------

// Two boxes [left, top, right, bottom] overlap.
function overlap(a, b) {
  return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

// Each shown point's name beside it: in `direction` from it if there is
// room, else turned from it by steps until the name covers no name put
// before it, its box (as the browser lays the letter out) always clear of
// its point by NAME_GAP.
function drawNames(group, places, directions, scale) {
  var size = NAME_SIZE * scale, gap = NAME_GAP * scale, placed = [];
  var far = Number.POSITIVE_INFINITY;
  facts.points.split("").forEach(function(name) {
    var at = places[name];
    if (!inPicture(at)) return;
    var text = svg("text", {"class": "point-name", "data-point": name, x: 0, y: 0,
                            "text-anchor": "middle", "dominant-baseline": "central",
                            "font-size": size}, group);
    text.textContent = name;
    var extent = text.getBBox();
    var half = [extent.width / 2, extent.height / 2];
    var offset = [extent.x + half[0], extent.y + half[1]];  // the box's middle from (x, y)
    var start = Math.atan2(directions[name][1], directions[name][0]);
    var box = null;
    for (var step = 0; step < 24 && !box; step++) {
      var turn = Math.ceil(step / 2) * (step % 2 ? 1 : -1) * Math.PI / 12;
      var d = [Math.cos(start + turn), Math.sin(start + turn)];
      var reach = gap + Math.min(Math.abs(d[0]) > NEAR_ZERO ? half[0] / Math.abs(d[0]) : far,
                                 Math.abs(d[1]) > NEAR_ZERO ? half[1] / Math.abs(d[1]) : far);
      var c = [at[0] + reach * d[0], at[1] + reach * d[1]];
      var candidate = [c[0] - half[0], c[1] - half[1], c[0] + half[0], c[1] + half[1]];
      if (!placed.some(function(other) { return overlap(candidate, other); }))
        box = candidate;
    }
    if (!box) {
      group.removeChild(text);
      return;
    }
    placed.push(box);
    text.setAttribute("x", (box[0] + box[2]) / 2 - offset[0]);
    text.setAttribute("y", (box[1] + box[3]) / 2 - offset[1]);
  });
}

// The way out from each point: a corner away from the triangle's middle,
// an end of the segment away from the other end.
function nameDirections(places) {
  var out = {};
  var corners = ["A", "B", "C"].filter(function(n) { return places[n]; });
  var middle = [0, 0];
  corners.forEach(function(n) {
    middle[0] += places[n][0] / corners.length;
    middle[1] += places[n][1] / corners.length;
  });
  corners.forEach(function(n) { out[n] = unit(minus(places[n], middle)) || [0.7, -0.7]; });
  var q = places.Q, r = places.R;
  var along = q && r ? unit(minus(r, q)) : null;
  out.Q = along ? [-along[0], -along[1]] : [-0.7, -0.7];
  out.R = along || [0.7, 0.7];
  ["A", "B", "C", "Q", "R"].forEach(function(n) { if (!out[n]) out[n] = [0.7, -0.7]; });
  return out;
}

// --- Hidden pieces -------------------------------------------------------------------

// The pieces of the line from q to r (places in the picture, at depths dq
// and dr: program.js, depth) that lie behind the triangle as seen (its
// corners' places `tri` and depths `triDepths`), as pairs of fractions
// along the line, 0 at q. Along the line's picture, 1/depth goes linearly,
// and so it does across the triangle's; so the line lies behind the
// triangle where the one falls below the other, and that changes sign only
// where the line pierces the triangle.
function behindPieces(q, r, dq, dr, tri, triDepths) {
  if (!q || !r || !tri[0] || !tri[1] || !tri[2] || dq === null || dr === null) return [];
  if (Math.hypot(r[0] - q[0], r[1] - q[1]) < SHORTEST) return [];
  var inverse = triDepths.map(function(d) { return 1 / d; });
  // Where, along the picture of q r (0 at q, 1 at r), it enters and leaves
  // the drawn triangle.
  var cuts = [0, 1];
  for (var i = 0; i < 3; i++) {
    var a = tri[i], b = tri[(i + 1) % 3], e = minus(b, a), s = minus(r, q);
    var den = cross(s, e);
    if (Math.abs(den) < PARALLEL) continue;
    var u = cross(minus(a, q), e) / den, v = cross(minus(a, q), s) / den;
    if (u > 0 && u < 1 && v >= 0 && v <= 1) cuts.push(u);
  }
  // How far behind the triangle the line is at u: the triangle's 1/depth
  // less the line's, positive where the line is behind; null outside.
  function behind(u) {
    var l = barycentric(tri, lerp(q, r, u));
    if (!l) return null;
    if (Math.min(l[0], l[1], l[2]) < -NEAR_ZERO) return null;
    var tw = l[0] * inverse[0] + l[1] * inverse[1] + l[2] * inverse[2];
    var sw = (1 - u) / dq + u / dr;
    return tw - sw;
  }
  cuts.sort(function(x, y) { return x - y; });
  // Within each piece inside the triangle, behind() is linear: split it
  // where it is zero, the piercing.
  var more = [];
  for (var k = 0; k + 1 < cuts.length; k++) {
    var f0 = behind(cuts[k] + NEAR_ZERO * (cuts[k + 1] - cuts[k])),
        f1 = behind(cuts[k + 1] - NEAR_ZERO * (cuts[k + 1] - cuts[k]));
    if (f0 !== null && f1 !== null && f0 * f1 < 0)
      more.push(cuts[k] + (cuts[k + 1] - cuts[k]) * f0 / (f0 - f1));
  }
  cuts = cuts.concat(more).sort(function(x, y) { return x - y; });
  var pieces = [];
  for (var m = 0; m + 1 < cuts.length; m++) {
    if (cuts[m + 1] - cuts[m] < NEAR_ZERO) continue;
    var f = behind((cuts[m] + cuts[m + 1]) / 2);
    if (f === null || !(f > SAME_DEPTH * Math.abs(inverse[0]))) continue;
    var last = pieces[pieces.length - 1];
    if (last && last[1] === cuts[m]) last[1] = cuts[m + 1];
    else pieces.push([cuts[m], cuts[m + 1]]);
  }
  return pieces;
}

// The pieces of the segment Q R that lie behind the triangle as seen, as
// pairs of places in the picture (`places` and `depths`: the points').
function hiddenPieces(places, depths) {
  var q = places.Q, r = places.R;
  return behindPieces(q, r, depths.Q, depths.R, [places.A, places.B, places.C],
                      [depths.A, depths.B, depths.C]).map(function(p) {
    return [lerp(q, r, p[0]), lerp(q, r, p[1])];
  });
}

// The line from the scene point a to b drawn in `group` as lines of class
// `className`: its pieces that the triangle hides from the eye dashed, as
// the segment's hidden pieces are (class "behind" too). Nothing where the
// view shows neither end.
function lineInSpace(group, className, a, b) {
  var from = placeOf(a), to = placeOf(b);
  if (!from || !to) return;
  var tri = ["A", "B", "C"], done = 0;
  function piece(u, v, behind) {
    if (v - u < NEAR_ZERO) return;
    var p = lerp(from, to, u), q = lerp(from, to, v);
    svg("line", {"class": className + (behind ? " behind" : ""), x1: p[0], y1: p[1], x2: q[0],
                 y2: q[1]}, group);
  }
  behindPieces(from, to, depth(a), depth(b), tri.map(function(n) { return placeOf(scene[n]); }),
               tri.map(function(n) { return depth(scene[n]); })).forEach(function(p) {
    piece(done, p[0], false);
    piece(p[0], p[1], true);
    done = p[1];
  });
  piece(done, 1, false);
}

// --- Axes ----------------------------------------------------------------------------

// The part of the line from a to b (places) within the picture, as the
// fractions along it where it enters and leaves, or null.
function clipToPicture(a, b) {
  var lo = 0, hi = 1, d = minus(b, a);
  var limits = [[d[0], a[0], 0], [d[0], a[0], pictureBox[2]], [d[1], a[1], 0],
                [d[1], a[1], pictureBox[3]]];
  for (var i = 0; i < 4; i++) {
    var dd = limits[i][0], start = limits[i][1], edge = limits[i][2];
    var inward = i % 2 === 0 ? 1 : -1;  // the picture lies above 0, below the width
    if (Math.abs(dd) < PARALLEL) {
      if ((start - edge) * inward < 0) return null;
      continue;
    }
    var s = (edge - start) / dd;
    if (dd * inward > 0) lo = Math.max(lo, s);
    else hi = Math.min(hi, s);
  }
  return lo < hi ? [lo, hi] : null;
}

// An arrowhead, class `className`, with its tip at `tip` pointing along
// the unit vector `direction`, `length` long.
function arrowhead(group, className, tip, direction, length) {
  var across = [-direction[1], direction[0]], half = length * ARROW_HALF;
  var back = [tip[0] - length * direction[0], tip[1] - length * direction[1]];
  svg("polygon", {"class": className, points: [tip, [back[0] + across[0] * half,
      back[1] + across[1] * half], [back[0] - across[0] * half, back[1] - across[1] * half]]
      .map(function(p) { return p.join(","); }).join(" ")}, group);
}

function drawAxes(group, scale) {
  ["x", "y", "z"].forEach(function(axis, i) {
    function point(t) {
      var p = [0, 0, 0];
      p[i] = t;
      return placeOf(p);
    }
    var from = point(-AXIS_REACH), to = point(AXIS_REACH), origin = point(0);
    if (!from || !to || !origin) return;
    var span = clipToPicture(from, to);
    if (!span) return;
    var a = lerp(from, to, span[0]), b = lerp(from, to, span[1]);
    var direction = unit(minus(b, a));
    if (!direction || Math.hypot(b[0] - a[0], b[1] - a[1]) < 2 * ARROW * scale) return;
    var g = svg("g", {"class": "axis-group"}, group);
    svg("line", {"class": "axis", "data-axis": axis, x1: a[0], y1: a[1], x2: b[0], y2: b[1]}, g);
    var across = [-direction[1], direction[0]], arrow = ARROW * scale;
    var back = [b[0] - arrow * direction[0], b[1] - arrow * direction[1]];
    arrowhead(g, "axis-arrow", b, direction, arrow);
    var letter = svg("text", {"class": "axis-name", "data-axis": axis,
                              x: back[0] + across[0] * arrow * LETTER_OUT,
                              y: back[1] + across[1] * arrow * LETTER_OUT,
                              "text-anchor": "middle", "dominant-baseline": "central",
                              "font-size": NAME_SIZE * scale}, g);
    letter.textContent = axis;
    // Ticks at whole units, numbered every `every` units where that leaves
    // room for the numbers.
    var unitLength = Math.hypot.apply(null, minus(point(1), origin));
    var every = [1, 2, 5, 10].find(function(k) { return k * unitLength >= LABEL_ROOM * scale; });
    var tick = TICK * scale;
    for (var t = -AXIS_REACH + 1; t < AXIS_REACH; t++) {
      var at = point(t);
      if (t === 0 || !inPicture(at)) continue;
      if (Math.hypot(at[0] - b[0], at[1] - b[1]) < 2 * arrow) continue;
      svg("line", {"class": "axis-tick", x1: at[0] - across[0] * tick,
                   y1: at[1] - across[1] * tick, x2: at[0] + across[0] * tick,
                   y2: at[1] + across[1] * tick}, g);
      if (every && t % every === 0) {
        var number = svg("text", {"class": "axis-number", "data-axis": axis,
                                  x: at[0] - across[0] * tick * NUMBER_OUT,
                                  y: at[1] - across[1] * tick * NUMBER_OUT,
                                  "text-anchor": "middle", "dominant-baseline": "central",
                                  "font-size": NUMBER_SIZE * NAME_SIZE * scale}, g);
        number.textContent = String(t);
      }
    }
  });
}

// --- The working ---------------------------------------------------------------------

function mark(group, className, name, at, scale) {
  if (!inPicture(at)) return;
  var attributes = {"class": className, transform: "translate(" + at[0] + " " + at[1] + ")"};
  if (name) attributes["data-point"] = name;
  var g = svg("g", attributes, group);
  var r = MARK * scale;
  if (className === "crossing") {
    svg("path", {"class": "under", d: "M" + -r + "," + -r + "L" + r + "," + r + "M" + -r + "," +
                 r + "L" + r + "," + -r}, g);
    svg("path", {"class": "over", d: "M" + -r + "," + -r + "L" + r + "," + r + "M" + -r + "," +
                 r + "L" + r + "," + -r}, g);
  } else {
    svg("rect", {"class": "foot-mark", x: -r * 0.8, y: -r * 0.8, width: r * 1.6,
                 height: r * 1.6}, g);
  }
}

function dotted(group, className, a, b) {
  if (!a || !b) return;
  svg("line", {"class": "dotted " + className, x1: a[0], y1: a[1], x2: b[0], y2: b[1]}, group);
}

function drawWorking(group, scale) {
  var w = working;
  if (!w || !w.plane || (w.sides[0] === 0 && w.sides[1] === 0)) return;
  ["Q", "R"].forEach(function(name, i) {
    dotted(group, "perpendicular", placeOf(scene[name]), placeOf(w.feet[i]));
    mark(group, "foot", name, placeOf(w.feet[i]), scale);
  });
  if (!w.crossing) return;
  var x = placeOf(w.crossing);
  if (w.t < 0) dotted(group, "extension", placeOf(scene.Q), x);
  if (w.t > 1) dotted(group, "extension", placeOf(scene.R), x);
  mark(group, "crossing", null, x, scale);
}

// --- The shadow and the normal ----------------------------------------------------------

// The shadow: the projection of Q R onto the plane (the program's: the
// feet of the perpendiculars), thin and dash-dotted, with its ends joined
// to Q and R; one point where Q R is perpendicular to the plane.
function drawShadow(group, scale) {
  var w = working;
  if (!w || !w.plane) return;
  var ends = w.shadow;
  ["Q", "R"].forEach(function(name, i) {
    lineInSpace(group, "shadow-join", scene[name], ends[i]);
  });
  if (ends[0].every(function(v, i) { return v === ends[1][i]; })) {
    var at = placeOf(ends[0]);
    if (inPicture(at))
      svg("circle", {"class": "shadow shadow-point", cx: at[0], cy: at[1],
                     r: SHADOW_DOT * scale}, group);
    return;
  }
  lineInSpace(group, "shadow", ends[0], ends[1]);
}

// The normal: an arrow from the triangle's centroid along N (the
// program's), as long as the side of a square of the triangle's area
// (NORMAL_REACH), with "n" beyond its tip.
function drawNormal(group, scale) {
  var w = working;
  if (!w || !w.plane || !(w.norm > 0)) return;
  var g = w.centroid, reach = NORMAL_REACH * Math.sqrt(w.norm / 2) / w.norm;
  var tip = [g[0] + reach * w.normal[0], g[1] + reach * w.normal[1],
             g[2] + reach * w.normal[2]];
  var arrow = svg("g", {"class": "normal"}, group);
  lineInSpace(arrow, "normal-line", g, tip);
  var from = placeOf(g), to = placeOf(tip);
  if (!from || !to) return;
  var direction = unit(minus(to, from)) || [0, -1];
  if (Math.hypot(to[0] - from[0], to[1] - from[1]) > ARROW * scale)
    arrowhead(arrow, "normal-arrow", to, direction, ARROW * scale);
  var name = svg("text", {"class": "normal-name", x: to[0] + direction[0] * ARROW * scale,
                          y: to[1] + direction[1] * ARROW * scale, "text-anchor": "middle",
                          "dominant-baseline": "central", "font-size": NAME_SIZE * scale},
                 arrow);
  name.textContent = "n";
}

// --- Points beyond the picture -------------------------------------------------------

function drawPointers(group, scale) {
  var middle = [pictureBox[2] / 2, pictureBox[3] / 2];
  facts.points.split("").forEach(function(name) {
    if (inPicture(placeOf(scene[name]))) return;
    var seen = projectAnywhere(scene[name]);
    var direction = seen ? unit(minus([seen[0] * pictureBox[2], seen[1] * pictureBox[3]],
                                      middle)) : null;
    if (!direction) direction = [0, -1];
    // The tip where the ray from the middle meets the edge, inset.
    var inset = EDGE_INSET * scale;
    var far = Number.POSITIVE_INFINITY;
    var room = Math.min(direction[0] ? (middle[0] - inset) / Math.abs(direction[0]) : far,
                        direction[1] ? (middle[1] - inset) / Math.abs(direction[1]) : far);
    var tip = [middle[0] + room * direction[0], middle[1] + room * direction[1]];
    var g = svg("g", {"class": "offpicture", "data-point": name,
                      transform: "translate(" + tip[0] + " " + tip[1] + ")"}, group);
    var length = POINTER * scale, across = [-direction[1], direction[0]];
    var back = [-length * direction[0], -length * direction[1]];
    svg("polygon", {"class": "pointer", points: [[0, 0], [back[0] + across[0] * length *
        POINTER_HALF, back[1] + across[1] * length * POINTER_HALF], [back[0] - across[0] *
        length * POINTER_HALF, back[1] - across[1] * length * POINTER_HALF]]
        .map(function(p) { return p.join(","); }).join(" ")}, g);
    var text = svg("text", {"class": "offpicture-name", x: back[0] * POINTER_NAME,
                            y: back[1] * POINTER_NAME,
                            "text-anchor": "middle", "dominant-baseline": "central",
                            "font-size": NAME_SIZE * scale}, g);
    text.textContent = name;
  });
}

// --- The layer -----------------------------------------------------------------------

// The end of a frame, and a switch: the layer for the scene as it stands,
// where what it shows changed.
function showOverlay() {
  if (!scene || !facts) return;
  var states = ["names", "hidden", "axes", "working", "shadow", "normal"].map(function(k) {
    return switchedOn(k) ? 1 : 0;
  });
  var now = sceneText(scene) + "|" + pictureBox.join(",") + "|" + states.join("") + "|" +
            (working ? JSON.stringify(working.sides) + working.t : "");
  if (now === drawnFor) return;
  drawnFor = now;
  overlayGroup.textContent = "";
  var box = pictureBox;
  if (!(box[2] > 0)) return;
  var scale = box[2] / OWN_WIDTH;
  var places = {}, depths = {};
  facts.points.split("").forEach(function(name) {
    places[name] = placeOf(scene[name]);
    depths[name] = depth(scene[name]);
  });
  if (switchedOn("axes")) drawAxes(svg("g", {"class": "axes"}, overlayGroup), scale);
  if (switchedOn("shadow")) drawShadow(svg("g", {"class": "shadows"}, overlayGroup), scale);
  if (switchedOn("normal")) drawNormal(svg("g", {"class": "normals"}, overlayGroup), scale);
  if (switchedOn("working")) drawWorking(svg("g", {"class": "working"}, overlayGroup), scale);
  if (switchedOn("hidden")) {
    var hidden = svg("g", {"class": "hidden"}, overlayGroup);
    hiddenPieces(places, depths).forEach(function(piece) {
      svg("line", {"class": "hidden-under", x1: piece[0][0], y1: piece[0][1],
                   x2: piece[1][0], y2: piece[1][1]}, hidden);
      svg("line", {"class": "hidden-part", x1: piece[0][0], y1: piece[0][1],
                   x2: piece[1][0], y2: piece[1][1]}, hidden);
    });
  }
  if (switchedOn("names"))
    drawNames(svg("g", {"class": "names"}, overlayGroup), places, nameDirections(places),
              scale);
  drawPointers(svg("g", {"class": "pointers"}, overlayGroup), scale);
}
frameDone.add(showOverlay);
