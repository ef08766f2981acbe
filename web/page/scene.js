// scene.js: the scene link. The scene as the program holds it (read after
// every frame), shown in #points: the five points' coordinates (in the
// fields that typed.js makes), the two turns and the selected point;
// #scene-link, a link to the page with that scene in the link's fragment,
// and "Copy link". A page opened by such a link starts with its scene: the
// program reads the text before its main runs (src/page_api.cpp); a link
// that cannot be read starts the default scene, and #notice says which
// part. This part touches #points, #scene-link, #notice and #copy-status,
// and asks the program only through its kolvanta_* functions.

var pointsTable = document.getElementById("points");
var sceneLink = document.getElementById("scene-link");
var shownScene = "";  // the scene's text that #points and #scene-link show
var shownFrom = null; // what that text was made from, {scene, marking, task}, or null
var unread = null;    // the link's part that the program could not read: {fault, part}
var copyState = "";   // what #copy-status says (its words' key), or ""
var PAGE = location.href.split("#")[0];
// The link's scene, as its fragment says it (percent escapes undone where
// they can be); "" for none. Every run starts with it ("Start again" too).
var linkText = (function() {
  var text = location.hash.slice(1);
  try { return decodeURIComponent(text); } catch (e) { return text; }
})();
// The link's parts that are the page's own, not the program's: "m=1", the
// meeting marked (meeting.js), and "task=" with a task's name
// (practice.js). The program's reader refuses names it does not know, so
// they are taken out of linkText before it reads the text, and showScene
// adds them to the link again.
var PAGE_PART = /^(m=1|task=.*)$/;
var linkPageParts = linkText.split("&").filter(function(part) { return PAGE_PART.test(part); });
linkText = linkText.split("&").filter(function(part) { return !PAGE_PART.test(part); }).join("&");
// A link to a scene opened in this very tab (pasted into the address bar,
// or this page's own link followed) changes only the fragment, which the
// browser does not load anew. Load it anew, so that it starts with the
// link's scene as it would in a new tab.
window.addEventListener("hashchange", function() { location.reload(); });

// The scene as the program holds it now:
// doubles and whole degrees.
function readScene() {
  if (!program || !program._kolvanta_coordinate || !facts) return null;
  var names = facts.points;  // in the order of kolvanta_coordinate
  var read = {};
  for (var i = 0; i < names.length; i++)
    read[names[i]] = [0, 1, 2].map(function(axis) {
      return program._kolvanta_coordinate(i, axis);
    });
  read.turn = [program._kolvanta_turn(0), program._kolvanta_turn(1)];
  read.selected = String.fromCharCode(program._kolvanta_selected_point());
  return read;
}

function copyScene(from) {
  if (!from) return null;
  var copy = {turn: from.turn.slice(), selected: from.selected};
  facts.points.split("").forEach(function(name) { copy[name] = from[name].slice(); });
  return copy;
}

// A number in the link: JavaScript's shortest form that reads back to the
// same double, as the program's reader takes it (-0 kept as "-0").
function linkNumber(v) { return Object.is(v, -0) ? "-0" : String(v); }

function sceneText(s) {
  return facts.points.split("").map(function(name) {
    return name + "=" + s[name].map(linkNumber).join(",");
  }).join("&") + "&x=" + s.turn[0] + "&y=" + s.turn[1] + "&p=" + s.selected;
}

// Two scenes are the same when their texts would be: every coordinate the
// same double (-0 apart from 0, as in the text), the same turns and the
// same selected point. Compared number by number, as it is asked every
// frame; null is the same only as null.
function sameScene(a, b) {
  if (!a || !b) return a === b;
  if (a.turn[0] !== b.turn[0] || a.turn[1] !== b.turn[1] || a.selected !== b.selected)
    return false;
  return facts.points.split("").every(function(name) {
    return a[name].every(function(v, axis) { return Object.is(v, b[name][axis]); });
  });
}

// A coordinate as a person reads it. The keys move a point by tenths,
// the demonstration moves the segment by 1/600 of a unit a frame: four
// decimals show every step of either (each changes the fourth decimal
// or an earlier one), and a value on the tenths' grid shows as such
// ("-5.9", not "-5.9000", nor the rounding noise of "-5.8999999999999995").
// Trailing zeros go, one decimal at least stays; a value that rounds to
// zero shows "0.0", whatever its sign. The decimal point is the one of
// the program's answer beside it, in both languages.
function shown(v) {
  var text = v.toFixed(4).replace(/0+$/, "").replace(/\.$/, ".0");
  return text === "-0.0" ? "0.0" : text;
}

function showScene() {
  // The text is made only when what it is made from has changed.
  if (shownFrom && sameScene(scene, shownFrom.scene) && marking === shownFrom.marking &&
      task === shownFrom.task)
    return;
  shownFrom = {scene: scene, marking: marking, task: task};
  var text = scene ? sceneText(scene) + (marking ? "&m=1" : "") +
                     (task ? "&task=" + encodeURIComponent(task) : "") : "";
  if (text === shownScene) return;
  shownScene = text;
  var rows = pointsTable.tBodies[0].rows;
  showTyped();
  for (var i = 0; i < rows.length; i++) {
    var name = rows[i].getAttribute("data-point");
    if (scene && scene.selected === name) rows[i].setAttribute("aria-current", "true");
    else rows[i].removeAttribute("aria-current");
  }
  document.getElementById("turn-x").textContent = scene ? scene.turn[0] + "°" : "";
  document.getElementById("turn-y").textContent = scene ? scene.turn[1] + "°" : "";
  sceneLink.href = scene ? PAGE + "#" + text : PAGE;
}

// Hands the program a scene's text, over its scene (kolvanta_open_scene):
// null when it reads, else {fault, part}, the part it could not read.
function openText(run, text) {
  var size = run.lengthBytesUTF8(text) + 1, at = run._malloc(size);
  run.stringToUTF8(text, at, size);
  var fault = run._kolvanta_open_scene(at);
  run._free(at);
  return fault ? {fault: fault, part: run.UTF8ToString(run._kolvanta_unread_part())} : null;
}

// Hands the program the link's scene, before its main runs; a text that
// it cannot read leaves the default scene and says so in #notice.
function openScene(run) {
  if (!linkText) return;
  unread = openText(run, linkText);
  showNotice();
}

// A new run: no scene until its first frame, no notice until its link is read.
function resetScene() {
  scene = null;
  unread = null;
  showScene();
  showNotice();
}

function showNotice() {
  var notice = document.getElementById("notice");
  notice.hidden = !unread;
  if (!unread) return;
  var part = unread.part.length > 80 ? unread.part.slice(0, 79) + "…" : unread.part;
  notice.textContent = t("unread", part, t("fault." + unread.fault, facts.reach));
}

// "Copy link": the clipboard where the browser offers it, else the old
// way through a selection; where both are refused, #copy-status says how
// to copy the link by hand. Nothing reaches the console.
function copyLink() {
  var text = sceneLink.href;
  function done(ok) {
    copyState = ok ? "copied" : "notCopied";
    showCopyState();
  }
  function byHand() {
    var area = document.createElement("textarea");
    area.value = text;
    area.setAttribute("readonly", "");
    area.style.position = "fixed";
    area.style.opacity = "0";
    document.body.appendChild(area);
    area.select();
    var ok = false;
    try { ok = document.execCommand("copy"); } catch (e) { ok = false; }
    document.body.removeChild(area);
    done(ok);
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    var writing;
    try { writing = navigator.clipboard.writeText(text); } catch (e) { writing = null; }
    if (writing) writing.then(function() { done(true); }, byHand);
    else byHand();
  } else {
    byHand();
  }
}

function showCopyState() {
  document.getElementById("copy-status").textContent = copyState ? t(copyState) : "";
}
document.getElementById("copy-link").addEventListener("click", copyLink);
