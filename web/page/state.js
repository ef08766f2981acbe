// state.js: what the page's parts share, in one place, declared before any
// part uses it. Each part keeps the rest of its state at its own top.
//
// The current run is the program started by start.js (each "Start again"
// starts a new one); frame, message, ended and scene are that run's, as
// window.Kolvanta gives them to other scripts and the tests. Only start.js
// and answer.js write them, and scene.js the scene.

var canvas = document.getElementById("picture");     // the program's picture
var controls = document.getElementById("controls");  // the on-screen buttons
var pointButtons = Array.prototype.slice.call(controls.querySelectorAll("[data-point]"));

// The page's words: their table in WORDS, "en", "sr-Cyrl", "sr" (Serbian in
// Latin) or "hr" (language.js).
var language = "en";
var program = null;   // the current run's module (the object handed to KolvantaProgram)
var frame = 0;        // frames drawn by the current run
var message = "";     // the current message, its lines joined by "\n"
var ended = false;    // the current run has ended
var scene = null;     // the program's scene as the last frame left it (scene.js, readScene)
// What the program says of itself (kolvanta_facts, read once it runs): the
// points' order, the handles and the pointer's half-span, the triangle's
// colours, the coordinates' limit. (The picture's size comes as the program
// opens its window: start.js, onOpen.) The page keeps no copy of them. null
// until the first run has started.
var facts = null;
// The meeting and the working behind the answer (meeting.js, why.js,
// speak.js). The working is the program's (kolvanta_working): its answer,
// the plane, the sides, the crossing.
var marking = false;  // #show-meeting marks the meeting; the scene link says m=1
var working = null;   // the working for the points as they stand (why.js), or null before a frame
// practice.js: the answer hidden until the student's guess is checked
// (the report, the history, the marks, the working, #spoken), and the
// open task, data-task, which the scene link carries ("task="), or null.
var hidingAnswer = false;
var task = null;
