// layers.js: what the SVG layers over the picture share (meeting.js's
// marks, overlay.js's names, dashes, axes, working, shadow and normal, and
// any part that adds a group of its own to #overlay): the picture's box
// within #stage, followed as the layout moves or sizes it, with every
// layer sized to it here, once; the place of a scene point in that box by
// the program's own view; the making of an SVG element; and the layers'
// switches, one table with their link parts and defaults. Each layer is
// an <svg> in #stage laid over the canvas.

import {showAgain} from "./parts.js";
import {canvas, project} from "./program.js";
import {linkPart, showScene} from "./scene.js";

var SVG_NS = "http://www.w3.org/2000/svg";
var stage = document.getElementById("stage");
// The layers over the picture, each sized to its box: #overlay under
// #meeting.
export var overlayLayer = document.getElementById("overlay");
var meetingLayer = document.getElementById("meeting");
var LAYERS = [overlayLayer, meetingLayer];
// The picture's box within #stage, CSS pixels: left, top, width, height;
// a new array whenever it changes, so that a layer may compare it by
// identity.
export var pictureBox = [0, 0, 0, 0];

// The switches of the layers, each a button (role switch) with its default
// and the link's part that says it is not at its default: a link with the
// part opens the page with the switch the other way. In the link, the
// parts come in this order.
export var SWITCHES = {
  names: {button: "show-names", part: "n=0", on: true},
  hidden: {button: "show-hidden", part: "h=0", on: true},
  axes: {button: "show-axes", part: "a=1", on: false},
  working: {button: "show-working", part: "w=1", on: false},
  shadow: {button: "show-shadow", part: "sh=1", on: false},
  normal: {button: "show-normal", part: "nm=1", on: false},
  meeting: {button: "show-meeting", part: "m=1", on: false},
};
var switchHeard = [];  // functions(name) called when a switch is turned

Object.keys(SWITCHES).forEach(function(name) {
  var s = SWITCHES[name];
  var pattern = {test: function(part) { return part === s.part; }};  // as linkPart asks
  var inLink = linkPart(pattern, function() { return s.state !== s.on ? s.part : ""; });
  s.state = inLink.length > 0 ? !s.on : s.on;
  s.element = document.getElementById(s.button);
  s.element.setAttribute("aria-checked", String(s.state));
  s.element.addEventListener("click", function() {
    s.state = !s.state;
    s.element.setAttribute("aria-checked", String(s.state));
    showScene();  // the link says so
    switchHeard.forEach(function(f) { f(name); });
  });
});

// Whether the switch `name` (a key of SWITCHES) is on.
export function switchedOn(name) {
  return SWITCHES[name].state;
}

// f(name) is called whenever the switch `name` is turned, after its state
// and the link have followed.
export function onSwitch(f) {
  switchHeard.push(f);
}

// The picture's box, where the layout has placed it (a change of the
// picture's size, or of the stage around it): every layer follows it, and
// each part that draws in one draws again at the next frame's end.
function followBox() {
  var stageBox = stage.getBoundingClientRect();
  var box = canvas.getBoundingClientRect();
  var now = [box.left - stageBox.left, box.top - stageBox.top, box.width, box.height];
  if (now.every(function(v, i) { return v === pictureBox[i]; })) return;
  pictureBox = now;
  LAYERS.forEach(function(layer) {
    layer.style.left = now[0] + "px";
    layer.style.top = now[1] + "px";
    layer.style.width = now[2] + "px";
    layer.style.height = now[3] + "px";
    layer.setAttribute("viewBox", "0 0 " + now[2] + " " + now[3]);
  });
  showAgain();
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

// A group of its own in #overlay, for a part that draws there (class
// `className`), after the groups made before it: the layer's size and
// place are this module's, and no other part clears it.
export function layerGroup(className) {
  return svg("g", {"class": className}, overlayLayer);
}

// The place of the scene point p in a layer, CSS pixels from its top left
// corner, or null where the program's view does not show it.
export function placeOf(p) {
  var at = project(p);
  return at ? [at[0] * pictureBox[2], at[1] * pictureBox[3]] : null;
}
