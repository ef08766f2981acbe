# ctest-labels: browser
"""The page in each of its languages, as its readers see it: English,
Serbian in Cyrillic, Serbian in Latin and Croatian, each chosen with
#language (and so remembered) and the page reloaded.

In headless Chromium, for each language:

- every word the page shows, its texts, tooltips and accessible names (all
  but what the program prints: #report, #history's lines, #points' numbers),
  is in the language's own script: in Cyrillic no Latin word but those
  that Serbian keeps in Latin letters (kolvanta_web/serbian.py: names of
  points, axes and keys, file names, numbers); in the other three no
  Cyrillic letter; #language lists English, Српски, Srpski (latinica) and
  Hrvatski, each marked with its own language;
- on a laptop (1366x768) and on an upright phone (390x844, touch), the
  layout checks of test_screens.py hold (kolvanta_web.screens) (the picture's own pixels apart,
  which no word changes): no sideways scrolling, the picture as large as
  its place allows, every button at least 44x44 CSS pixels, and on the
  phone the picture, the answer and every button on the screen together
  (Cyrillic words are longer);
- axe-core finds no violation, on either screen.

Screenshots: screen-laptop-<language>.png and screen-phone-upright-<language>.png.
"""

import re

import kolvanta_e2e as h

from kolvanta_web import chromium as b
from kolvanta_web import serbian
from kolvanta_web.axe import violations
from kolvanta_web.screens import check_screen

# #language's tables, and their <html lang>.
LANGUAGES = {"en": "en", "sr-Cyrl": "sr-Cyrl", "sr": "sr-Latn", "hr": "hr"}
OPTIONS = [["en", "English", "en"], ["sr-Cyrl", "Српски", "sr-Cyrl"],
           ["sr", "Srpski (latinica)", "sr-Latn"], ["hr", "Hrvatski", "hr"]]
LAPTOP = ("laptop", 1366, 768, 1, False, True)
PHONE = ("phone-upright", 390, 844, 3, True, True)

# The page's words as a person meets them: the text of every element that
# shows (but the program's own, and #language, checked apart), tooltips,
# accessible names, and the description.
SHOWN_WORDS = """
    var skip = '#report, #history, #points tbody, #language, noscript, script, style';
    var words = [];
    var walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (var n = walk.nextNode(); n; n = walk.nextNode()) {
      if (n.parentElement.closest(skip) || !n.textContent.trim()) continue;
      words.push(n.textContent.trim());
    }
    document.querySelectorAll('[title], [aria-label]').forEach(function(e) {
      if (e.title) words.push(e.title);
      if (e.getAttribute('aria-label')) words.push(e.getAttribute('aria-label'));
    });
    document.querySelectorAll('#history li').forEach(function(e) {
      words.push(e.getAttribute('data-heading'));
    });
    words.push(document.title, document.querySelector('meta[name=description]').content);
    return {lang: document.documentElement.lang, words: words,
            options: Array.from(document.querySelectorAll('#language option'),
                                o => [o.value, o.textContent, o.lang])};"""
LATIN_WORD = re.compile(r"[A-Za-zČĆĐŠŽčćđšž0-9]+(?:[._][A-Za-zČĆĐŠŽčćđšž0-9]+)*")


def check_script(p, table, lang):
    shown = p.js(SHOWN_WORDS)
    h.check(shown["lang"] == lang, f"{table}: <html lang> is {shown['lang']}, not {lang}")
    h.check(shown["options"] == OPTIONS, f"{table}: #language lists {shown['options']}")
    words = shown["words"]
    h.check(len(words) > 60, f"{table}: only {len(words)} words found on the page: {words}")
    if lang == "sr-Cyrl":
        wrong = sorted({w for text in words for w in LATIN_WORD.findall(text)
                        if re.search("[A-Za-z]", w) and not serbian.stays_latin(w)})
        h.check(not wrong, f"{table}: Latin words in Cyrillic text: {wrong}")
    else:
        wrong = [text for text in words if serbian.has_cyrillic(text)]
        # English names the switch in the two scripts of its readers.
        if lang == "en":
            wrong = [text for text in wrong if text != "Language · Језик · Jezik"]
        h.check(not wrong, f"{table}: Cyrillic in {lang}: {wrong}")
    print(f"{table}: {len(words)} texts in {lang}'s script, e.g. {words[:3]}")


def choose(p, table, screen):
    """#language set to `table`, and the page reloaded: the choice kept."""
    p.emulate(*screen[1:5])
    p.js("var s = document.getElementById('language'); s.value = arguments[0];"
         "s.dispatchEvent(new Event('change'));", table)
    p.driver.get("about:blank")
    p.driver.get("file://" + p.path)
    p.wait_for(lambda s: s["frame"] >= 2, 60, "the page's frames")


def main(args):
    # One browser for each density of pixels, as in test_screens.py.
    for screen in (LAPTOP, PHONE):
        with b.Page(args.build_dir, args.artifacts, window=screen[1:3], scale=screen[3]) as p:
            p.wait_frames(3)
            for table, lang in LANGUAGES.items():
                choose(p, table, screen)
                if screen == LAPTOP:
                    check_script(p, table, lang)
                name = f"{screen[0]}-{lang}"
                check_screen(p, args, name, *screen[1:], picture=False)
                found = violations(p, args.build_dir)
                print(f"{name}: axe-core finds {found or 'nothing'}")
                h.check(not found, f"{name}: axe-core finds {found}")
            b.check_console_empty(p, f"after every language on the {screen[0]}")


if __name__ == "__main__":
    h.run_test(main, __doc__)
