// package.js: the teacher's worksheet as a SCORM package for the school's
// learning platform, made in the page itself, with no server and no
// network: #package-scorm12 downloads a SCORM 1.2 zip, #package-scorm2004
// a SCORM 2004 (4th edition) one, titled as #sheet-title says (where she
// typed nothing, by the first task). The worksheet is the maker's as it
// stands (worksheet.js); where the maker holds none, a teacher's worksheet
// opened by a link, or else the page's own five tasks.
//
// Each zip holds imsmanifest.xml at its root and kolvanta.html, this very
// page, byte for byte the one file (the build's page-self gives its text
// back, from disk and from the site alike: make_page.mjs). The manifest is
// the build's own template for its version (web/scorm), as package.py
// fills it for the built packages: the teacher's title for the
// organisation and the item, a description that lists the tasks and says
// the score rule, the mastery score (score.js). Its one SCO is
// kolvanta.html?scorm=VERSION, so the page inside speaks the version that
// its package declares (platform.js), and the item's parameters carry the
// worksheet as the page's link carries it ("#" and its link part), which a
// platform puts after the SCO's address at launch.
//
// The zips are written by fflate (npm, web/page/package-lock.json); each
// entry has a fixed date, so the same worksheet makes the same zip.

import {zipSync} from "fflate";

import {language, t} from "./language.js";
import {languageSet} from "./parts.js";
import {onPlatform} from "./platform.js";
import {MASTERY, MAX, scoreSaid} from "./score.js";
import {taskName} from "./tasks.js";
import {WORDS} from "./words.js";
import {openSheet, sheetChecksum, sheetLinkPart, sheetTasks} from "./worksheet.js";
import manifest12 from "../scorm/imsmanifest-12.xml";
import manifest2004 from "../scorm/imsmanifest-2004.xml";

var TITLE_MOST = 200;   // characters of a title kept in the manifest
var NAME_MOST = 60;     // characters of a title kept in a file's name
var ENTRY_DATE = "2020-01-01T00:00:00";  // every entry's date (package.py's too)

// Each version: its manifest's template, the mastery score as it writes
// it, and its file name's end.
var VERSIONS = {
  "1.2": {template: manifest12, mastery: String(MASTERY), file: "scorm12"},
  "2004": {template: manifest2004, mastery: String(MASTERY / MAX), file: "scorm2004"},
};

var titleField = document.getElementById("sheet-title");
var packageSaid = document.getElementById("package-said");
var made = null;   // the last zip downloaded: {key, name}, for #package-said, or null

// This page's own text, byte for byte the one file: its pieces in
// page-self, with each element's text in place of its number.
export function selfPage() {
  var self = JSON.parse(document.getElementById("page-self").textContent);
  return self.pieces.map(function(piece) {
    return typeof piece === "string" ? piece : document.getElementById(self.holes[piece]).textContent;
  }).join("");
}

function escapeXml(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
             .replace(/"/g, "&quot;").replace(/'/g, "&apos;");
}

// What XML 1.0 cannot hold (controls but tab, line feed and carriage
// return; lone surrogates; U+FFFE, U+FFFF) taken out of a text.
function xmlText(text) {
  return text.replace(/[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]/g, "")
             .replace(/[\ud800-\udbff](?![\udc00-\udfff])|(^|[^\ud800-\udbff])[\udc00-\udfff]/g,
                      "$1");
}

// At most `most` characters (code points) of `text`.
function firstOf(text, most) {
  return Array.from(text).slice(0, most).join("");
}

// A task as the description and the default title say it: her words, or
// its goal in the page's language; the page's own, its words.
function taskWords(task) {
  return (task.words || task.say || "").trim() || task.goal || "";
}

function capital(text) {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

// The title the worksheet gets where she typed none: its first task's.
export function defaultTitle(tasks) {
  var first = tasks.length ? firstOf(taskWords(tasks[0]).replace(/\s+/g, " "), NAME_MOST) : "";
  return first || "Kolvanta";
}

// Whether the character `c` (one code point) may stand in a file's name:
// ASCII's letters, digits, "_" and "-", and beyond Latin-1's signs the
// letters of every script; not a space, a control, a quote, a mark of
// punctuation or a sign of the ranges below, nor anything that a system
// reads in a path ("/", "\", ":", "*", "?", "<", ">", "|", ".").
function nameCharacter(c) {
  if (/^[0-9A-Za-z_-]$/.test(c)) return true;
  var code = c.codePointAt(0);
  if (code < 0xc0 || code === 0xd7 || code === 0xf7) return false;  // ASCII, Latin-1's signs
  if (code >= 0x2000 && code <= 0x2bff) return false;   // spaces, quotes, arrows, signs
  if (code >= 0x3000 && code <= 0x303f) return false;   // CJK spaces and punctuation
  if (code >= 0xfe00 && code <= 0xfe0f) return false;   // variation selectors
  if (code >= 0xff00 && code <= 0xff20) return false;   // full-width punctuation
  if (code >= 0xd800 && code <= 0xdfff) return false;   // a lone surrogate
  if (code === 0xfeff || code >= 0xfff0 && code <= 0xffff) return false;
  if (code === 0x1680 || code === 0x180e || (code >= 0xe0000 && code <= 0xe007f)) return false;
  return !/\s/.test(c);
}

// The zip's file name for `version` ("1.2" or "2004"): kolvanta-<title>-
// scorm12.zip, the title (in Unicode's composed form) with what may stand
// in a name kept, every run of anything else one "-", none at its ends, at
// most NAME_MOST characters of it.
export function packageName(title, version) {
  var kept = Array.from(title.normalize("NFC")).map(function(c) {
    return nameCharacter(c) ? c : "-";
  }).join("").replace(/-+/g, "-").replace(/^-|-$/g, "");
  kept = firstOf(kept, NAME_MOST).replace(/-$/, "");
  return "kolvanta-" + (kept ? kept + "-" : "") + VERSIONS[version].file + ".zip";
}

// The manifest for `version` of `sheet`: {title, tasks: [{goal, say,
// words: as the page says the task}], link: the worksheet's link part or
// "", checksum, own}.
export function manifestOf(version, sheet) {
  var title = xmlText(firstOf(sheet.title.trim() || defaultTitle(sheet.tasks), TITLE_MOST));
  var listed = sheet.tasks.map(function(task, i) {
    return (i + 1) + ". " + xmlText(taskWords(task));
  }).join("; ");
  var description = "Kolvanta, a 3-D geometry lesson: the worksheet \u201c" + title + "\u201d, " +
                    sheet.tasks.length + " tasks that check themselves: " + listed + ". " +
                    capital(scoreSaid(sheet.tasks.length, sheet.own)) + ".";
  var lang = (WORDS[language] || WORDS.en).lang;
  var filled = {
    "@IDENTIFIER@": "kolvanta-" + (sheet.checksum ? sheet.checksum + "-" : "") +
                    VERSIONS[version].file,
    "@LANG@": lang,
    "@TITLE@": title,
    "@ITEM_TITLE@": title,
    "@DESCRIPTION@": description,
    "@MASTERY@": VERSIONS[version].mastery,
    "@PARAMETERS@": sheet.link ? " parameters=\"" + escapeXml("#" + sheet.link) + "\"" : "",
  };
  return VERSIONS[version].template.replace(/@[A-Z_]+@/g, function(marker) {
    if (!filled.hasOwnProperty(marker)) throw new Error("package.js: no value for " + marker);
    return marker === "@MASTERY@" || marker === "@PARAMETERS@" || marker === "@IDENTIFIER@" ||
           marker === "@LANG@" ? filled[marker] : escapeXml(filled[marker]);
  });
}

// The zip of `sheet` (as manifestOf takes it) for `version`: its bytes.
export function makePackage(version, sheet) {
  var encoder = new TextEncoder();
  var options = {level: 6, mtime: ENTRY_DATE};
  return zipSync({
    "imsmanifest.xml": [encoder.encode(manifestOf(version, sheet)), options],
    "kolvanta.html": [encoder.encode(selfPage()), options],
  });
}

// The worksheet to package, as manifestOf takes it: the teacher's as the
// maker holds it; where it holds none, the worksheet open if it is a
// teacher's (a link's); else the page's own five tasks, which a package
// opens by itself on a platform, with no link.
function sheetNow() {
  var title = titleField.value, open = openSheet();
  var tasks = sheetTasks();
  if (!tasks.length && open && !open.own) tasks = open.tasks;
  if (tasks.length) {
    return {title: title, tasks: tasks.map(function(task, i) {
      return {goal: task.goal, say: task.say, words: taskName(task, String(i + 1), false, true)};
    }), link: sheetLinkPart(tasks), checksum: sheetChecksum(tasks), own: false};
  }
  var own = Array.prototype.map.call(document.querySelectorAll("[data-task]"), function(b) {
    var id = b.getAttribute("data-task");
    return {goal: id, say: "", words: t("task." + id)};
  });
  return {title: title, tasks: own, link: "", checksum: open && open.own ? open.checksum : "",
          own: true};
}

// Hands the browser `bytes` to save as `name`.
function download(bytes, name) {
  var url = URL.createObjectURL(new Blob([bytes], {type: "application/zip"}));
  var link = document.createElement("a");
  link.href = url;
  link.download = name;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
}

function packageFor(version) {
  var sheet = sheetNow();
  var name = packageName(sheet.title.trim() || defaultTitle(sheet.tasks), version);
  download(makePackage(version, sheet), name);
  made = {key: "packageMade", name: name};
  showPackaging();
}

function showPackaging() {
  document.getElementById("packaging").hidden = onPlatform();
  titleField.placeholder = defaultTitle(sheetNow().tasks);
  packageSaid.textContent = made ? t(made.key, made.name) : "";
}
languageSet.add(showPackaging);
// The maker's worksheet changed (its list, #made): the default title anew.
new MutationObserver(showPackaging).observe(document.getElementById("made"),
                                            {childList: true, subtree: true});

document.getElementById("package-scorm12").addEventListener("click", function() {
  packageFor("1.2");
});
document.getElementById("package-scorm2004").addEventListener("click", function() {
  packageFor("2004");
});
