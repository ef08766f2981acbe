// speak.js: the answer for a screen reader. #spoken, a status region, says
// the answer in words of the page's language, with its coordinates as the
// page shows them (format.js, pointText), once it has changed and the points
// have rested for #spoken's data-rest milliseconds (half a second): a held
// key or the demonstration gives one announcement at its end, not one per
// frame, and a turn, which changes no answer, none. The picture's name and
// description (#picture-about, with its keys) are the markup's words. This
// part touches #spoken only.

import {pointText} from "./format.js";
import {t} from "./language.js";
import {frameDone, languageSet, newRun} from "./parts.js";
import {working} from "./why.js";

var spoken = document.getElementById("spoken");
var heard = null;  // the working whose rest is awaited or over (a new one as the points move)
var resting = 0;   // the timer that waits for the rest, or 0
var hidden = false;  // the answer is hidden while the student guesses it (practice.js)

// A new run: nothing awaited.
function resetSpoken() {
  clearTimeout(resting);
  resting = 0;
  heard = null;
}
newRun.add(resetSpoken);

// The answer of the working w in words, or "" for none.
export function answerWords(w) {
  if (!w) return "";
  var ends = w.ends.map(function(p) { return pointText(p); });
  return t(w.kind === 0 ? "spokenNone" : w.kind === 1 ? "spokenPoint" : "spokenPiece",
           ends[0], ends[1]);
}

// The end of a frame: points that moved start the rest anew.
function hearFrame() {
  if (working === heard) return;
  heard = working;
  clearTimeout(resting);
  resting = setTimeout(speak, Number(spoken.getAttribute("data-rest")));
}
frameDone.add(hearFrame);

// The answer said, unless it is what #spoken says already, or is hidden
// while the student guesses it (practice.js).
function speak() {
  resting = 0;
  if (hidden) return;
  var text = answerWords(working);
  if (text === spoken.textContent) return;
  spoken.textContent = text;
}

// In another language: said again at once, unless a rest is awaited.
function showSpoken() {
  if (!resting) speak();
}
languageSet.add(showSpoken);

// The answer hidden while the student guesses it, or shown again: hidden,
// #spoken says nothing; shown, it says the answer once the points rest.
export function hideSpoken(hide) {
  hidden = hide;
  if (hide) spoken.textContent = "";
}

// One sentence said at once, after the person has asked for it (a view, a
// switch): `plain` instead while the answer is hidden, where `text` tells
// of it. Said anew even where #spoken says the same already.
export function sayNow(text, plain) {
  clearTimeout(resting);
  resting = 0;
  heard = working;
  var now = hidden ? plain : text;
  spoken.textContent = now === spoken.textContent ? now + "\u00a0" : now;
}
