// language.js: the page's language, and its words put in place.
//
// The page speaks English, Serbian in Cyrillic ("sr-Cyrl"), Serbian in
// Latin ("sr") and Croatian ("hr"): the first of the browser's languages
// that it speaks, by BROWSER_LANGUAGES, English where it speaks none of
// them. #language switches at once, and the choice is remembered. t(key)
// is a word of words.js in the current language. showLanguage writes
// every marked element's word anew, then each part's own (what the parts
// registered with languageSet). It touches only words, never the program.

import {languageSet} from "./parts.js";
import {WORDS, wordOf} from "./words.js";

var LANGUAGE_KEY = "kolvanta.language";  // localStorage: the table of WORDS chosen with #language
// Browser languages (BCP 47 tags) and the table of WORDS each gets; the
// first that matches wins. Serbian is Cyrillic but where the tag asks for
// Latin (sr-Latn, sr-Latn-RS). Bosnian, Montenegrin and Serbo-Croatian get
// Serbian in Latin, or in Cyrillic where the tag asks for it: their schools
// say tačka, trougao, duž as Serbian's do, and they write Latin first.
var BROWSER_LANGUAGES = [
  [/^sr(-\w+)*-latn(-|$)/i, "sr"],
  [/^sr(-|$)/i, "sr-Cyrl"],
  [/^hr(-|$)/i, "hr"],
  [/^(bs|cnr|sh)(-\w+)*-cyrl(-|$)/i, "sr-Cyrl"],
  [/^(bs|cnr|sh)(-|$)/i, "sr"],
  [/^en(-|$)/i, "en"],
];
var languageSwitch = document.getElementById("language");
// The page's words: their table in WORDS, "en", "sr-Cyrl", "sr" (Serbian
// in Latin) or "hr".
export var language = "en";

// The word of `key` in the page's language, "{0}" and "{1}" filled with a
// and b.
export function t(key, a, b) {
  return wordOf(language, key, a, b);
}

// localStorage may be missing or throw (file:// in some browsers, private
// windows): the choice is then kept for this page only.
function stored() {
  try { return window.localStorage.getItem(LANGUAGE_KEY); } catch (e) { return null; }
}
function store(value) {
  try { window.localStorage.setItem(LANGUAGE_KEY, value); } catch (e) { /* not kept */ }
}

// The table for the browser's languages, in the order it prefers them.
function browserLanguage() {
  var asked = navigator.languages && navigator.languages.length ? navigator.languages
                                                                : [navigator.language || ""];
  for (var i = 0; i < asked.length; i++) {
    for (var j = 0; j < BROWSER_LANGUAGES.length; j++) {
      if (BROWSER_LANGUAGES[j][0].test(asked[i])) return BROWSER_LANGUAGES[j][1];
    }
  }
  return "en";
}

function showLanguage() {
  document.documentElement.lang = t("lang");
  languageSwitch.value = language;
  // Each language's name in its own words and its own language.
  Array.prototype.forEach.call(languageSwitch.options, function(option) {
    option.textContent = WORDS[option.value].languageName;
    option.lang = WORDS[option.value].lang;
  });
  document.querySelectorAll("[data-text]").forEach(function(e) {
    e.textContent = t(e.getAttribute("data-text"));
  });
  document.querySelectorAll("[data-html]").forEach(function(e) {
    e.innerHTML = t(e.getAttribute("data-html"));
  });
  document.querySelectorAll("[data-title]").forEach(function(e) {
    e.title = t(e.getAttribute("data-title"));
  });
  document.querySelectorAll("[data-content]").forEach(function(e) {
    e.setAttribute("content", t(e.getAttribute("data-content")));
  });
  document.querySelectorAll("[data-label]").forEach(function(e) {
    e.setAttribute("aria-label", t(e.getAttribute("data-label")));
  });
  languageSet.run();
}

// The remembered choice, a table of WORDS ("sr", Serbian in Latin, is
// also what the page kept before it spoke Cyrillic), else the browser's.
export function chooseLanguage() {
  var chosen = stored();
  language = chosen && WORDS.hasOwnProperty(chosen) ? chosen : browserLanguage();
  languageSwitch.addEventListener("change", function() {
    if (!WORDS.hasOwnProperty(languageSwitch.value)) return;
    language = languageSwitch.value;
    store(language);
    showLanguage();
  });
  showLanguage();
}
