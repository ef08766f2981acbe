#!/usr/bin/env python3
"""Prints Serbian's Latin words (words.js, "sr") in Cyrillic, as lines of
words-sr-cyrl.js, ready to paste: for the keys named, or else for every key
that the Cyrillic table lacks. Words with dž, lj or nj are named on stderr:
where those are two letters (nad-živeti), add the word to TWO_LETTERS in
kolvanta_web/serbian.py. test_words.py checks the result. It takes the
toolbox from PYTHONPATH, as the tests do:

    export PYTHONPATH=tests/toolbox
    python3 tests/web/cyrillic.py              # the keys words-sr-cyrl.js lacks
    python3 tests/web/cyrillic.py intro demo   # these keys
"""

import json
import re
import sys

from kolvanta_web import serbian
from kolvanta_web.words import read_words


def main(keys):
    words, _ = read_words()
    sr, cyrl = words["sr"], words["sr-Cyrl"]
    keys = keys or [key for key in sr if key not in cyrl]
    unknown = [key for key in keys if key not in sr]
    if unknown:
        sys.exit(f"words.js's Serbian has no {', '.join(unknown)}")
    for key in keys:
        name = key if re.fullmatch(r"[A-Za-z_]\w*", key) else json.dumps(key)
        print(f"  {name}: {json.dumps(serbian.cyrillic(sr[key]), ensure_ascii=False)},")
        digraphs = sorted(set(re.findall(r"\w*(?:dž|lj|nj)\w*", sr[key], re.I)))
        if digraphs:
            print(f"{key}: dž, lj, nj as one letter in {', '.join(digraphs)}", file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1:])
