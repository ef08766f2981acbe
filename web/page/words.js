// words.js: every word of the page, by language and key: one table a
// language (words-en.js, words-sr-cyrl.js, words-sr.js for Serbian in
// Latin script, words-hr.js), and wordOf, a word of one of them with what
// it says filled in. Nothing here touches the page: language.js chooses the
// language and puts the words in place, the build reads the tables for the
// markup's English words, its <noscript> and its description, and
// test_words.py checks that every language has every key, that every key
// the page uses is here, and that the two Serbian tables are the same text
// in the two scripts.
//
// Elements name theirs: data-text (the text), data-html (text with marks),
// data-title (the tooltip), data-label (the accessible name); the key
// buttons' come from "label." and "title." with their key's code, the
// point buttons' from "select", the faults of a link from "fault." with the
// program's number of the fault (scene_text.h). "{0}" and "{1}" stand for
// what is filled in. Each table names its language: lang, its tag (<html
// lang>), and languageName, its own name for itself (#language). noScript
// goes into the page's <noscript> at the build, in every language;
// description into its <meta name="description"> (data-content), English
// at the build and the page's language once it runs; every marked
// element's English word is in the markup from the build on. The
// program's own messages are never translated.

import en from "./words-en.js";
import srCyrl from "./words-sr-cyrl.js";
import sr from "./words-sr.js";
import hr from "./words-hr.js";

// The tables by their names, in the order #language offers them.
export const WORDS = {en: en, "sr-Cyrl": srCyrl, sr: sr, hr: hr};

// The word of `key` in the table `language`, "{0}" and "{1}" filled with a
// and b: a key that the language lacks gives the English word, and one that
// English lacks gives the key itself, never an error (test_words.py fails
// on either).
export function wordOf(language, key, a, b) {
  var table = WORDS.hasOwnProperty(language) ? WORDS[language] : WORDS.en;
  var text = table.hasOwnProperty(key) ? table[key] : WORDS.en[key];
  if (text === undefined) text = key;
  return text.split("{0}").join(a === undefined ? "" : a)
             .split("{1}").join(b === undefined ? "" : b);
}
