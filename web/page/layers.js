// layers.js: what the SVG layers over the picture share (meeting.js's
// marks, overlay.js's names, dashes, axes and working): the picture's box
// within #stage, followed as the layout moves or sizes it, the place of a
// scene point in that box by the program's own view, and the making of an
// SVG element. Each layer is an <svg> in #stage laid over the canvas.

import {canvas, project} from "./program.js";

var SVG_NS = "http://www.w3.org/2000/svg";
var stage = document.getElementById("stage");
// The picture's box within #stage, CSS pixels: left, top, width, height;
// a new array whenever it changes, so that a layer may compare it by
// identity.
export var pictureBox = [0, 0, 0, 0];

// The picture's box, where the layout has placed it (a change of the
// picture's size, or of the stage around it).
function followBox() {
  var stageBox = stage.getBoundingClientRect();
  var box = canvas.getBoundingClientRect();
  var now = [box.left - stageBox.left, box.top - stageBox.top, box.width, box.height];
  if (now.every(function(v, i) { return v === pictureBox[i]; })) return;
  pictureBox = now;
}
new ResizeObserver(followBox).observe(canvas);
new ResizeObserver(followBox).observe(stage);

// An SVG element `name` with `attributes`, added to `parent`.
export function svg(name, attributes, parent) {
  var e = document.createElementNS(SVG_NS, name);
  Object.keys(attributes).forEach(function(key) { e.setAttribute(key, attributes[key]); });
  parent.appendChild(e);
  return e;
}

// The place of the scene point p in a layer, CSS pixels from its top left
// corner, or null where the program's view does not show it.
export function placeOf(p) {
  var at = project(p);
  return at ? [at[0] * pictureBox[2], at[1] * pictureBox[3]] : null;
}
