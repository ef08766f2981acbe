// platform.js: the school's learning platform, where the page runs as a
// SCORM package (build-web/kolvanta-scorm12.zip, kolvanta-scorm2004.zip).
// This is the one module that talks to it; practice.js tells it what the
// student did through the functions exported below, and nothing else
// reaches the platform.
//
// The platform is found as SCORM says: its API object, window.API (SCORM
// 1.2) or window.API_1484_11 (SCORM 2004), on this window or one of its
// parents, at most SEARCH_DEPTH levels up, then on the opener's chain. A
// frame of another origin hides its API (reading it throws), and counts as
// none. Where none is found (the page from disk, on a web site) nothing
// here does anything, and the page is as it always was.
//
// Where one is found: Initialize(""), and the attempt marked incomplete;
// each task done and each guess checked an interaction, the score after
// each (0 to 100: SCORE_PER_TASK for each task done, SCORE_PER_GUESS for
// each guess right, up to GUESSES_SCORED of them), and a Commit after each
// change. Once every task is done, passed where the score meets the
// mastery score that the platform says (from the package's manifest), or
// completed. At the end (pagehide) the state to resume from goes to
// cmi.suspend_data (with exit "suspend" while the worksheet is not done),
// then Finish / Terminate. The next launch with entry "resume" reads that
// state back (practice.js, through program.js's readResume).
//
// The platform is outside text too: a call that throws or answers "false"
// is caught, #platform-notice says so once, and nothing else changes; so
// does a kept state that does not read, and the page starts afresh. An
// Initialize that fails leaves the page as without a platform.

import {t} from "./language.js";
import {languageSet} from "./parts.js";

var SEARCH_DEPTH = 7;    // frames: how many parents up the platform's API is looked for
export var SCORE_PER_TASK = 16;  // score points for each task done (five make 80)
export var SCORE_PER_GUESS = 4;  // score points for each guess right, up to GUESSES_SCORED
export var GUESSES_SCORED = 5;   // guesses: how many right ones count towards the score

// Each version's calls and data model names, side by side: what the page
// calls it, SCORM 1.2's, SCORM 2004's.
var NAMES = [
  ["object", "API", "API_1484_11"],
  ["initialize", "LMSInitialize", "Initialize"],
  ["finish", "LMSFinish", "Terminate"],
  ["get", "LMSGetValue", "GetValue"],
  ["set", "LMSSetValue", "SetValue"],
  ["commit", "LMSCommit", "Commit"],
  ["status", "cmi.core.lesson_status", "cmi.completion_status"],
  ["entry", "cmi.core.entry", "cmi.entry"],
  ["exit", "cmi.core.exit", "cmi.exit"],
  ["score", "cmi.core.score", "cmi.score"],
  ["mastery", "cmi.student_data.mastery_score", "cmi.scaled_passing_score"],
  ["name", "cmi.core.student_name", "cmi.learner_name"],
  ["response", "student_response", "learner_response"],
  ["wrong", "wrong", "incorrect"],
];
var VERSIONS = {"1.2": {}, "2004": {}};  // NAMES by version: {object: "API", ...}
NAMES.forEach(function(row) {
  VERSIONS["1.2"][row[0]] = row[1];
  VERSIONS["2004"][row[0]] = row[2];
});

var api = null;        // the platform's API object while the page talks to it, or null
var names = null;      // VERSIONS' entry for its version, or null
// What #platform-notice says, its words' keys: "platformRefused" (a call
// threw or answered "false"), "resumeDamaged" (the kept state did not read).
var faults = [];
var resumed = "";      // the suspend data handed back at a resumed launch, or ""
var learner = "";      // the learner's name as the platform gives it (shown, never kept), or ""
var interactions = 0;  // interactions recorded so far, the next one's index
var finished = false;  // Finish / Terminate has been called
var leaving = null;    // practice.js's function giving the state to keep: {state, done}
var startedAt = performance.now();  // milliseconds of the page's clock: when this launch began

// The platform's API on `start` or one of its parents, at most SEARCH_DEPTH
// up: {api, version}, or null.
function searchFrom(start) {
  var at = start;
  for (var level = 0; at && level <= SEARCH_DEPTH; level++) {
    try {
      if (at.API_1484_11) return {api: at.API_1484_11, version: "2004"};
      if (at.API) return {api: at.API, version: "1.2"};
    } catch (e) { /* another origin's frame: none here */ }
    var parent = null;
    try { parent = at.parent; } catch (e) { parent = null; }
    if (!parent || parent === at) break;
    at = parent;
  }
  return null;
}

function findPlatform() {
  var found = searchFrom(window);
  if (!found) {
    var opener = null;
    try { opener = window.opener; } catch (e) { opener = null; }
    if (opener) found = searchFrom(opener);
  }
  return found;
}

// One call of the platform: its answer as a string, or null where it threw.
function call(name) {
  var args = Array.prototype.slice.call(arguments, 1);
  try {
    var answer = api[name].apply(api, args);
    return answer === undefined || answer === null ? "" : String(answer);
  } catch (e) {
    return null;
  }
}

// A call whose answer must be "true": false, and the notice, where it is not.
function must(name) {
  var answer = call.apply(null, arguments);
  if (answer === "true") return true;
  fault("platformRefused");
  return false;
}

function fault(key) {
  if (faults.indexOf(key) < 0) faults.push(key);
  showPlatformNotice();
}

function get(element) {
  var value = call(names.get, element);
  return value === null ? "" : value;
}

function set(element, value) {
  return must(names.set, element, String(value));
}

// Sets each [element, value] in turn, then commits them: one change.
function change(pairs) {
  if (!api || finished) return;
  pairs.forEach(function(pair) { set(pair[0], pair[1]); });
  must(names.commit, "");
}

// The score for `tasks` done and `right` guesses right: 0 to 100.
export function scoreOf(tasks, right) {
  return SCORE_PER_TASK * tasks + SCORE_PER_GUESS * Math.min(right, GUESSES_SCORED);
}

// Whether the page is talking to a platform.
export function onPlatform() {
  return !!api;
}

// The state kept at the last visit, where this launch resumes it; "".
export function resumeText() {
  return resumed;
}

// The learner's name as the platform gives it, for a greeting only; "".
export function learnerName() {
  return learner;
}

// The kept state could not be read: a fresh start, and the notice says so.
export function resumeRefused() {
  resumed = "";
  fault("resumeDamaged");
}

// `leave` gives, at the end, {state: the text to resume from, done: every
// task of the worksheet is done}.
export function keepOnLeaving(leave) {
  leaving = leave;
}

// A task done: an interaction, with the score; `all`, every task is done.
export function taskDone(name, score, all) {
  if (!api) return;
  var at = "cmi.interactions." + interactions++ + ".";
  change([[at + "id", "task-" + name], [at + "type", "performance"],
          [at + "result", "correct"]].concat(scorePairs(score, all)));
}

// A guess checked: `response` the student's answer ("none", "piece",
// "point(x,y,z)"), `good` whether it was right.
export function guessChecked(response, good, score, all) {
  if (!api) return;
  var n = interactions++, at = "cmi.interactions." + n + ".";
  change([[at + "id", "guess-" + n], [at + "type", "fill-in"],
          [at + names.response, response], [at + "result", good ? "correct" : names.wrong]]
         .concat(scorePairs(score, all)));
}

// The score's elements, and the status once every task is done.
function scorePairs(score, all) {
  var pairs = [[names.score + ".raw", score], [names.score + ".min", 0],
               [names.score + ".max", 100]];
  if (names === VERSIONS["2004"]) pairs.push(["cmi.score.scaled", score / 100]);
  if (!all) return pairs;
  var given = get(names.mastery).trim();
  var mastery = given === "" ? NaN : Number(given);
  var met = isFinite(mastery) &&
            (names === VERSIONS["2004"] ? score / 100 >= mastery : score >= mastery);
  if (names === VERSIONS["1.2"]) {
    pairs.push([names.status, met ? "passed" : "completed"]);
  } else {
    pairs.push([names.status, "completed"]);
    pairs.push(["cmi.success_status", met ? "passed" : isFinite(mastery) ? "failed" : "unknown"]);
  }
  return pairs;
}

// This launch's time, as each version writes a time span.
function sessionTime() {
  var seconds = Math.max(0, Math.round((performance.now() - startedAt) / 1000));
  if (names === VERSIONS["2004"]) return "PT" + seconds + "S";
  function two(n) { return (n < 10 ? "0" : "") + n; }
  return two(Math.min(9999, Math.floor(seconds / 3600))) + ":" +
         two(Math.floor(seconds / 60) % 60) + ":" + two(seconds % 60);
}

// The end: the state to resume from, then Finish / Terminate, once.
function leave() {
  if (!api || finished) return;
  var kept = leaving ? leaving() : null;
  if (kept) {
    set("cmi.suspend_data", kept.state);
    if (!kept.done) set(names.exit, "suspend");
    else if (names === VERSIONS["2004"]) set(names.exit, "normal");
  }
  set(names === VERSIONS["2004"] ? "cmi.session_time" : "cmi.core.session_time", sessionTime());
  must(names.commit, "");
  finished = true;
  must(names.finish, "");
}

// The start: Initialize(""), what the platform hands back, and the attempt
// marked incomplete unless it is done already.
function connect() {
  var found = findPlatform();
  if (!found) return;
  api = found.api;
  names = VERSIONS[found.version];
  if (typeof api[names.initialize] !== "function" || !must(names.initialize, "")) {
    api = null;
    return;
  }
  learner = get(names.name);
  interactions = Math.max(0, Number.parseInt(get("cmi.interactions._count"), 10) || 0);
  if (get(names.entry) === "resume") resumed = get("cmi.suspend_data");
  var status = get(names.status);
  var changes = [];
  if (status !== "passed" && status !== "completed") changes.push([names.status, "incomplete"]);
  if (names === VERSIONS["2004"] && get("cmi.success_status") !== "passed")
    changes.push(["cmi.success_status", "unknown"]);
  change(changes);
}

function showPlatformNotice() {
  var notice = document.getElementById("platform-notice");
  notice.hidden = !faults.length;
  notice.textContent = faults.map(function(key) { return t(key); }).join(" ");
  var greeting = document.getElementById("greeting");
  // "Last, First" as SCORM writes it: the first name.
  var first = learner.indexOf(",") >= 0 ? learner.slice(learner.indexOf(",") + 1).trim() : learner;
  greeting.hidden = !first;
  greeting.textContent = first ? t("greeting", first.slice(0, 60)) : "";
}
languageSet.add(showPlatformNotice);

window.addEventListener("pagehide", leave);
connect();
