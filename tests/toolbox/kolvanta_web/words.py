"""The page's words (WORDS, web/page/words*.js), read by importing the
page's own words.js in Node, as the page does.

    words, missing = read_words()   # {language: {key: word}}, and what t()
                                    # gives for keys that are missing
    modules()                       # the page's modules but the words' tables
"""

import glob
import json
import os
import subprocess

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                     ".."))
PAGE = os.path.join(REPO, "web", "page")

# Imports words.js from the folder argv[1]; prints the words and what
# wordOf (language.js's t) gives for a word Serbian lacks, for a key no
# language has, and for fault.5 filled in.
NODE_SCRIPT = r"""
const {pathToFileURL} = require("url");
import(pathToFileURL(process.argv[1] + "/words.js").href).then(({WORDS, wordOf}) => {
  const words = JSON.parse(JSON.stringify(WORDS));
  delete WORDS.sr.intro;
  const missing = [wordOf("sr", "intro"), wordOf("sr", "no.such.key", "a"),
                   wordOf("sr", "fault.5", 1000)];
  console.log(JSON.stringify({words: words, missing: missing}));
});
"""


def modules():
    """The page's modules (web/page/*.js) but the words' tables, by name."""
    return sorted(os.path.basename(path) for path in glob.glob(os.path.join(PAGE, "*.js"))
                  if not os.path.basename(path).startswith("words"))


def read_words():
    """WORDS as the page holds it once its words' parts have run, and what
    t() gives for missing keys: (words, [fallback, unknown, filled])."""
    node = os.environ.get("KOLVANTA_NODE", "node")
    run = subprocess.run([node, "-e", NODE_SCRIPT, PAGE], capture_output=True, text=True,
                         timeout=60)
    if run.returncode != 0:
        raise RuntimeError(f"the page's words do not run in Node:\n{run.stderr}")
    result = json.loads(run.stdout)
    return result["words"], result["missing"]
