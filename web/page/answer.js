// answer.js: what the program says. #report shows what it prints, one
// message a frame (no live region: #spoken says the answer once it rests,
// speak.js); #history each change of the answer's kind, the newest
// HISTORY_KEPT of them, each headed by its frame's number; both in the
// triangle's colour of the answer's kind, as the program gives it (facts,
// showKindColours). Where the browser cannot run the program or draw its
// picture, #failed says what is missing and what to do. This part touches
// #report, #history and #failed, and reads of the program only what it
// prints, its answer and its colours. Nothing goes to the browser's console
// but the program's errors.

import {KINDS} from "./format.js";
import {t} from "./language.js";
import {factsRead, frameDone, languageSet, newRun} from "./parts.js";
import {answerKind, facts, frame, takePrinted} from "./program.js";

var HISTORY_KEPT = 200;  // entries of #history kept, the newest
// The corner of the triangle whose colour marks each kind on the page: the
// apex's blue for none, corner B's green and orange for a point and a piece.
var KIND_CORNERS = {none: 0, point: 1, piece: 1};
var report = document.getElementById("report");
var changes = document.getElementById("history");
export var message = "";  // the current message, its lines joined by "\n"
var kind = "";        // the kind of the last entry of #history
var failure = "";     // what #failed says (its words' key), or ""

// A new run: nothing said yet.
function resetAnswer() {
  message = "";
  kind = "";
  report.textContent = "";
  report.removeAttribute("data-kind");
  changes.textContent = "";
}
newRun.add(resetAnswer);

// The end of a frame: the lines it printed are its message.
function answerFrame() {
  var text = takePrinted().join("\n");
  if (text === message && frame > 1) return;
  message = text;
  var now = KINDS[answerKind()] || "other";
  report.textContent = text;
  report.setAttribute("data-kind", now);
  if (now === kind) return;
  kind = now;
  var entry = document.createElement("li");
  entry.setAttribute("data-frame", String(frame));
  entry.setAttribute("data-kind", now);
  entry.setAttribute("data-heading", t("frameHeading", frame));
  entry.textContent = text;
  changes.appendChild(entry);
  while (changes.children.length > HISTORY_KEPT) changes.removeChild(changes.firstChild);
  changes.scrollTop = changes.scrollHeight;
}
frameDone.add(answerFrame);

// The kinds' colours, as the program colours the triangle for each.
function showKindColours() {
  KINDS.forEach(function(name, answer) {
    var rgb = facts.colours[answer][KIND_CORNERS[name]];
    document.documentElement.style.setProperty("--" + name, "rgb(" + rgb.join(", ") + ")");
  });
}
factsRead.add(showKindColours);

// Each change's heading, "frame 12", in the page's language.
function showChangeHeadings() {
  Array.prototype.forEach.call(changes.children, function(entry) {
    entry.setAttribute("data-heading", t("frameHeading", entry.getAttribute("data-frame")));
  });
}
languageSet.add(showChangeHeadings);

// What this browser lacks to show the picture, in words for a teacher:
// the key of its words.
function missing() {
  if (typeof WebAssembly !== "object") return "noWasm";
  if (!window.WebGLRenderingContext) return "noWebgl";
  var probe = document.createElement("canvas").getContext("webgl");
  if (!probe) return "webglOff";
  var lose = probe.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();
  return "notStarted";
}

export function failed() {
  failure = missing();
  showFailure();
}

function showFailure() {
  var box = document.getElementById("failed");
  box.hidden = !failure;
  if (!failure) return;
  box.textContent = t(failure) + (failure === "webglOff" ? "" : t("otherBrowser"));
}
languageSet.add(showFailure);
