// trace.js: the segment as a trace in sound, as data. Walked from Q to R
// in TRACE_SECONDS, at evenly spaced moments, each point of the segment
// gives
// - a pitch for its signed distance from the triangle's plane: one octave
//   from REACH units below (LOW_HZ) to REACH units above (HIGH_HZ),
//   centred where the distance is 0, and held beyond those ends;
// - a place in the stereo field for where the picture shows it, from -1
//   at its left edge to 1 at its right (program.js, projectAnywhere: the
//   program's own view, turned as it is now);
// - whether it lies below the plane, as the working says it: from the
//   program's signs of Q and R, never from the rounded distances.
// Besides, where the segment crosses the plane, the moment and the place of
// the crossing against the triangle (inside, on an edge, at a vertex,
// outside, from the working's sides of the edges' lines); for a segment in
// the plane, the stretch of time along the piece that it shares with the
// triangle. sound.js plays this data and nothing else; window.Kolvanta.trace
// gives it to the tests and to anyone checking it. It is worked out when
// asked, for the scene and the working as they stand (scene.js, why.js).

import {projectAnywhere} from "./program.js";
import {scene} from "./scene.js";
import {crossingOf, working} from "./why.js";

export var TRACE_SECONDS = 2;  // the trace's length, from Q to R
var TRACE_POINTS = 41;         // points along it, both ends included (every 50 ms)
var LOW_HZ = 329.628;          // E4: REACH units below the plane and further
var HIGH_HZ = 2 * LOW_HZ;      // E5, an octave up: REACH units above the plane and further
var REACH = 10;                // scene units: the distance at which the pitch is held

// The pitch of a point `distance` units above the plane (below: negative).
export function pitchOf(distance) {
  var d = Math.max(-REACH, Math.min(REACH, distance));
  return LOW_HZ * Math.pow(HIGH_HZ / LOW_HZ, (d + REACH) / (2 * REACH));
}

function along(q, r, u) {
  return [0, 1, 2].map(function(i) { return q[i] + u * (r[i] - q[i]); });
}

// The fraction along Q R of a point E on the segment.
function fractionOf(e, q, r) {
  var d = [0, 1, 2].map(function(i) { return r[i] - q[i]; });
  var length2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (!(length2 > 0)) return 0;
  var u = ((e[0] - q[0]) * d[0] + (e[1] - q[1]) * d[1] + (e[2] - q[2]) * d[2]) / length2;
  return Math.max(0, Math.min(1, u));
}

// The distance of a point from the plane in scene units, from its side
// n · P − n · A (the working's sides), or 0 where there is no plane.
export function distanceOf(side, w) {
  var n = w.normal, length = Math.sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  return w.plane && length > 0 ? side / length : 0;
}

// The trace of the scene as it stands: {duration, points: [{time,
// frequency, pan, below}], crossing: {time, place} or null, piece: [start,
// end] or null}; null before the first frame.
export function traceNow() {
  var w = working, s = scene;
  if (!w || !s) return null;
  var plane = !!w.plane;
  var signs = plane ? w.signs : [0, 0], sides = plane ? w.sides : [0, 0];
  // The fraction along Q R where the side changes, where it does.
  var turn = plane && w.t !== null && signs[0] !== signs[1] ? Math.max(0, Math.min(1, w.t))
                                                            : null;
  function sideAt(u) {
    if (turn === null) return signs[0] === signs[1] ? signs[0] : 0;
    return u < turn ? signs[0] : u > turn ? signs[1] : 0;
  }
  var points = [];
  for (var i = 0; i < TRACE_POINTS; i++) {
    var u = i / (TRACE_POINTS - 1);
    var at = projectAnywhere(along(s.Q, s.R, u));
    var side = i === 0 ? sides[0] : i === TRACE_POINTS - 1 ? sides[1]
                                                           : sides[0] + u * (sides[1] - sides[0]);
    points.push({
      time: u * TRACE_SECONDS,
      frequency: pitchOf(distanceOf(side, w)),
      pan: at ? Math.max(-1, Math.min(1, 2 * at[0] - 1)) : 0,
      below: sideAt(u) < 0,
    });
  }
  var crossing = turn === null ? null
                               : {time: turn * TRACE_SECONDS, place: crossingOf(w.edges).place};
  var piece = null;
  if (plane && signs[0] === 0 && signs[1] === 0 && w.kind > 0) {
    var times = w.ends.map(function(e) { return fractionOf(e, s.Q, s.R) * TRACE_SECONDS; });
    piece = [Math.min.apply(null, times), Math.max.apply(null, times)];
  }
  return {duration: TRACE_SECONDS, points: points, crossing: crossing, piece: piece};
}
