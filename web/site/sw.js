// sw.js: the site's service worker. After the first visit it keeps every
// file the page needs in one cache, and serves the page from there, so that
// an installed Kolvanta runs with no network.
//
// The build fills in CACHE, named after the version and the site's files'
// hash, and FILES, the site's files: a new build is a new worker (its text
// differs), which the browser fetches at a visit. The new worker fills its
// own cache, takes over at once (skipWaiting, clients.claim) and deletes
// the old caches; the page open at that moment says a new version is ready
// (site.js), and the next reload is served the new version.

var CACHE = "KOLVANTA_CACHE";    // this build's cache: kolvanta-<version>-<hash>
var FILES = ["KOLVANTA_FILES"];  // the site's files, relative to this worker

// The files come from the server itself, not from the browser's HTTP
// cache, which may still hold the old build's.
self.addEventListener("install", function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(FILES.map(function(name) { return new Request(name, {cache: "reload"}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener("activate", function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name !== CACHE && name.indexOf("kolvanta-") === 0;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The site's own files from the cache; the page for any visit of the site
// (a scene link is in its fragment, which no request carries). What the
// cache lacks goes to the network.
self.addEventListener("fetch", function(event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  var asked = request.mode === "navigate" ? "index.html" : request;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(asked, {ignoreSearch: true});
  }).then(function(kept) { return kept || fetch(request); }));
});
