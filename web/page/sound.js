// sound.js: the scene heard. The switch #sound (off unless the link says
// s=1) turns on two kinds of sound, made with the Web Audio API from
// trace.js's data alone, nothing recorded or downloaded:
// - the trace: #trace, or the key H on the picture, plays the segment from
//   Q to R (trace.js): a tone whose pitch is the point's distance from the
//   plane and whose place left to right is the point's in the picture, a
//   soft hiss while the point is below the plane, and a short mark where
//   the segment crosses the plane, one for each place of the crossing
//   (CROSSING_NOTES); along the piece that a segment in the plane shares
//   with the triangle, the inside mark's note is held. Where the user asks
//   for reduced motion, the tone steps in short notes instead of gliding.
// - the answer's change: when a step of the student's own (a key, a
//   button, a typed value, a case: an input event within STEP_MS of the
//   frame, or a key still held) changes the kind of the answer, a short
//   sound tells the new kind (ANSWER_NOTES). Nothing sounds for the
//   demonstration's frames, for a turn (which changes no answer), at the
//   page's start or a new run, nor while practice hides the answer.
// No sound and no audio context exists before a user's action: the
// context is made in the handler of the first input that needs it (the
// browsers' autoplay rules). While practice hides the answer, the trace's
// crossing plays one neutral mark for every place. This part touches
// #sound and #trace.

import {app} from "./controls.js";
import {frameDone, newRun} from "./parts.js";
import {answerKind, canvas, demoRunning, running} from "./program.js";
import {linkPart, showScene} from "./scene.js";
import {traceNow} from "./trace.js";

var soundSwitch = document.getElementById("sound");
var traceButton = document.getElementById("trace");
var STEP_MS = 700;    // ms after an input event in which an answer's change is the student's
var LEAD = 0.05;      // seconds from asking to the first sound
var TONE = 0.22;      // the trace's tone, at its loudest
var HISS = 0.05;      // the hiss below the plane
var MARK = 0.3;       // a crossing's or an answer's note, at its loudest
var RAMP = 0.015;     // seconds: every rise and fall, so that nothing clicks
var NOTE_EVERY = 4;   // with reduced motion: a note at every fourth point of the trace
// The crossing's marks: notes (Hz) one after another, GAP seconds apart,
// each ringing for `ring` seconds. "plane" is the neutral mark played
// while practice hides the answer.
var GAP = 0.07;
export var CROSSING_NOTES = {
  inside: {notes: [1568, 2349], together: true, ring: 0.3},  // a bright chord
  edge: {notes: [1175, 1175], ring: 0.06},                    // two quick pings
  vertex: {notes: [1976, 1976, 1976], ring: 0.05},            // three quicker ones
  outside: {notes: [196], ring: 0.25, wave: "triangle"},      // a low, dull knock
  plane: {notes: [988], ring: 0.12},
};
var PIECE_HZ = 1568;  // held along a shared piece: the inside mark's first note
// The answer's new kind (format.js, KINDS): none falls, a point rings
// once, a piece rises.
var ANSWER_NOTES = [
  {notes: [523, 392], ring: 0.12},
  {notes: [880], ring: 0.2},
  {notes: [523, 659, 784], ring: 0.1},
];

var on = linkPart(/^s=1$/, function() { return on ? "s=1" : ""; }).length > 0;
var context = null;   // the audio context, made at the first user action that needs it
var playing = [];     // the trace's sources now playing, to stop at the next
var heardKind = null; // the answer's kind at the last frame, or null before the run's first
var stepAt = null;  // performance.now() of the student's last input event, or null
var keysHeld = {};    // keys down now, by code

// The audio context, made or woken within a user's action; null where the
// browser has none to give.
function wake() {
  if (!context) {
    var Maker = window.AudioContext || window.webkitAudioContext;
    if (!Maker) return null;
    try { context = new Maker(); } catch (e) { return null; }
  }
  if (context.state === "suspended") context.resume().then(function() {}, function() {});
  return context;
}

// A gain node at `level`, into `to`.
function gainNode(level, to) {
  var g = context.createGain();
  g.gain.value = level;
  g.connect(to);
  return g;
}

// Notes one after another from `at` (seconds on the context's clock), as
// CROSSING_NOTES and ANSWER_NOTES write them, into `to`.
function playNotes(mark, at, to, kept) {
  mark.notes.forEach(function(hz, i) {
    var start = mark.together ? at : at + i * GAP;
    var o = context.createOscillator();
    o.type = mark.wave || "sine";
    o.frequency.value = hz;
    var g = gainNode(0, to);
    g.gain.setValueAtTime(0, start);
    g.gain.linearRampToValueAtTime(MARK / (mark.together ? mark.notes.length : 1), start + RAMP);
    g.gain.exponentialRampToValueAtTime(0.001, start + RAMP + mark.ring);
    o.connect(g);
    o.start(start);
    o.stop(start + RAMP + mark.ring + 0.02);
    if (kept) kept.push(o);
  });
}

// White noise, one second of it, looped while the point is below.
function noiseSource() {
  var buffer = context.createBuffer(1, context.sampleRate, context.sampleRate);
  var data = buffer.getChannelData(0), seed = 1;
  for (var i = 0; i < data.length; i++) {
    seed = (seed * 16807) % 2147483647;  // a fixed sequence: every play sounds the same
    data[i] = seed / 1073741823.5 - 1;
  }
  var source = context.createBufferSource();
  source.buffer = buffer;
  source.loop = true;
  return source;
}

function reducedMotion() {
  return !!window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches;
}

// Plays the trace `trace` (trace.js) from now.
function playTrace(trace) {
  stopTrace();
  var t0 = context.currentTime + LEAD, points = trace.points, end = t0 + trace.duration;
  var out = gainNode(1, context.destination);
  var panner = context.createStereoPanner ? context.createStereoPanner() : null;
  if (panner) panner.connect(out);
  var into = panner || out;
  // The tone.
  var tone = context.createOscillator();
  var level = gainNode(0, into);
  tone.connect(level);
  tone.frequency.setValueAtTime(points[0].frequency, t0);
  if (reducedMotion()) {
    var step = points[NOTE_EVERY].time - points[0].time;
    for (var i = 0; i < points.length; i += NOTE_EVERY) {
      var at = t0 + points[i].time, last = i + NOTE_EVERY >= points.length;
      tone.frequency.setValueAtTime(points[i].frequency, at);
      level.gain.setValueAtTime(0, at);
      level.gain.linearRampToValueAtTime(TONE, at + RAMP);
      level.gain.setValueAtTime(TONE, at + (last ? step / 2 : step * 0.6));
      level.gain.linearRampToValueAtTime(0, at + (last ? step / 2 : step * 0.6) + RAMP);
    }
  } else {
    level.gain.setValueAtTime(0, t0);
    level.gain.linearRampToValueAtTime(TONE, t0 + RAMP);
    points.slice(1).forEach(function(p) {
      tone.frequency.exponentialRampToValueAtTime(p.frequency, t0 + p.time);
    });
    level.gain.setValueAtTime(TONE, end);
    level.gain.linearRampToValueAtTime(0, end + RAMP);
  }
  tone.start(t0);
  tone.stop(end + 0.3);
  if (panner) {
    panner.pan.setValueAtTime(points[0].pan, t0);
    points.slice(1).forEach(function(p) {
      panner.pan.linearRampToValueAtTime(p.pan, t0 + p.time);
    });
  }
  // The hiss, while below: on and off where the side changes, at the
  // crossing where there is one.
  var noise = noiseSource(), filter = context.createBiquadFilter();
  filter.type = "highpass";
  filter.frequency.value = 4000;
  var hiss = gainNode(0, into);
  noise.connect(filter);
  filter.connect(hiss);
  hiss.gain.setValueAtTime(points[0].below ? HISS : 0, t0);
  for (var j = 1; j < points.length; j++) {
    if (points[j].below === points[j - 1].below) continue;
    var change = trace.crossing ? trace.crossing.time
                                : (points[j].time + points[j - 1].time) / 2;
    hiss.gain.setValueAtTime(points[j - 1].below ? HISS : 0, t0 + change);
    hiss.gain.linearRampToValueAtTime(points[j].below ? HISS : 0, t0 + change + RAMP);
  }
  hiss.gain.setValueAtTime(points[points.length - 1].below ? HISS : 0, end);
  hiss.gain.linearRampToValueAtTime(0, end + RAMP);
  noise.start(t0);
  noise.stop(end + 0.1);
  playing = [tone, noise];
  // The crossing's mark, or the piece's held note.
  var hidden = app.classList.contains("answer-hidden");
  if (trace.crossing)
    playNotes(CROSSING_NOTES[hidden ? "plane" : trace.crossing.place], t0 + trace.crossing.time,
              into, playing);
  if (trace.piece && !hidden) {
    var held = context.createOscillator(), g = gainNode(0, into);
    var from = t0 + trace.piece[0], to = Math.max(t0 + trace.piece[1], from + 0.1);
    held.frequency.value = PIECE_HZ;
    g.gain.setValueAtTime(0, from);
    g.gain.linearRampToValueAtTime(MARK / 2, from + RAMP);
    g.gain.setValueAtTime(MARK / 2, to);
    g.gain.linearRampToValueAtTime(0, to + RAMP);
    held.connect(g);
    held.start(from);
    held.stop(to + 0.05);
    playing.push(held);
  }
}

function stopTrace() {
  playing.forEach(function(source) {
    try { source.stop(); } catch (e) { /* not started, or ended */ }
  });
  playing = [];
}

// #trace or H: the trace of the scene as it stands, within the user's action.
function askTrace() {
  if (!on || !running()) return;
  var trace = traceNow();
  if (trace && wake()) playTrace(trace);
}

function showSound() {
  soundSwitch.setAttribute("aria-checked", String(on));
  traceButton.hidden = !on;
}
showSound();

soundSwitch.addEventListener("click", function() {
  on = !on;
  if (on) wake();
  else stopTrace();
  showSound();
  showScene();  // the link says so
});
traceButton.addEventListener("click", askTrace);
canvas.addEventListener("keydown", function(e) {
  if (e.code !== "KeyH" || e.ctrlKey || e.altKey || e.metaKey || e.repeat) return;
  askTrace();
});

// The student's own input: its moment, and the keys held. With the sound
// on, the audio context is made or woken here, within the action.
function heardInput(e) {
  stepAt = performance.now();
  if (e.type === "keydown") keysHeld[e.code] = true;
  if (e.type === "keyup") delete keysHeld[e.code];
  if (on && e.isTrusted && e.type !== "keyup") wake();
}
["keydown", "keyup", "pointerdown", "pointerup", "click", "change"].forEach(function(type) {
  document.addEventListener(type, heardInput, true);
});
window.addEventListener("blur", function() { keysHeld = {}; });

// A new run: its first answer is heard in silence.
newRun.add(function() {
  heardKind = null;
  stepAt = null;
  keysHeld = {};
  stopTrace();
});

// The end of a frame: where the answer's kind differs from the last one
// heard, and the student's step made it so, its sound.
function hearAnswer() {
  if (!running()) return;
  var kind = answerKind();
  if (kind === heardKind) return;
  var first = heardKind === null;
  heardKind = kind;
  if (first || !on || !context || demoRunning() || app.classList.contains("answer-hidden"))
    return;
  var recent = stepAt !== null && performance.now() - stepAt <= STEP_MS;
  if (Object.keys(keysHeld).length === 0 && !recent) return;
  playNotes(ANSWER_NOTES[kind], context.currentTime + LEAD, context.destination, null);
}
frameDone.add(hearAnswer);
