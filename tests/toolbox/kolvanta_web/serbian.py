"""Serbian's two scripts: the page's Serbian words in Latin (words.js, "sr")
and in Cyrillic (words-sr-cyrl.js) are the same text, letter for letter.

    cyrillic("Tačka je izabrana (taster Q)")  -> "Тачка је изабрана (тастер Q)"
    latin("Тачка је изабрана (тастер Q)")     -> "Tačka je izabrana (taster Q)"

Serbian's 30 letters map one to one: a а, b б, c ц, č ч, ć ћ, d д, dž џ,
đ ђ, e е, f ф, g г, h х, i и, j ј, k к, l л, lj љ, m м, n н, nj њ, o о,
p п, r р, s с, š ш, t т, u у, v в, z з, ž ж (capitals alike; Џ, Љ, Њ are
Dž, Lj, Nj). The Latin digraphs dž, lj and nj are one letter, but in the
words of TWO_LETTERS, where they are two (nadživeti: над-живети).

What a Cyrillic text keeps in Latin letters. The text is cut into tokens:
runs of letters and digits, with "." or "_" inside (kolvanta.png); markup
(<b>, </b>) is no token and stays as it is. A token stays in Latin when

1. it is one letter, other than the one-letter Serbian words a, i, k, o,
   s, u, v: the names of points (A B C Q R), axes (x y z, X Y), keys (Q W
   E A S D B) and the parts of a link (p);
2. it has a letter that Serbian's alphabet lacks (q, w, x, y);
3. it has a capital after its first letter: names in capitals or in
   camel case (ABC, QR, PNG, WebGL, JavaScript);
4. it has a digit, "." or "_": numbers, file names (kolvanta.png);
5. it is one of NAMES: names of products and of keys as they are written
   on them and in their programs (Firefox, Esc), and the functions of a
   formula as a textbook writes them in either script (sin).

Everything else is Serbian and is written in Cyrillic; digits, signs and
spaces are the same in both scripts. Cyrillic to Latin has no choices:
each Cyrillic letter has one Latin form, and Latin letters stay.
"""

import re

LATIN = "abcčćdđefghijklmnoprsštuvzž"
CYRILLIC_OF = {
    "a": "а", "b": "б", "c": "ц", "č": "ч", "ć": "ћ", "d": "д", "dž": "џ", "đ": "ђ",
    "e": "е", "f": "ф", "g": "г", "h": "х", "i": "и", "j": "ј", "k": "к", "l": "л",
    "lj": "љ", "m": "м", "n": "н", "nj": "њ", "o": "о", "p": "п", "r": "р", "s": "с",
    "š": "ш", "t": "т", "u": "у", "v": "в", "z": "з", "ž": "ж",
}
LATIN_OF = {cyr: lat for lat, cyr in CYRILLIC_OF.items()}
LATIN_OF.update({cyr.upper(): lat[0].upper() + lat[1:] for lat, cyr in CYRILLIC_OF.items()})

ONE_LETTER_WORDS = set("aikosuv")  # Serbian words of one letter, written in Cyrillic
NAMES = {"Firefox", "Chrome", "Edge", "Safari", "Esc", "Ctrl", "Shift", "Enter", "Tab",
         "English", "Language", "sin"}
# Words whose dž, lj or nj are two letters: Latin word -> Cyrillic word.
TWO_LETTERS = {"nadživeti": "надживети", "podžanr": "поджанр", "injekcija": "инјекција",
               "konjunkcija": "конјункција"}

_LETTER = "A-Za-zČĆĐŠŽčćđšž"
_TOKEN = re.compile(rf"<[^>]*>|[{_LETTER}0-9]+(?:[._][{_LETTER}0-9]+)*")


def stays_latin(token):
    """Whether `token` (a run of letters and digits) stays in Latin letters
    inside Cyrillic text: the rules 1 to 5 above."""
    if len(token) == 1 and token.isalpha():
        return token not in ONE_LETTER_WORDS
    return (any(ch in "qwxyQWXY" for ch in token)
            or any(ch.isupper() for ch in token[1:])
            or any(ch.isdigit() or ch in "._" for ch in token)
            or token in NAMES)


def _cyrillic_word(word):
    lower = word.lower()
    if lower in TWO_LETTERS:
        out = TWO_LETTERS[lower]
        return out[0].upper() + out[1:] if word[0].isupper() else out
    out, at = [], 0
    while at < len(word):
        pair = word[at:at + 2]
        if pair.lower() in ("dž", "lj", "nj"):
            letter, at = pair, at + 2
        else:
            letter, at = word[at], at + 1
        if letter.lower() not in CYRILLIC_OF:
            raise ValueError(f"{word!r}: {letter!r} is no letter of Serbian's Latin alphabet")
        cyr = CYRILLIC_OF[letter.lower()]
        out.append(cyr.upper() if letter[0].isupper() else cyr)
    return "".join(out)


def cyrillic(text):
    """`text`, Serbian in Latin letters, in Cyrillic, by the rules above."""
    def one(match):
        token = match.group(0)
        if token.startswith("<") or stays_latin(token):
            return token
        return _cyrillic_word(token)
    return _TOKEN.sub(one, text)


def latin(text):
    """`text`, Serbian in Cyrillic, in Latin letters: each Cyrillic letter
    by its one Latin form; everything else as it is."""
    return "".join(LATIN_OF.get(ch, ch) for ch in text)


def has_cyrillic(text):
    return any("\u0400" <= ch <= "\u04ff" for ch in text)
