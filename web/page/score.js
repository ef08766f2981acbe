// score.js: the score rule, read from its one table, score.json, which the
// built packages' manifests and description (web/scorm/package.py), the
// packages that the page makes (package.js) and the teachers' guide are
// made from or checked against (tests/web/test_scorm.py).
//
// The score lies from 0 to `max`. On the page's own worksheet of five
// tasks, `own.task` for each task done and `own.guess` for each guess
// right in "Answer first", up to `own.guesses` of them (five tasks and
// five guesses make `max`). On a teacher's worksheet the tasks share `max`
// equally, rounded to a whole point, and guesses do not count: her tasks
// are the assessment, the guesses practice on scenes that are not hers
// (`sheet.guess` is 0). A worksheet is passed where, every task done, its
// score meets `mastery`.

import {mastery, max, own, said, sheet} from "./score.json";

export var MASTERY = mastery;  // of `max`: the score that passes
export var MAX = max;

// The score for `done` tasks done of `count` and `right` guesses right;
// `ownSheet`, the worksheet is the page's own.
export function scoreOf(done, right, count, ownSheet) {
  if (ownSheet) return own.task * done + own.guess * Math.min(right, own.guesses);
  if (!count) return 0;
  return Math.round(max * done / count) + sheet.guess * right;
}

// The rule as a sentence of the package's description, in English as the
// manifests are: for the page's own worksheet, or a teacher's of `count`.
export function scoreSaid(count, ownSheet) {
  var values = Object.assign({max: max, mastery: mastery, count: count}, own);
  return (ownSheet ? said.own : said.sheet).replace(/\{(\w+)\}/g, function(all, key) {
    return String(values[key]);
  });
}
