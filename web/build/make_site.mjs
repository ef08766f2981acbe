// make_site.mjs: the rest of the site that installs (build-web/site), once
// its index.html (make_page.mjs --site) and its icons are there: the web
// app manifest, from the page's words (its name and description in
// English, with Serbian's and Croatian's where the manifest takes them),
// and the service worker from web/site/sw.js (minified), with its cache named after
// the version and a hash of every file of the site, and the list of those
// files.
//
//   node make_site.mjs --site DIR --worker sw.js --words words.js --version 1.0.0

import {createHash} from "node:crypto";
import {readdirSync, readFileSync, writeFileSync} from "node:fs";
import {join} from "node:path";
import {pathToFileURL} from "node:url";
import {parseArgs} from "node:util";

const {values: args} = parseArgs({
  options: Object.fromEntries(["site", "worker", "words", "version"].map(
      (name) => [name, {type: "string"}])),
});
for (const [name, value] of Object.entries(args)) {
  if (!value) throw new Error(`make_site.mjs: --${name} is missing`);
}
const {WORDS} = await import(pathToFileURL(args.words).href);
const en = WORDS.en;

// The colours of the page's ground (style.css) and of its picture's.
const manifest = {
  name: en.title,
  short_name: en.title,
  description: en.description,
  lang: en.lang,
  dir: "ltr",
  id: "./",
  start_url: "./",
  scope: "./",
  display: "standalone",
  background_color: "#15171a",
  theme_color: "#15171a",
  categories: ["education"],
  icons: [
    {src: "icon-192.png", sizes: "192x192", type: "image/png", purpose: "any"},
    {src: "icon-512.png", sizes: "512x512", type: "image/png", purpose: "any"},
    {src: "icon-maskable-512.png", sizes: "512x512", type: "image/png", purpose: "maskable"},
  ],
  // The name and description in the page's other languages, where a
  // browser reads them (the manifest's translations member).
  translations: Object.fromEntries(Object.entries(WORDS).filter(([name]) => name !== "en").map(
      ([, table]) => [table.lang, {name: table.title, short_name: table.title,
                                   description: table.description}])),
};
writeFileSync(join(args.site, "manifest.webmanifest"), JSON.stringify(manifest, null, 2) + "\n");

// Every file of the site but the worker, in a fixed order; the cache's name
// changes with any of them.
const files = readdirSync(args.site).filter((name) => name !== "sw.js").sort();
const hash = createHash("sha256");
for (const name of files) hash.update(name + "\0").update(readFileSync(join(args.site, name)));
const cache = `kolvanta-${args.version}-${hash.digest("hex").slice(0, 16)}`;

let worker = readFileSync(args.worker, "utf8");
for (const [marker, text] of [['"KOLVANTA_CACHE"', JSON.stringify(cache)],
                              ['["KOLVANTA_FILES"]', JSON.stringify(files)]]) {
  if (!worker.includes(marker)) throw new Error(`${args.worker} has no ${marker}`);
  worker = worker.replace(marker, text);
}
writeFileSync(join(args.site, "sw.js"), worker);
console.log(`${args.site}: ${files.length + 1} files, cache ${cache}`);
