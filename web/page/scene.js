// scene.js: the scene link. The scene as the program holds it (read after
// every frame), shown in #points: the five points' coordinates (in the
// fields that typed.js makes), the two turns and the selected point;
// #scene-link, a link to the page with that scene in the link's fragment,
// and "Copy link". A page opened by such a link starts with its scene: the
// program reads the text before its main runs (src/page_api.cpp); a link
// that cannot be read starts the default scene, and #notice says which
// part. This part touches #points, #scene-link, #notice and #copy-status,
// and asks the program only through program.js.

import {cut, linkNumber} from "./format.js";
import {t} from "./language.js";
import {factsRead, frameDone, languageSet, newRun} from "./parts.js";
import {facts, openText, readScene} from "./program.js";

var pointsTable = document.getElementById("points");
var sceneLink = document.getElementById("scene-link");
export var scene = null;  // the program's scene as the last frame left it (readScene), or null
var shownScene = "";  // the scene's text that #points and #scene-link show
var shownFrom = null; // what that text was made from, {scene, pageText}, or null
var unread = null;    // the link's part that the program could not read: {fault, part}
var copyState = "";   // what #copy-status says (its words' key), or ""
export var PAGE = location.href.split("#")[0];  // the page's own address, without its fragment
// The link's scene, as its fragment says it (percent escapes undone where
// they can be), split into its parts; none for none. Every run starts with
// it ("Start again" too). The teacher's words ("say=", tasks.js) stay as
// written, percent-encoded, for their reader: an "&" among them is "%26".
var linkParts = (function() {
  var parts = [];
  location.hash.slice(1).split("&").forEach(function(raw) {
    if (/^say=/.test(raw)) {
      parts.push(raw);
      return;
    }
    var text = raw;
    try { text = decodeURIComponent(text); } catch (e) { /* as it stands */ }
    parts.push.apply(parts, text.split("&"));
  });
  return parts.length === 1 && parts[0] === "" ? [] : parts;
})();
// The link's parts that are the page's own, not the program's (the meeting
// marked, "m=1"; the open task, "task="): each part that keeps one says so
// with linkPart. The program's reader refuses names it does not know, so
// they are taken out of the link's text before it reads it, and showScene
// adds them to the link again, in the order they were registered.
var pageParts = [];  // {pattern, now}
// A link to a scene opened in this very tab (pasted into the address bar,
// or this page's own link followed) changes only the fragment, which the
// browser does not load anew. Load it anew, so that it starts with the
// link's scene as it would in a new tab.
window.addEventListener("hashchange", function() { location.reload(); });

// A part of the link that is the page's own: its parts that match
// `pattern` are the page's, and are returned; now() gives the part that the
// link carries for the page as it stands, or "" for none.
export function linkPart(pattern, now) {
  pageParts.push({pattern: pattern, now: now});
  return linkParts.filter(function(part) { return pattern.test(part); });
}

function pagePart(part) {
  return pageParts.some(function(p) { return p.pattern.test(part); });
}

export function copyScene(from) {
  if (!from) return null;
  var copy = {turn: from.turn.slice(), selected: from.selected};
  facts.points.split("").forEach(function(name) { copy[name] = from[name].slice(); });
  return copy;
}

export function sceneText(s) {
  return facts.points.split("").map(function(name) {
    return name + "=" + s[name].map(linkNumber).join(",");
  }).join("&") + "&x=" + s.turn[0] + "&y=" + s.turn[1] + "&p=" + s.selected;
}

// Two scenes are the same when their texts would be: every coordinate the
// same double (-0 apart from 0, as in the text), the same turns and the
// same selected point. Compared number by number, as it is asked every
// frame; null is the same only as null.
export function sameScene(a, b) {
  if (!a || !b) return a === b;
  if (a.turn[0] !== b.turn[0] || a.turn[1] !== b.turn[1] || a.selected !== b.selected)
    return false;
  return facts.points.split("").every(function(name) {
    return a[name].every(function(v, axis) { return Object.is(v, b[name][axis]); });
  });
}

// The page's own parts of the link, as they stand: "" or "&" and each.
function pageText() {
  return pageParts.map(function(p) { return p.now(); }).filter(function(part) {
    return part !== "";
  }).map(function(part) { return "&" + part; }).join("");
}

// #points' turns and selected row, and #scene-link, for the scene as it
// stands and the page's own parts of the link. Also for another part
// whose link part changed.
export function showScene() {
  // The text is made only when what it is made from has changed.
  var own = pageText();
  if (shownFrom && sameScene(scene, shownFrom.scene) && own === shownFrom.pageText) return;
  shownFrom = {scene: scene, pageText: own};
  var text = scene ? sceneText(scene) + own : "";
  if (text === shownScene) return;
  shownScene = text;
  var rows = pointsTable.tBodies[0].rows;
  for (var i = 0; i < rows.length; i++) {
    var name = rows[i].getAttribute("data-point");
    if (scene && scene.selected === name) rows[i].setAttribute("aria-current", "true");
    else rows[i].removeAttribute("aria-current");
  }
  document.getElementById("turn-x").textContent = scene ? scene.turn[0] + "°" : "";
  document.getElementById("turn-y").textContent = scene ? scene.turn[1] + "°" : "";
  sceneLink.href = scene ? PAGE + "#" + text : PAGE;
}

// The end of a frame: the scene as the program left it, read once for
// every part, and shown.
frameDone.add(function() {
  scene = readScene();
  showScene();
});

// Hands the program the link's scene, before its main runs; a text that
// it cannot read leaves the default scene and says so in #notice.
function openScene() {
  var text = linkParts.filter(function(part) { return !pagePart(part); }).join("&");
  if (!text) return;
  unread = openText(text);
  showNotice();
}
factsRead.add(openScene);

// A new run: no scene until its first frame, no notice until its link is read.
function resetScene() {
  scene = null;
  unread = null;
  showScene();
  showNotice();
}
newRun.add(resetScene);

function showNotice() {
  var notice = document.getElementById("notice");
  notice.hidden = !unread;
  if (!unread) return;
  notice.textContent = t("unread", cut(unread.part, 80), t("fault." + unread.fault, facts.reach));
}
languageSet.add(showNotice);

// Copies `text`: the clipboard where the browser offers it, else the old
// way through a selection; done(ok) says whether it was copied. Nothing
// reaches the console.
export function copyText(text, done) {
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

// "Copy link"; where the copy is refused, #copy-status says how to copy the
// link by hand.
function copyLink() {
  copyText(sceneLink.href, function(ok) {
    copyState = ok ? "copied" : "notCopied";
    showCopyState();
  });
}

function showCopyState() {
  document.getElementById("copy-status").textContent = copyState ? t(copyState) : "";
}
languageSet.add(showCopyState);
document.getElementById("copy-link").addEventListener("click", copyLink);
