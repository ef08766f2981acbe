// platform.js: the school's learning platform, where the page runs as a
// SCORM package (build-web/kolvanta-scorm12.zip, kolvanta-scorm2004.zip,
// or one that the page made of a teacher's worksheet, package.js). This
// is the one module that talks to it; practice.js tells it what the
// student did through the functions exported below, and nothing else
// reaches the platform.
//
// Each package names its version at launch, in the query of its SCO's
// address (?scorm=1.2 or ?scorm=2004), and the page then speaks that
// version only: a platform that offers both API objects gets the calls of
// the version its package declares. Launched without it (an older
// package), the page speaks whichever it finds, 2004 before 1.2.
//
// The platform is found as SCORM says: its API object, window.API (SCORM
// 1.2) or window.API_1484_11 (SCORM 2004), on this window or one of its
// parents, at most SEARCH_DEPTH levels up, then on the opener's chain. A
// frame of another origin hides its API (reading it throws), and counts as
// none. Where none is found (the page from disk, on a web site) nothing
// here does anything, and the page is as it always was.
//
// Where one is found: Initialize(""), and the attempt marked incomplete;
// each task done and each guess checked an interaction, numbered after
// those the platform holds already (a resumed attempt keeps its earlier
// ones), the score after each (score.js), and a Commit after each change.
// Once every task is done, passed where the score meets the mastery score
// that the platform says (from the package's manifest), or completed. At
// the end (pagehide) the state to resume from goes to cmi.suspend_data
// (with exit "suspend" while the worksheet is not done), the session's
// time, a Commit, then Finish / Terminate. The next launch with entry
// "resume" reads that state back (practice.js, through program.js's
// readResume). The learner's name is read for the greeting only: nothing
// of it is ever set.
//
// The platform is outside text too: a call that throws or answers "false"
// is caught, #platform-notice says so once, and nothing else changes; so
// does a kept state that does not read, and the page starts afresh. An
// Initialize that fails leaves the page as without a platform.

import {t} from "./language.js";
import {languageSet} from "./parts.js";
import {MAX, scoreOf} from "./score.js";

var SEARCH_DEPTH = 7;    // frames: how many parents up the platform's API is looked for

// This launch's time span, `seconds` long, as each version writes one.
function hoursMinutesSeconds(seconds) {
  function two(n) { return (n < 10 ? "0" : "") + n; }
  return two(Math.min(9999, Math.floor(seconds / 3600))) + ":" +
         two(Math.floor(seconds / 60) % 60) + ":" + two(seconds % 60);
}
function duration(seconds) {
  return "PT" + seconds + "S";
}

// Each version's calls, data model names and values, side by side: what
// the page calls it, SCORM 1.2's, SCORM 2004's. null: the version has no
// such element, and the page sets nothing there.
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
  // The exit of an attempt whose worksheet is done (1.2 has none but "").
  ["exitDone", null, "normal"],
  ["score", "cmi.core.score", "cmi.score"],
  ["scaled", null, "cmi.score.scaled"],
  ["mastery", "cmi.student_data.mastery_score", "cmi.scaled_passing_score"],
  // What the mastery score is counted in: points of 100, or a fraction.
  ["masteryUnit", 1, 100],
  ["name", "cmi.core.student_name", "cmi.learner_name"],
  ["response", "student_response", "learner_response"],
  ["wrong", "wrong", "incorrect"],
  ["sessionTime", "cmi.core.session_time", "cmi.session_time"],
  ["timeSpan", hoursMinutesSeconds, duration],
  // The status once every task is done: the mastery score met, not met,
  // or none given.
  ["statusMet", "passed", "completed"],
  ["statusNotMet", "completed", "completed"],
  ["success", null, "cmi.success_status"],
  ["successMet", null, "passed"],
  ["successNotMet", null, "failed"],
  ["successUnknown", null, "unknown"],
];
var VERSIONS = {"1.2": {}, "2004": {}};  // NAMES by version: {object: "API", ...}
NAMES.forEach(function(row) {
  VERSIONS["1.2"][row[0]] = row[1];
  VERSIONS["2004"][row[0]] = row[2];
});

// The version that this launch's package declares (?scorm=), or null.
export function launchVersion() {
  var named = new URLSearchParams(location.search).get("scorm");
  return VERSIONS.hasOwnProperty(named) ? named : null;
}

var api = null;        // the platform's API object while the page talks to it, or null
var names = null;      // VERSIONS' entry for its version, or null
var version = null;    // that version, "1.2" or "2004", or null
// What #platform-notice says, its words' keys: "platformRefused" (a call
// threw or answered "false"), "resumeDamaged" (the kept state did not read),
// "resumeOtherSheet" (the kept state was another worksheet's).
var faults = [];
var resumed = "";      // the suspend data handed back at a resumed launch, or ""
var learner = "";      // the learner's name as the platform gives it (shown, never kept), or ""
var interactions = 0;  // interactions the platform holds, the next one's index
var finished = false;  // Finish / Terminate has been called
var leaving = null;    // practice.js's function giving the state to keep: {state, done}
var startedAt = performance.now();  // milliseconds of the page's clock: when this launch began

// The platform's API on `start` or one of its parents, at most SEARCH_DEPTH
// up, of one of `versions` (in that order at each level): {api, version},
// or null.
function searchFrom(start, versions) {
  var at = start;
  for (var level = 0; at && level <= SEARCH_DEPTH; level++) {
    for (var i = 0; i < versions.length; i++) {
      try {
        var found = at[VERSIONS[versions[i]].object];
        if (found) return {api: found, version: versions[i]};
      } catch (e) { /* another origin's frame: none here */ }
    }
    var parent = null;
    try { parent = at.parent; } catch (e) { parent = null; }
    if (!parent || parent === at) break;
    at = parent;
  }
  return null;
}

function findPlatform() {
  var named = launchVersion();
  var versions = named ? [named] : ["2004", "1.2"];
  var found = searchFrom(window, versions);
  if (!found) {
    var opener = null;
    try { opener = window.opener; } catch (e) { opener = null; }
    if (opener) found = searchFrom(opener, versions);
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

// Sets each [element, value] in turn, but those the version has no
// element for, then commits them: one change.
function change(pairs) {
  if (!api || finished) return;
  pairs.forEach(function(pair) {
    if (pair[0] !== null && pair[1] !== null) set(pair[0], pair[1]);
  });
  must(names.commit, "");
}

// Whether the page is talking to a platform.
export function onPlatform() {
  return !!api;
}

// The version the page speaks with the platform, "1.2" or "2004", or null.
export function platformVersion() {
  return api ? version : null;
}

// The state kept at the last visit, where this launch resumes it; "".
export function resumeText() {
  return resumed;
}

// The learner's name as the platform gives it, for a greeting only; "".
export function learnerName() {
  return learner;
}

// The kept state could not be read (`otherSheet`: it was another
// worksheet's): a fresh start, and the notice says so.
export function resumeRefused(otherSheet) {
  resumed = "";
  fault(otherSheet ? "resumeOtherSheet" : "resumeDamaged");
}

// `leave` gives, at the end, {state: the text to resume from, done: every
// task of the worksheet is done}.
export function keepOnLeaving(leave) {
  leaving = leave;
}

// A task done: an interaction named "task-" + `name`, with the score.
// `progress`: {done: tasks done, count: the worksheet's tasks, right:
// guesses right, own: the worksheet is the page's own}.
export function taskDone(name, progress) {
  if (!api) return;
  var at = "cmi.interactions." + interactions++ + ".";
  change([[at + "id", "task-" + name], [at + "type", "performance"],
          [at + "result", "correct"]].concat(scorePairs(progress)));
}

// A guess checked: `response` the student's answer ("none", "piece",
// "point(x,y,z)"), `good` whether it was right; `progress` as taskDone's.
export function guessChecked(response, good, progress) {
  if (!api) return;
  var n = interactions++, at = "cmi.interactions." + n + ".";
  change([[at + "id", "guess-" + n], [at + "type", "fill-in"],
          [at + names.response, response], [at + "result", good ? "correct" : names.wrong]]
         .concat(scorePairs(progress)));
}

// The score's elements, and the status once every task is done.
function scorePairs(progress) {
  var score = scoreOf(progress.done, progress.right, progress.count, progress.own);
  var pairs = [[names.score + ".raw", score], [names.score + ".min", 0],
               [names.score + ".max", MAX], [names.scaled, score / MAX]];
  if (!(progress.count > 0 && progress.done >= progress.count)) return pairs;
  var given = get(names.mastery).trim();
  var mastery = given === "" ? NaN : Number(given);
  var known = isFinite(mastery);
  var met = known && score / names.masteryUnit >= mastery;
  pairs.push([names.status, met ? names.statusMet : names.statusNotMet]);
  pairs.push([names.success, met ? names.successMet :
                             known ? names.successNotMet : names.successUnknown]);
  return pairs;
}

// The end: the state to resume from, the session's time, a Commit, then
// Finish / Terminate, once.
function leave() {
  if (!api || finished) return;
  var kept = leaving ? leaving() : null;
  if (kept) {
    set("cmi.suspend_data", kept.state);
    var exit = kept.done ? names.exitDone : "suspend";
    if (exit !== null) set(names.exit, exit);
  }
  var seconds = Math.max(0, Math.round((performance.now() - startedAt) / 1000));
  set(names.sessionTime, names.timeSpan(seconds));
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
  version = found.version;
  names = VERSIONS[version];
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
  if (names.success !== null && get(names.success) !== names.successMet)
    changes.push([names.success, names.successUnknown]);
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
