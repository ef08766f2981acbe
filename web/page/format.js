// format.js: how the page writes numbers, points and answers, in one place
// for every part: a coordinate as a person reads it (shown), a number in a
// link (linkNumber), a point "(x, y, z)" (pointText), a text cut short for a
// notice (cut), and the answer's kinds, one name each (KINDS).

// The kinds of the program's answer, by its number (kolvanta_answer,
// kolvanta_working's kind): no common point, one point, a piece of the
// segment. The page's markup and its words use the same names (data-kind,
// data-guess, Kolvanta.why.kind).
export var KINDS = ["none", "point", "piece"];

// A coordinate as a person reads it. The keys move a point by tenths,
// the demonstration moves the segment by 1/600 of a unit a frame: four
// decimals show every step of either (each changes the fourth decimal
// or an earlier one), and a value on the tenths' grid shows as such
// ("-5.9", not "-5.9000", nor the rounding noise of "-5.8999999999999995").
// Trailing zeros go, one decimal at least stays; a value that rounds to
// zero shows "0.0", whatever its sign. The decimal point is the one of
// the program's answer beside it, in every language.
export function shown(v) {
  var text = v.toFixed(4).replace(/0+$/, "").replace(/\.$/, ".0");
  return text === "-0.0" ? "0.0" : text;
}

// A number in the link: JavaScript's shortest form that reads back to the
// same double, as the program's reader takes it (-0 kept as "-0").
export function linkNumber(v) { return Object.is(v, -0) ? "-0" : String(v); }

// A point, "(x, y, z)", each coordinate written by `number` (shown unless
// told otherwise).
export function pointText(p, number) {
  return "(" + p.map(number || shown).join(", ") + ")";
}

// `text` kept to at most `most` characters: a longer one is cut to one
// less and ends with "…".
export function cut(text, most) {
  return text.length > most ? text.slice(0, most - 1) + "…" : text;
}
