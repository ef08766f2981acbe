// guess.js: the answer predicted first ("Answer first").
//
// While #practice is on, or a task asks the student to find the answer
// (tasks.js, askGuess), the answer is hidden until the student has given
// theirs: the picture shows in grey (a CSS filter on the canvas, whose
// pixels stay the program's), and the report, the history, the meeting's
// marks, the overlay and the working are hidden, #spoken silent
// (hidingAnswer, the class answer-hidden on #app). The student picks the
// kind ([data-guess]: none, point, piece) and, for a point, types its
// coordinates (input[data-guess-axis]); #check compares the guess with the
// program's own answer (the working, why.js): the kind, and a point's
// coordinates within GUESS_TOLERANCE each, as a student computing by hand
// gets them. #practice-said, a status region, tells the verdict with the
// answer, and everything shows. A guess that is not a number is refused in
// #practice-notice and not counted. Points that move (a case, a typed
// value, a key, "New scene") hide the answer again; a turn does not.
// #practice-count counts the right answers of the session. Each guess
// checked is told to the parts that listen (onChecked). This part touches
// #practice, #practice-count, #guess and what it holds, #practice-said,
// #practice-notice and the class answer-hidden of #app.

import {app} from "./controls.js";
import {KINDS, cut} from "./format.js";
import {t} from "./language.js";
import {frameDone, languageSet, newRun} from "./parts.js";
import {answerWords, hideSpoken} from "./speak.js";
import {working} from "./why.js";

export var GUESS_TOLERANCE = 0.05;  // scene units: how far each typed coordinate may miss the point
var practiceSwitch = document.getElementById("practice");
var guessBox = document.getElementById("guess");
var guessButtons = Array.prototype.slice.call(document.querySelectorAll("[data-guess]"));
var guessFields = Array.prototype.slice.call(document.querySelectorAll("input[data-guess-axis]"));
var practiceSaid = document.getElementById("practice-said");
var practiceNotice = document.getElementById("practice-notice");
var practising = false;  // #practice is on
var asking = false;      // a task asks for the answer (tasks.js)
// The answer is hidden until the student's guess is checked (the class
// answer-hidden on #app; #spoken silent).
var hidingAnswer = false;
var guessKind = "";      // the kind picked, data-guess, or ""
// The last guess checked: {working: the working it was checked against,
// good: whether it was right}, or null once the points have moved.
export var lastGuess = null;
export var asked = 0;    // guesses checked and counted this session
export var right = 0;    // of them, right
var said = null;         // what #practice-said says: {key, w (the working), b}, or null
var refusal = null;      // what #practice-notice says: {key, a, b}, or null
var listeners = [];      // told of each guess counted: f(response, good)

// Whether the answer is hidden now.
export function answerHidden() {
  return hidingAnswer;
}

// Whether #practice is on.
export function practiceOn() {
  return practising;
}

// f(response, good) after each guess counted: response as a platform
// records it ("none", "point(x,y,z)", ...).
export function onChecked(f) {
  listeners.push(f);
}

// The counts, as a platform's kept state gives them back.
export function setCounts(r, a) {
  right = r;
  asked = a;
  showGuessWords();
}

// A task asks for the answer (on) or no longer does: the guess's controls
// shown and the answer hidden until it is checked.
export function askGuess(on) {
  if (asking === on) return;
  asking = on;
  forget();
  refusal = null;
  showGuessWords();
  showHidden();
}

function forget() {
  lastGuess = null;
  pickGuess("");
  guessFields.forEach(function(field) { field.value = ""; });
  said = null;
}

// A new run: its answer hidden again where practice is on.
newRun.add(function() {
  lastGuess = null;
  showHidden();
});

// The end of a frame: moved points hide the answer again.
frameDone.add(function() {
  if (!lastGuess || working === lastGuess.working) return;
  forget();
  showGuessWords();
  showHidden();
});

function showHidden() {
  var on = practising || asking;
  hidingAnswer = on && !lastGuess;
  app.classList.toggle("answer-hidden", hidingAnswer);
  hideSpoken(hidingAnswer);
  practiceSwitch.setAttribute("aria-checked", String(practising));
  guessBox.hidden = !on;
}

function pickGuess(kindName) {
  guessKind = kindName;
  guessButtons.forEach(function(button) {
    button.setAttribute("aria-pressed", String(button.getAttribute("data-guess") === kindName));
  });
}

// A typed coordinate: a decimal, with a point or a comma, a minus or the
// typographic minus; NaN for anything else.
function guessNumber(text) {
  var plain = text.trim().replace(",", ".").replace("−", "-");
  return /^[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)$/.test(plain) ? Number(plain) : NaN;
}

function near(p, q, within) {
  return [0, 1, 2].every(function(i) { return Math.abs(p[i] - q[i]) <= within; });
}

// Check: the guess against the program's answer, counted, and the answer
// shown. A point whose coordinates do not read is refused, not counted.
function check() {
  if (!(practising || asking) || lastGuess || !working) return;
  refusal = null;
  if (!guessKind) {
    refusal = {key: "guessNoKind"};
    showGuessWords();
    return;
  }
  var typed = null;
  if (guessKind === "point") {
    typed = guessFields.map(function(field) { return guessNumber(field.value); });
    var bad = typed.findIndex(isNaN);
    if (bad >= 0) {
      var field = guessFields[bad], text = field.value.trim();
      refusal = {key: text ? "guessNotNumber" : "guessEmpty",
                 a: cut(text, 20),
                 b: field.getAttribute("data-guess-axis")};
      showGuessWords();
      field.focus();
      return;
    }
  }
  var answer = KINDS[working.kind];
  var good = guessKind === answer &&
             (answer !== "point" || near(typed, working.ends[0], GUESS_TOLERANCE));
  asked++;
  if (good) right++;
  said = {key: good ? "guessRight" : guessKind === answer ? "guessFar" : "guessWrong",
          w: working, b: GUESS_TOLERANCE};
  lastGuess = {working: working, good: good};
  showGuessWords();
  showHidden();
  var response = guessKind === "point" ? "point(" + typed.join(",") + ")" : guessKind;
  listeners.forEach(function(f) { f(response, good); });
}

// The count, the verdict and the notice, in the page's language.
function showGuessWords() {
  document.getElementById("practice-count").textContent = t("rightCount", right, asked);
  practiceSaid.textContent = said ? t(said.key, answerWords(said.w), said.b) : "";
  practiceNotice.hidden = !refusal;
  practiceNotice.textContent = refusal ? t(refusal.key, refusal.a, refusal.b) : "";
}
languageSet.add(showGuessWords);

practiceSwitch.addEventListener("click", function() {
  practising = !practising;
  if (!asking) lastGuess = null;
  refusal = null;
  said = null;
  pickGuess("");
  showGuessWords();
  showHidden();
});
guessButtons.forEach(function(button) {
  button.addEventListener("click", function() {
    if (lastGuess) return;
    pickGuess(button.getAttribute("data-guess"));
  });
});
guessFields.forEach(function(field) {
  field.addEventListener("keydown", function(e) {
    if (e.key !== "Enter") return;
    e.preventDefault();
    check();
  });
});
document.getElementById("check").addEventListener("click", check);
showHidden();
