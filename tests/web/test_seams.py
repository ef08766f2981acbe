"""The page's seams: its parts meet only where their modules say so.

- the bundle that the build made from start.js (its esbuild metafile,
  build-web/page-modules.json) holds every module of web/page (and its
  tables, *.json), and besides them only the manifests' templates of
  web/scorm and what npm's packages (web/page/package-lock.json) bring; no
  module imports, through any chain, one that imports it back;
- no module names anything that it neither declares nor imports, but the
  browser's own objects and the program's factory (KolvantaProgram): the
  free names of each module, as Debian's acorn-globals reads them in Node;
- no module imports another's every name at once (import *);
- only program.js calls the program's kolvanta_* functions.
"""

import glob
import json
import os
import re
import subprocess

import kolvanta_e2e as h

from kolvanta_web.words import PAGE

# What the page may use without importing it: the browser's objects and the
# program's factory, which the program's own script defines.
BROWSER = {
    "document", "window", "location", "navigator", "performance", "console", "setTimeout",
    "clearTimeout", "setInterval", "clearInterval", "requestAnimationFrame", "ResizeObserver",
    "ResizeObserverEntry", "MutationObserver", "KeyboardEvent", "PointerEvent", "PerformanceObserver",
    "HTMLInputElement", "HTMLSelectElement", "HTMLTextAreaElement", "HTMLButtonElement",
    "WebAssembly", "Object", "Array", "Promise", "Number", "String", "Math", "JSON", "NaN", "isFinite",
    "isNaN", "decodeURIComponent", "encodeURIComponent", "Error", "undefined",
    "DOMParser", "TextEncoder", "btoa", "Blob", "URL", "URLSearchParams", "Infinity",
    "KolvantaProgram",
}

# Prints {file: [free names]} for the modules named in argv[1:].
FREE_NAMES = r"""
const fs = require("fs"), acorn = require("acorn"), detect = require("acorn-globals");
const out = {};
for (const file of process.argv.slice(1)) {
  const tree = acorn.parse(fs.readFileSync(file, "utf8"), {ecmaVersion: 2020,
                                                            sourceType: "module"});
  out[file] = [...new Set(detect(tree).map((g) => g.name))];
}
console.log(JSON.stringify(out));
"""


def cycles(imports):
    """The chains of imports that come back to where they began."""
    found, state = [], {}

    def visit(name, chain):
        state[name] = "open"
        for other in imports.get(name, []):
            if state.get(other) == "open":
                found.append(chain[chain.index(other):] + [other])
            elif other not in state:
                visit(other, chain + [other])
        state[name] = "done"

    for name in imports:
        if name not in state:
            visit(name, [name])
    return found


def main(args):
    modules = sorted(glob.glob(os.path.join(PAGE, "*.js")))
    tables = sorted(glob.glob(os.path.join(PAGE, "*.json")))
    with open(os.path.join(args.build_dir, "page-modules.json"), encoding="utf-8") as f:
        meta = json.load(f)
    # The npm packages that the page bundles (web/page/package.json and
    # what its lock pins) are not the page's modules: only their names are
    # checked, against the lock. Nor are the manifests' templates of
    # web/scorm, which package.js takes in as text.
    with open(os.path.join(PAGE, "package-lock.json"), encoding="utf-8") as f:
        packages = {name.split("node_modules/")[-1] for name in json.load(f)["packages"] if name}
    bundled_packages = {re.match(r".*node_modules/([^/]+)/", path).group(1)
                        for path in meta["inputs"] if "node_modules/" in path}
    print(f"npm packages bundled: {', '.join(sorted(bundled_packages)) or 'none'}")
    h.check(bundled_packages <= packages,
            f"the bundle holds npm packages {sorted(bundled_packages - packages)} that "
            "web/page/package-lock.json does not pin")

    def own(path):  # a module of the page's own, or None
        return os.path.basename(path) if "node_modules/" not in path and \
            not path.endswith(".xml") else None
    for path in meta["inputs"]:
        h.check(own(path) or "node_modules/" in path or
                os.path.dirname(os.path.normpath(path)).endswith(os.path.join("web", "scorm")),
                f"the bundle holds {path}, neither the page's, npm's nor a manifest's template")
    imports = {own(path): [os.path.basename(i["path"]) for i in entry["imports"]
                           if own(i["path"])]
               for path, entry in meta["inputs"].items() if own(path)}
    bundled = set(imports)
    print(f"{len(bundled)} modules bundled: {', '.join(sorted(bundled))}")
    h.check(bundled == {os.path.basename(m) for m in modules + tables if
                        os.path.basename(m) not in ("package.json", "package-lock.json")},
            f"the bundle holds {sorted(bundled)}, web/page has "
            f"{sorted(os.path.basename(m) for m in modules + tables)}")
    found = cycles(imports)
    h.check(not found, "modules that import themselves back: " +
            "; ".join(" -> ".join(c) for c in found))

    node = os.environ.get("KOLVANTA_NODE", "node")
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    run = subprocess.run([node, "-e", FREE_NAMES, *modules], capture_output=True, text=True,
                         timeout=60, env=env)
    h.check(run.returncode == 0, f"the modules do not parse in Node:\n{run.stderr}")
    for file, names in json.loads(run.stdout).items():
        name = os.path.basename(file)
        stray = sorted(set(names) - BROWSER)
        h.check(not stray, f"{name} uses names it neither declares nor imports: {stray}")
        with open(file, encoding="utf-8") as f:
            text = f.read()
        h.check(not re.search(r"^import\s*\*", text, re.M), f"{name} imports * from a module")
        if name != "program.js":
            h.check("_kolvanta_" not in text, f"{name} calls the program's kolvanta_* itself")


if __name__ == "__main__":
    h.run_test(main, __doc__)
