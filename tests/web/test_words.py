"""The page's words (web/page/words.js), without a browser.

- English and Serbian have the same keys, and each word fills in the same
  places ("{0}", "{1}") in both;
- every key that the page uses is there: those the markup names
  (data-text, data-html, data-title, data-label), the key buttons' "label."
  and "title." with each button's key, "fault." with each fault of a link
  that the program's reader names (src/scene_text.h), and those the parts
  hand to t(), directly or through what #failed and #copy-status say;
- a key that Serbian lacks shows the English word and a key that no
  language has shows the key itself, with no error (language.js's t, run
  in Node on the page's own files).
"""

import json
import os
import re
import subprocess

import harness as h  # tests/e2e

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PAGE = os.path.join(REPO, "web", "page")

# Runs state.js, words.js and language.js with stand-ins for the browser's
# objects; prints the words and what t() gives for missing keys.
NODE_SCRIPT = r"""
const fs = require("fs"), vm = require("vm"), dir = process.argv[1];
const element = () => ({querySelectorAll: () => [], addEventListener() {}, setAttribute() {},
                        style: {}});
const sandbox = {document: {getElementById: element, documentElement: {},
                            querySelectorAll: () => []},
                 navigator: {languages: ["en"]}};
sandbox.window = sandbox;
vm.createContext(sandbox);
for (const name of ["state.js", "words.js", "language.js"])
  vm.runInContext(fs.readFileSync(dir + "/" + name, "utf8"), sandbox, {filename: name});
const words = JSON.parse(JSON.stringify(vm.runInContext("WORDS", sandbox)));
const missing = vm.runInContext(`
  language = "sr";
  delete WORDS.sr.intro;
  [t("intro"), t("no.such.key", "a"), t("fault.5", 1000)];`, sandbox);
console.log(JSON.stringify({words: words, missing: missing}));
"""


def read(name):
    with open(os.path.join(PAGE, name), encoding="utf-8") as f:
        return f.read()


def first_arguments_of_t(text):
    """The string literals at the top level of each t(...) call's first argument."""
    found = []
    for call in re.finditer(r"(?<![\w.])t\(", text):
        depth, at, argument = 0, call.end(), []
        while at < len(text):
            ch = text[at]
            if ch == '"':
                end = text.index('"', at + 1)
                if depth == 0:
                    argument.append(text[at + 1:end])
                at = end + 1
                continue
            if ch == "(":
                depth += 1
            elif ch == ")":
                if depth == 0:
                    break
                depth -= 1
            elif ch == "," and depth == 0:
                break
            at += 1
        found += argument
    return found


def keys_used():
    markup = read("page.html")
    used = set(re.findall(r'\bdata-(?:text|html|title|label)="([^"]+)"', markup))
    for code in re.findall(r'\bdata-key="([^"]+)"', markup):
        used |= {"label." + code, "title." + code}
    with open(os.path.join(REPO, "src", "scene_text.h"), encoding="utf-8") as f:
        faults = re.search(r"enum class Fault \{(.*?)\};", f.read(), re.S).group(1)
    used |= {"fault." + n for n in re.findall(r"=\s*(\d+)", faults) if n != "0"}
    with open(os.path.join(PAGE, "parts.txt"), encoding="utf-8") as f:
        parts = [line.strip() for line in f if line.strip().endswith(".js")]
    for part in parts:
        text = read(part)
        # A literal ending in "." is the start of a key made with a code.
        used |= {key for key in first_arguments_of_t(text) if not key.endswith(".")}
    # Keys handed to t() through a variable: what #failed says (missing()
    # returns it) and what #copy-status says.
    answer, scene = read("answer.js"), read("scene.js")
    missing = re.search(r"function missing\(\) \{(.*?)\n\}", answer, re.S).group(1)
    used |= set(re.findall(r'return "(\w+)";', missing))
    used |= set(re.findall(r'"(\w+)"', re.search(r"copyState = ([^;]*);", scene).group(1)))
    return used


def placeholders(word):
    return sorted(set(re.findall(r"\{\d\}", word)))


def main(args):
    node = os.environ.get("KOLVANTA_NODE", "node")
    run = subprocess.run([node, "-e", NODE_SCRIPT, PAGE], capture_output=True, text=True,
                         timeout=60)
    h.check(run.returncode == 0, f"words.js and language.js do not run in Node:\n{run.stderr}")
    result = json.loads(run.stdout)
    words = result["words"]
    h.check(sorted(words) == ["en", "sr"], f"the languages are {sorted(words)}")
    en, sr = words["en"], words["sr"]
    print(f"{len(en)} keys in English, {len(sr)} in Serbian")
    h.check(set(en) == set(sr), f"only in English: {sorted(set(en) - set(sr))}; "
                                f"only in Serbian: {sorted(set(sr) - set(en))}")
    unlike = [k for k in en if placeholders(en[k]) != placeholders(sr.get(k, en[k]))]
    h.check(not unlike, f"words that fill in other places in the two languages: {unlike}")

    used = keys_used()
    print(f"{len(used)} keys used by the page")
    h.check(len(used) > 50, f"only {len(used)} keys found in use: {sorted(used)}")
    h.check(used <= set(en) and used <= set(sr),
            f"keys the page uses that the words lack: {sorted(used - set(en) - set(sr))}")

    fallback, unknown, filled = result["missing"]
    h.check(fallback == en["intro"], f"a word Serbian lacks shows {fallback!r}, not English")
    h.check(unknown == "no.such.key", f"a key no language has shows {unknown!r}")
    h.check(filled.count("1000") == 2, f"fault.5 with 1000, in Serbian: {filled!r}")


if __name__ == "__main__":
    h.run_test(main, __doc__)
