// make_page.mjs: makes the one-file page from web/page. The markup
// (page.html) gets, in place of its markers, the style (/*KOLVANTA_STYLE*/),
// the page's script, its modules bundled into one (/*KOLVANTA_PARTS*/),
// the program's JavaScript, which holds the WebAssembly
// (/*KOLVANTA_PROGRAM*/), and every language's noScript, each in an element
// that names its language (/*KOLVANTA_NOSCRIPT*/). Each element that names
// its words' key gets its English word: data-text its text, data-html its
// markup, data-title its title, data-label its aria-label, data-content its
// content; the language switch's options their languages' names. The
// markup's comments are left out. The words come from words.js as the page
// itself imports it; the markup is read by parse5, an HTML parser, whose
// places in the text say where each change goes, so that the rest stays as
// written.
//
// After </body> the page gets one more element, <script id="page-self">,
// by which it writes its own text again, byte for byte, into the packages
// that it makes (package.js): the one file's text as pieces, as JSON
// {pieces, holes}, each piece the text as written, or a number, the place
// in `holes` of the element (by its id) whose text stands there:
// page-style, page-parts, page-program, and page-self itself. The site's
// page carries the one file's pieces too, so a package made on the site
// holds the one file, not the site's page.
//
// With --site, the page is the index.html of the site that installs
// (build-web/site): its Content-Security-Policy lets it also load the site's
// own manifest, worker and icons, and its head links the manifest and the
// icons and names the page for a home screen.
//
//   node make_page.mjs --page page.html --style style.css --script page.js
//                      --program kolvanta.js --words words.js --output kolvanta.html
//                      [--site]
//
// Node finds parse5 through NODE_PATH (Debian's node-parse5 in
// /usr/share/nodejs).

import {readFileSync, writeFileSync} from "node:fs";
import {createRequire} from "node:module";
import {pathToFileURL} from "node:url";
import {parseArgs} from "node:util";

const require = createRequire(import.meta.url);
const {parse} = require("parse5");

const {values: options} = parseArgs({
  options: Object.assign(Object.fromEntries(["page", "style", "script", "program", "words",
                                             "output"].map((name) => [name, {type: "string"}])),
                         {site: {type: "boolean", default: false}}),
});
const {site, ...files} = options;
for (const [name, path] of Object.entries(files)) {
  if (!path) throw new Error(`make_page.mjs: --${name} is missing`);
}

const {WORDS} = await import(pathToFileURL(files.words).href);
const english = WORDS.en;

// The site's policy: the one file's, and the site's own manifest, worker
// and icons.
const SITE_POLICY = "default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; " +
                    "style-src 'unsafe-inline'; connect-src data:; img-src 'self'; " +
                    "manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'";
// What the site's head adds after the viewport's <meta>.
const SITE_HEAD = ['<link rel="manifest" href="manifest.webmanifest">',
                   '<meta name="theme-color" content="#15171a">',
                   '<link rel="icon" href="icon-192.png" sizes="192x192" type="image/png">',
                   '<link rel="apple-touch-icon" href="apple-touch-icon.png">',
                   `<meta name="apple-mobile-web-app-title" content="${english.title}">`,
                   '<meta name="apple-mobile-web-app-capable" content="yes">',
                   '<meta name="mobile-web-app-capable" content="yes">'];

function escapeText(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}
function escapeAttribute(text) {
  return text.replace(/&/g, "&amp;").replace(/"/g, "&quot;");
}
function word(key) {
  if (!Object.prototype.hasOwnProperty.call(english, key))
    throw new Error(`page.html names the key "${key}", which words-en.js lacks`);
  return english[key];
}

// A script's text, which must not end the page's <script> early.
function script(path) {
  const text = readFileSync(path, "utf8");
  if (text.includes("</script")) throw new Error(`${path} holds "</script", which would end the page's script`);
  return text;
}

const page = readFileSync(files.page, "utf8");
const style = readFileSync(files.style, "utf8");
const parts = script(files.script);
const program = script(files.program);

// The page made from page.html: the one file's, or with `forSite` the site's.
function makePage(forSite) {
  const tree = parse(page, {sourceCodeLocationInfo: true});
  const edits = [];  // {from, to, text}: page.slice(from, to) becomes text

  // An attribute `name` of the element set to `value`: in place of the one
  // there, or added at the end of its start tag.
  function setAttribute(element, name, value) {
    const place = element.sourceCodeLocation.attrs && element.sourceCodeLocation.attrs[name];
    const text = `${name}="${escapeAttribute(value)}"`;
    if (place) {
      edits.push({from: place.startOffset, to: place.endOffset, text: text});
    } else {
      const end = element.sourceCodeLocation.startTag.endOffset;
      const at = page[end - 2] === "/" ? end - 2 : end - 1;
      edits.push({from: at, to: at, text: " " + text});
    }
  }
  function setContent(element, html) {
    const where = element.sourceCodeLocation;
    edits.push({from: where.startTag.endOffset, to: where.endTag.startOffset, text: html});
  }

  function visit(node) {
    if (node.nodeName === "#comment") {
      edits.push({from: node.sourceCodeLocation.startOffset, to: node.sourceCodeLocation.endOffset,
                  text: ""});
      return;
    }
    if (node.attrs) {
      const attribute = Object.fromEntries(node.attrs.map((a) => [a.name, a.value]));
      if (forSite && node.nodeName === "meta" && attribute["http-equiv"] === "Content-Security-Policy")
        setAttribute(node, "content", SITE_POLICY);
      if (forSite && node.nodeName === "meta" && attribute.name === "viewport") {
        const end = node.sourceCodeLocation.endOffset;
        edits.push({from: end, to: end, text: "\n" + SITE_HEAD.join("\n")});
      }
      if ("data-text" in attribute) setContent(node, escapeText(word(attribute["data-text"])));
      if ("data-html" in attribute) setContent(node, word(attribute["data-html"]));
      if ("data-title" in attribute) setAttribute(node, "title", word(attribute["data-title"]));
      if ("data-label" in attribute) setAttribute(node, "aria-label", word(attribute["data-label"]));
      if ("data-content" in attribute) setAttribute(node, "content", word(attribute["data-content"]));
      if (node.nodeName === "option" && node.parentNode.attrs.some((a) => a.name === "id" &&
                                                                    a.value === "language")) {
        const table = WORDS[attribute.value];
        if (!table) throw new Error(`#language offers "${attribute.value}", which words.js lacks`);
        setContent(node, escapeText(table.languageName));
        setAttribute(node, "lang", table.lang);
      }
    }
    for (const child of node.childNodes || []) visit(child);
    if (node.content) visit(node.content);  // a <template>'s
  }
  visit(tree);

  // The changes from the last to the first, so that each place still holds.
  edits.sort((a, b) => b.from - a.from);
  let made = page;
  let last = Infinity;
  for (const edit of edits) {
    if (edit.to > last) throw new Error("make_page.mjs: two changes of page.html overlap");
    made = made.slice(0, edit.from) + edit.text + made.slice(edit.to);
    last = edit.from;
  }
  // Blank lines that the comments left.
  made = made.replace(/\n[ \t]*(?=\n)/g, "");

  const noscript = Object.values(WORDS).map((table) => {
    if (/[<&]/.test(table.noScript)) throw new Error(`noScript with markup: ${table.noScript}`);
    return `<span lang="${table.lang}">${table.noScript}</span>`;
  }).join(" · ");

  // Puts `text` in place of `marker`, which must stand in the page once.
  function fill(marker, text) {
    const place = made.indexOf(marker);
    if (place < 0) throw new Error(`${files.page} has no ${marker}`);
    if (made.indexOf(marker, place + 1) >= 0) throw new Error(`${files.page} names ${marker} more than once`);
    made = made.slice(0, place) + text + made.slice(place + marker.length);
  }
  // The program last: its text may hold what looks like a marker.
  fill("/*KOLVANTA_STYLE*/", style);
  fill("/*KOLVANTA_NOSCRIPT*/", noscript);
  fill("/*KOLVANTA_PARTS*/", parts);
  fill("/*KOLVANTA_PROGRAM*/", program);
  return made;
}

// The elements of `html` with an id, by their id: where each lies in it.
function placesById(html) {
  const places = {};
  (function find(node) {
    const id = node.attrs && node.attrs.find((a) => a.name === "id");
    if (id) places[id.value] = node.sourceCodeLocation;
    for (const child of node.childNodes || []) find(child);
    if (node.content) find(node.content);
  })(parse(html, {sourceCodeLocationInfo: true}));
  return places;
}

const SELF_HOLES = ["page-style", "page-parts", "page-program", "page-self"];
const SELF_START = '<script type="application/json" id="page-self">';
const SELF_END = "</script>\n";

// `html` with page-self, whose text is `self`, put before its </body>.
function putSelf(html, self) {
  const end = html.lastIndexOf("</body>");
  if (end < 0) throw new Error("make_page.mjs: the page has no </body>");
  return html.slice(0, end) + SELF_START + self + SELF_END + html.slice(end);
}

// The text of the element with the id `id`, in `html`.
function textOf(html, places, id) {
  const place = places[id];
  if (!place) throw new Error(`make_page.mjs: the page has no element with the id ${id}`);
  return html.slice(place.startTag.endOffset, place.endTag.startOffset);
}

// page-self's text for the one file `disk`: its pieces, checked to give
// back the one file with page-self in it.
function selfOf(disk) {
  const empty = putSelf(disk, "");
  const places = placesById(empty);
  const holes = SELF_HOLES.map((id, hole) => {
    const place = places[id];
    if (!place) throw new Error(`make_page.mjs: page.html has no element with the id ${id}`);
    return {from: place.startTag.endOffset, to: place.endTag.startOffset, hole: hole};
  }).sort((a, b) => a.from - b.from);
  const pieces = [];
  let at = 0;
  for (const hole of holes) {
    pieces.push(empty.slice(at, hole.from), hole.hole);
    at = hole.to;
  }
  pieces.push(empty.slice(at));
  // "<" escaped, so that nothing in it ends the script or reads as markup.
  const self = JSON.stringify({pieces: pieces, holes: SELF_HOLES}).replace(/</g, "\\u003c");
  const whole = putSelf(disk, self), wholePlaces = placesById(whole);
  const again = pieces.map((piece) => typeof piece === "string" ? piece
                                      : textOf(whole, wholePlaces, SELF_HOLES[piece])).join("");
  // A browser reads a carriage return in an element's text as a line feed.
  if (again !== whole || whole.includes("\r"))
    throw new Error("make_page.mjs: page-self's pieces do not give the page back");
  return self;
}

const disk = makePage(false);
writeFileSync(files.output, putSelf(site ? makePage(true) : disk, selfOf(disk)));
