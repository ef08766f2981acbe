// language.js: the page's language, and its words put in place.
//
// The page speaks Serbian where the browser's first language is Serbian,
// Croatian, Bosnian or Montenegrin, English elsewhere; #language switches
// at once, and the choice is remembered. t(key) is a word of words.js in
// the current language: a key that the language lacks shows the English
// word, and one that English lacks shows the key itself, never an error
// (words_test.py fails on either). showLanguage writes every word of the
// page anew: the marked elements', the buttons', and each part's own
// (its show functions). It touches only words, never the program.

var LANGUAGE_KEY = "kolvanta.language";   // localStorage: the language chosen with #language
var SERBIAN = /^(sr|hr|bs|cnr|sh)(-|$)/i; // first browser languages that get Serbian
var languageSwitch = document.getElementById("language");

// The word of `key`, "{0}" and "{1}" filled with a and b.
function t(key, a, b) {
  var text = WORDS[language][key];
  if (text === undefined) text = WORDS.en[key];
  if (text === undefined) text = key;
  return text.split("{0}").join(a === undefined ? "" : a)
             .split("{1}").join(b === undefined ? "" : b);
}

// localStorage may be missing or throw (file:// in some browsers, private
// windows): the choice is then kept for this page only.
function stored() {
  try { return window.localStorage.getItem(LANGUAGE_KEY); } catch (e) { return null; }
}
function store(value) {
  try { window.localStorage.setItem(LANGUAGE_KEY, value); } catch (e) { /* not kept */ }
}

function browserLanguage() {
  var first = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  return SERBIAN.test(first) ? "sr" : "en";
}

function showLanguage() {
  document.documentElement.lang = language === "sr" ? "sr-Latn" : "en";
  languageSwitch.value = language;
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
  controls.querySelectorAll("[data-key]").forEach(function(button) {
    var code = button.getAttribute("data-key");
    button.setAttribute("aria-label", t("label." + code));
    button.title = t("title." + code);
  });
  pointButtons.forEach(function(button) {
    button.title = t("select", button.getAttribute("data-point"));
  });
  showChangeHeadings();
  showFullscreen();
  showFailure();
  showNotice();
  showCopyState();
  showTypedWords();
}

function chooseLanguage() {
  var chosen = stored();
  language = chosen === "sr" || chosen === "en" ? chosen : browserLanguage();
  languageSwitch.addEventListener("change", function() {
    language = languageSwitch.value === "sr" ? "sr" : "en";
    store(language);
    showLanguage();
  });
  showLanguage();
}
