// site.js: the page served as a site that installs (build-web/site), not
// opened as the one file. There its markup links a manifest; the page then
// hands the browser the site's service worker (sw.js), which keeps the
// site for use with no network. When a new version's worker takes over
// while the page is open, #new-version says so, with a button that loads
// it. The one file links no manifest, and this part does nothing there.

import {t} from "./language.js";
import {languageSet} from "./parts.js";

var notice = null;  // #new-version, made once a new version is ready, or null

// "A new version is ready" and its button, in the page's header.
function showNewVersion() {
  if (!notice) {
    notice = document.createElement("p");
    notice.id = "new-version";
    notice.setAttribute("role", "status");
    notice.appendChild(document.createElement("span"));
    var button = document.createElement("button");
    button.type = "button";
    button.addEventListener("click", function() { location.reload(); });
    notice.appendChild(button);
    document.querySelector("header").appendChild(notice);
  }
  notice.firstChild.textContent = t("newVersion");
  notice.lastChild.textContent = t("newVersionLoad");
}
languageSet.add(function() { if (notice) showNewVersion(); });

if (document.querySelector('link[rel="manifest"]') && "serviceWorker" in navigator &&
    location.protocol !== "file:") {
  // A worker that takes over a page that another one served is a new
  // version; the first one takes over a page that came from the network.
  var served = !!navigator.serviceWorker.controller;
  navigator.serviceWorker.addEventListener("controllerchange", function() {
    if (served) showNewVersion();
    served = true;
  });
  // Once the page has loaded, so that the worker's fetching of the site
  // does not compete with the program's start.
  window.addEventListener("load", function() {
    navigator.serviceWorker.register("sw.js").catch(function() { /* the page works on without */ });
  });
}
