"""The page's words (WORDS, web/page/words*.js), read by running the page's
own files in Node: state.js, then the parts of parts.txt up to and with
language.js, with stand-ins for the browser's objects.

    words, missing = read_words()   # {language: {key: word}}, and what t()
                                    # gives for keys that are missing
"""

import json
import os
import subprocess

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                     ".."))
PAGE = os.path.join(REPO, "web", "page")

# Runs the parts named in argv[2] (comma-separated) from the folder argv[1];
# prints the words and what t() gives for a word Serbian lacks, for a key no
# language has, and for fault.5 filled in.
NODE_SCRIPT = r"""
const fs = require("fs"), vm = require("vm"), dir = process.argv[1];
const element = () => ({querySelectorAll: () => [], addEventListener() {}, setAttribute() {},
                        style: {}});
const sandbox = {document: {getElementById: element, documentElement: {},
                            querySelectorAll: () => []},
                 navigator: {languages: ["en"]}};
sandbox.window = sandbox;
vm.createContext(sandbox);
for (const name of process.argv[2].split(","))
  vm.runInContext(fs.readFileSync(dir + "/" + name, "utf8"), sandbox, {filename: name});
const words = JSON.parse(JSON.stringify(vm.runInContext("WORDS", sandbox)));
const missing = vm.runInContext(`
  language = "sr";
  delete WORDS.sr.intro;
  [t("intro"), t("no.such.key", "a"), t("fault.5", 1000)];`, sandbox);
console.log(JSON.stringify({words: words, missing: missing}));
"""


def parts():
    """The page's parts, in their order (parts.txt)."""
    with open(os.path.join(PAGE, "parts.txt"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip().endswith(".js")]


def read_words():
    """WORDS as the page holds it once its words' parts have run, and what
    t() gives for missing keys: (words, [fallback, unknown, filled])."""
    names = parts()
    names = names[:names.index("language.js") + 1]
    node = os.environ.get("KOLVANTA_NODE", "node")
    run = subprocess.run([node, "-e", NODE_SCRIPT, PAGE, ",".join(names)], capture_output=True,
                         text=True, timeout=60)
    if run.returncode != 0:
        raise RuntimeError(f"the page's words do not run in Node:\n{run.stderr}")
    result = json.loads(run.stdout)
    return result["words"], result["missing"]
