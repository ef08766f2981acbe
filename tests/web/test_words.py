"""The page's words (web/page/words*.js), without a browser.

- every language (English, Serbian in Cyrillic and in Latin, Croatian) has
  every key that any of them has, and each word fills in the same places
  ("{0}", "{1}") in all of them; each names its tag and its own name;
- every key that the page uses is there: those the markup names
  (data-text, data-html, data-title, data-label), the key buttons' "label."
  and "title." with each button's key, "fault." with each fault of a link
  that the program's reader names (src/scene_text.h), "goal." and
  "taskFault." with each goal and fault of a task's reader (src/task_text.h),
  and those the parts hand to t(), directly, as a notice's {key: ...} or
  through what #failed and #copy-status say;
- Serbian's two tables are the same text in the two scripts, for every key
  (but the language's tag and its own name): the Latin word in Cyrillic is
  the Cyrillic word, and the Cyrillic word in Latin is the Latin word, by
  the rules of kolvanta_web/serbian.py, which a table of cases checks
  first (names of points, axes and keys, file names and numbers stay in
  Latin letters; the digraphs; markup);
- Croatian uses none of Serbian's own terms (trougao, tačka, presek,
  taster...), only Croatian's;
- the built page's <noscript> says every language's noScript, each in an
  element marked with that language, and its description is English's;
- a key that Serbian lacks shows the English word and a key that no
  language has shows the key itself, with no error (words.js's wordOf,
  which language.js's t calls, imported in Node from the page's own files).

tests/web/cyrillic.py prints Serbian's Latin words in Cyrillic, for the
keys that the Cyrillic table lacks.
"""

import os
import re

import kolvanta_e2e as h

from kolvanta_web import serbian
from kolvanta_web.words import PAGE, REPO, modules, read_words

LANGUAGES = {"en": ("en", "English"), "sr-Cyrl": ("sr-Cyrl", "Српски"),
             "sr": ("sr-Latn", "Srpski (latinica)"), "hr": ("hr", "Hrvatski")}
OWN = {"lang", "languageName"}  # each language's own, not transliterated

# Serbian's Latin and Cyrillic, by the rules: the cases that can go wrong.
SCRIPT_CASES = [
    ("x +0.1 (taster Q)", "x +0.1 (тастер Q)"),              # axis, number, key
    ("duž ose z, ka vama", "дуж осе z, ка вама"),            # z is Serbian's, but an axis
    ("A, B, C, Q, R, x, y i p", "A, B, C, Q, R, x, y и p"),  # "i" is a word, "p" a name
    ("trougao ABC i duž QR", "троугао ABC и дуж QR"),        # names in capitals
    ("Osa X, u ravni", "Оса X, у равни"),
    ("Čuva kolvanta.png", "Чува kolvanta.png"),              # a file name
    ("nema WebGL ni JavaScript-a", "нема WebGL ни JavaScript-а"),
    ("taster Esc ili Ctrl", "тастер Esc или Ctrl"),          # keys as written on them
    ("noviji Firefox ili Safari", "новији Firefox или Safari"),
    ("bira <b>A</b> ili <b>B</b>", "бира <b>A</b> или <b>B</b>"),  # markup
    ("Njegova ljubav, džep, NJ", "Његова љубав, џеп, NJ"),     # digraphs, one letter each
    ("konjunkcija", "конјункција"),                          # n and j, two letters
    ("Ćirilica i đak, šta, žuto", "Ћирилица и ђак, шта, жуто"),
    ("kadar {0}: 2° od 0 do 720, „=“", "кадар {0}: 2° од 0 до 720, „=“"),
]
# Serbian's terms that Croatian says otherwise (trokut, točka, dužina,
# presjek, ravnina, vrh, kut, os, tipka, gumb, zaslon, preglednik...).
SERBIAN_ONLY = re.compile(r"\b(trouga|trougl|tačk|duž\b|duži\b|presek|preseč|"
                          r"temen|ugao|ugl[aou]|osa\b|ose\b|taster|dugme|ekran|pregledač|"
                          r"računar\b|sistem|rastojanj|jednačin)", re.I)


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
    for part in modules():
        text = read(part)
        # A literal ending in "." is the start of a key made with a code.
        used |= {key for key in first_arguments_of_t(text) if not key.endswith(".")}
    # Keys handed to t() through a variable: what #failed says (missing()
    # returns it) and what #copy-status says.
    # The teacher's tasks: the goals and the task readers' faults, by the
    # names the program gives them (src/task_text.h), and the notices
    # handed on as {key: ...}.
    with open(os.path.join(REPO, "src", "task_text.h"), encoding="utf-8") as f:
        task_text = f.read()
    for table, prefix in [("GoalNames", "goal."), ("FaultNames", "taskFault.")]:
        names = re.search(table + r"\[\w+\] = \{(.*?)\};", task_text, re.S).group(1)
        used |= {prefix + n for n in re.findall(r'"([\w-]+)"', names) if n != "none"}
    for part in modules():
        used |= set(re.findall(r'\bkey: "(\w+)"', read(part)))
    answer, scene = read("answer.js"), read("scene.js")
    missing = re.search(r"function missing\(\) \{(.*?)\n\}", answer, re.S).group(1)
    used |= set(re.findall(r'return "(\w+)";', missing))
    used |= set(re.findall(r'"(\w+)"', re.search(r"copyState = ([^;]*);", scene).group(1)))
    return used


def placeholders(word):
    return sorted(set(re.findall(r"\{\d\}", word)))


def check_scripts(sr, cyrl):
    for lat, cyr in SCRIPT_CASES:
        h.check(serbian.cyrillic(lat) == cyr,
                f"{lat!r} in Cyrillic is {serbian.cyrillic(lat)!r}, not {cyr!r}")
        h.check(serbian.latin(cyr) == lat,
                f"{cyr!r} in Latin is {serbian.latin(cyr)!r}, not {lat!r}")
    unlike = []
    for key in sorted(set(sr) & set(cyrl) - OWN):
        if serbian.cyrillic(sr[key]) != cyrl[key] or serbian.latin(cyrl[key]) != sr[key]:
            unlike.append(f"{key}:\n  Latin     {sr[key]!r}\n  in Cyrillic "
                          f"{serbian.cyrillic(sr[key])!r}\n  Cyrillic  {cyrl[key]!r}")
    print(f"{len(set(sr) & set(cyrl) - OWN)} keys in both of Serbian's scripts")
    h.check(not unlike, "Serbian's two scripts differ:\n" + "\n".join(unlike))


def main(args):
    try:
        words, missing = read_words()
    except RuntimeError as e:
        h.check(False, str(e))
    h.check(sorted(words) == sorted(LANGUAGES), f"the languages are {sorted(words)}")
    every = set().union(*words.values())
    print(", ".join(f"{len(words[n])} keys in {n}" for n in LANGUAGES))
    lacking = {n: sorted(every - set(w)) for n, w in words.items() if every - set(w)}
    h.check(not lacking, "keys that a language lacks (another has them): " + "; ".join(
        f"{n}: {keys}" for n, keys in lacking.items()))
    en = words["en"]
    unlike = [f"{n} {k}" for n, w in words.items() for k in w
              if placeholders(w[k]) != placeholders(en.get(k, w[k]))]
    h.check(not unlike, f"words that fill in other places than English's: {unlike}")
    for name, (tag, own) in LANGUAGES.items():
        said = (words[name]["lang"], words[name]["languageName"])
        h.check(said == (tag, own), f"{name} names itself {said}, not {(tag, own)}")

    used = keys_used()
    print(f"{len(used)} keys used by the page")
    h.check(len(used) > 50, f"only {len(used)} keys found in use: {sorted(used)}")
    for name, w in words.items():
        h.check(used <= set(w), f"keys the page uses that {name} lacks: {sorted(used - set(w))}")

    check_scripts(words["sr"], words["sr-Cyrl"])
    serbian_terms = {k: m.group(0) for k, v in words["hr"].items()
                     for m in [SERBIAN_ONLY.search(v)] if m}
    h.check(not serbian_terms, f"Croatian words with Serbian's terms: {serbian_terms}")

    with open(os.path.join(args.build_dir, "kolvanta.html"), encoding="utf-8") as f:
        built = f.read()
    noscript = re.search(r"<noscript>(.*?)</noscript>", built, re.S).group(1)
    said = re.findall(r'<span lang="([^"]+)">([^<]*)</span>', noscript)
    expected = [(w["lang"], w["noScript"]) for w in words.values()]
    h.check(sorted(said) == sorted(expected), f"<noscript> says {said}, not {expected}")
    h.check(f'data-content="description" content="{en["description"]}"' in built,
            "the built page's description is not English's")

    fallback, unknown, filled = missing
    h.check(fallback == en["intro"], f"a word Serbian lacks shows {fallback!r}, not English")
    h.check(unknown == "no.such.key", f"a key no language has shows {unknown!r}")
    h.check(filled.count("1000") == 2, f"fault.5 with 1000, in Serbian: {filled!r}")


if __name__ == "__main__":
    h.run_test(main, __doc__)
