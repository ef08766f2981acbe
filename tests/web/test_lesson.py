# ctest-labels: browser
"""The page for a lesson: its words in each language, the picture saved as
a PNG, and the printed sheet.

In headless Chromium (1200x1000 CSS pixels, 1.5 device pixels each):

- the page's language by the browser's languages (DevTools' accept
  language, the page reloaded for each; the first that the page speaks
  wins): Serbian in Cyrillic for sr, sr-RS, sr-Cyrl and any other sr-...
  that does not ask for Latin, and for bs-Cyrl; Serbian in Latin for
  sr-Latn and sr-Latn-RS, and for bs, cnr and sh; Croatian for hr and
  hr-HR, and for German first with Croatian second; English for de alone
  and for an English first with Serbian second (and for en-US, the browser
  of the other checks and tests). <html lang> is sr-Cyrl, sr-Latn, hr or
  en; for the first browser language of each, the title, the title's
  sentence, the buttons, the key buttons' accessible names and tooltips,
  the picture's accessible name (which the program's window title must
  not replace), the tables and a bad link's notice are in that language,
  while the program's message stays as it prints it;
- #language switches at once to each language, without a new run: the
  frames go on, and the scene changed before the switch and #history
  stay; a reload keeps the language chosen; a remembered "sr", as the page
  kept it before it spoke Cyrillic, is Serbian in Latin, and one it does
  not know gives way to the browser's languages; screenshots of Serbian
  in Cyrillic and of English are kept as lesson-sr.png and lesson-en.png;
- in Serbian, #points writes its numbers with the decimal point of the
  program's answer beside it ("-5.0", not "-5,0");
- "Save picture" after a change (Q selected and moved, so the segment
  meets the triangle in a point) and a rest, in which no frame draws,
  downloads kolvanta.png at the drawing buffer's size showing the current
  picture: the point's colours, Q's handle selected, and the picture on
  the screen; after Escape it still does; the test waits for the whole
  file (its PNG end) rather than for a fixed time;
- printed (DevTools' printToPDF) after that change, the page is one A4
  sheet, kept as print.pdf and, through pdftoppm, print-1.png; the sheet
  shows the triangle in the point's colours, and its text (pdftotext)
  holds the current answer and Q's moved coordinates; in the print media
  no button is shown while the picture's copy, the answer and #points
  are;
- the console holds nothing.
"""

import base64
import os
import re
import subprocess
import time

import PIL.Image

import kolvanta_e2e as h
from kolvanta_e2e import checks as c
from kolvanta_e2e import view as v

from kolvanta_web import chromium as b
from kolvanta_web.shown import differing_pixels

W, H, CLICKS = v.BUILDS["kolvanta"]
# The change before the PNG and the print: Q (5, -5, 0) on the corner C.
CHANGED = "Presek je tacka:\n(5.000000, -5.000000, 0.000000)"
PNG_END = b"IEND\xaeB`\x82"  # a PNG's last chunk, whole

# Browser languages, and the page's language (<html lang>) for them. The
# first of each language also has its words checked (EXPECTED).
LANGUAGES = [
    ("sr", "sr-Cyrl"), ("sr-RS,en", "sr-Cyrl"), ("sr-Cyrl-RS", "sr-Cyrl"), ("sr-ME", "sr-Cyrl"),
    ("bs-Cyrl", "sr-Cyrl"), ("sr-Latn-RS,en", "sr-Latn"), ("sr-Latn", "sr-Latn"),
    ("bs", "sr-Latn"), ("cnr", "sr-Latn"), ("sh", "sr-Latn"), ("hr-HR,en", "hr"), ("hr", "hr"),
    ("de-DE,hr", "hr"), ("de-DE,de", "en"), ("en-GB,sr", "en"),
]
STORED = "kolvanta.language"  # localStorage's key for the language chosen

# What each language shows: the page's own words, read from the page.
WORDS = """
    var q = s => document.querySelector(s);
    return {lang: document.documentElement.lang, title: document.title,
            heading: q('h1').textContent, intro: q('header p').textContent,
            fullscreen: q('#fullscreen').textContent, copy: q('#copy-link').textContent,
            keyLabel: q('[data-key=KeyQ]').getAttribute('aria-label'),
            keyTitle: q('[data-key=KeyE]').title, caption: q('#points caption').textContent,
            picture: q('#picture').getAttribute('aria-label'),
            help: q('#help th').textContent, notice: q('#notice').textContent,
            frameWord: getComputedStyle(q('#history li'), '::before').content};"""
EXPECTED = {
    "sr-Cyrl": {"title": "Колванта", "heading": "Колванта",
                "intro": "Да ли дуж QR сече троугао ABC?", "fullscreen": "Цео екран",
                "copy": "Копирај линк", "keyLabel": "x +0.1 (тастер Q)",
                "keyTitle": "дуж осе z, ка вама (тастер E)", "caption": "Координате",
                "picture": "Слика Колванте: троугао и дуж",
                "help": "Тастер или миш", "notice": "не може да се прочита код „x=9.5“",
                "frameWord": "кадар"},
    "sr-Latn": {"title": "Kolvanta", "heading": "Kolvanta",
                "intro": "Da li duž QR seče trougao ABC?", "fullscreen": "Ceo ekran",
                "copy": "Kopiraj link", "keyLabel": "x +0.1 (taster Q)",
                "keyTitle": "duž ose z, ka vama (taster E)", "caption": "Koordinate",
                "picture": "Slika Kolvante: trougao i duž",
                "help": "Taster ili miš", "notice": "ne može da se pročita kod „x=9.5“",
                "frameWord": "kadar"},
    "hr": {"title": "Kolvanta", "heading": "Kolvanta",
           "intro": "Siječe li dužina QR trokut ABC?", "fullscreen": "Cijeli zaslon",
           "copy": "Kopiraj poveznicu", "keyLabel": "x +0.1 (tipka Q)",
           "keyTitle": "po osi z, prema vama (tipka E)", "caption": "Koordinate",
           "picture": "Slika Kolvante: trokut i dužina",
           "help": "Tipka ili miš", "notice": "ne može se pročitati kod „x=9.5“",
           "frameWord": "kadar"},
    "en": {"title": "Kolvanta", "heading": "Kolvanta",
           "intro": "Does the segment Q R meet the triangle A B C?", "fullscreen": "Full screen",
           "copy": "Copy link", "keyLabel": "x +0.1 (key Q)",
           "keyTitle": "along z, towards you (key E)", "caption": "Coordinates",
           "picture": "Kolvanta's picture: the triangle and the segment",
           "help": "Key or mouse", "notice": "could not be read at “x=9.5”",
           "frameWord": "frame"},
}
# #language's tables, by the page's language: what each switches to.
SWITCHED = {"hr": "hr", "sr-Cyrl": "sr-Cyrl", "sr": "sr-Latn", "en": "en"}


def open_page(p, fragment=""):
    p.driver.get("about:blank")
    p.driver.get("file://" + p.path + ("#" + fragment if fragment else ""))
    p.wait_for(lambda s: s["frame"] >= 2, 60, "the page's frames")


def check_words(p, lang, label):
    words = p.js(WORDS)
    h.check(words["lang"] == lang, f"{label}: <html lang> is {words['lang']}, not {lang}")
    for key, part in EXPECTED[lang].items():
        h.check(part in words[key], f"{label}: {key} is {words[key]!r}, without {part!r}")
    h.check(p.state()["message"] == "Nema preseka!", f"{label}: the program says "
                                                     f"{p.state()['message']!r}")


def switch(p, table):
    p.js("var s = document.getElementById('language'); s.value = arguments[0];"
         "s.dispatchEvent(new Event('change'));", table)


def check_languages(p, args):
    agent = p.js("return navigator.userAgent;")
    checked = set()
    for accepted, lang in LANGUAGES:
        p.cdp("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage=accepted)
        if lang in checked:
            # The language is chosen as the page's script starts, before its load.
            p.driver.get("about:blank")
            p.driver.get("file://" + p.path)
            shown = p.js("return document.documentElement.lang;")
            print(f"{accepted}: {p.js('return navigator.languages;')} -> {shown}")
            h.check(shown == lang, f"browser languages {accepted}: <html lang> is {shown}, "
                                   f"not {lang}")
            continue
        open_page(p, "x=9.5")
        print(f"{accepted}: {p.js('return navigator.languages;')} -> {lang}, its words")
        check_words(p, lang, f"browser languages {accepted}")
        checked.add(lang)

    # The browser says Serbian; the switch says each language, at once.
    p.cdp("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage="sr")
    open_page(p)
    p.screenshot().save(os.path.join(args.artifacts, "lesson-sr.png"))
    # A change that a new run would undo: a turn, and a second entry in #history.
    p.key("ArrowDown", 3)
    p.click(*CLICKS["Q"])
    p.key("w", 10)
    p.settle()
    scene, history, frame = (p.js("return window.Kolvanta.scene;"), p.history(), p.frame())
    h.check(scene["turn"][0] == 6 and [k for _, k, _ in history] == ["none", "point"],
            f"the change before the switch: turns {scene['turn']}, #history {history}")
    numbers = p.js("return Array.from(document.querySelectorAll('#points tbody input'), "
                   "c => c.value);")
    h.check(len(numbers) == 15 and all(re.fullmatch(r"-?[0-9]+\.[0-9]{1,4}", n)
                                       for n in numbers) and "-5.0" in numbers,
            f"in Serbian #points writes {numbers}, not with the answer's decimal point "
            f"({p.state()['message']!r})")
    for table, lang in SWITCHED.items():
        switch(p, table)
        words = p.js(WORDS)
        expected = EXPECTED[lang]
        h.check(words["lang"] == lang and words["fullscreen"] == expected["fullscreen"]
                and words["title"] == expected["title"]
                and words["frameWord"].startswith('"' + expected["frameWord"]),
                f"at once after the switch to {table} the page says {words}")
    later = p.wait_frames(3)
    kept = p.js("return window.Kolvanta.scene;")
    h.check(later > frame + 2 and kept == scene and p.history() == history,
            f"the switch started the program anew: frame {frame}, then {later}; the scene "
            f"{kept}, was {scene}; #history {p.history()}, was {history}")
    p.screenshot().save(os.path.join(args.artifacts, "lesson-en.png"))
    open_page(p, "x=9.5")
    check_words(p, "en", "reloaded after the switch to English, the browser in Serbian")
    h.check(p.js("return document.getElementById('language').value;") == "en",
            "#language does not show the kept choice")

    # What the page kept before it spoke Cyrillic, and what it never keeps.
    for kept, lang in [("sr", "sr-Latn"), ("sr-Cyrl", "sr-Cyrl"), ("xx", "sr-Cyrl")]:
        p.js("localStorage.setItem(arguments[0], arguments[1]);", STORED, kept)
        open_page(p, "x=9.5")
        check_words(p, lang, f"reloaded with {kept!r} remembered, the browser in Serbian")
    p.js("localStorage.removeItem(arguments[0]);", STORED)


def wait_for_png(path, what):
    """Waits until the download at `path` is a whole PNG: the browser
    writes it under another name and renames it when done, and even so the
    test reads it only once it ends with the PNG's last chunk."""
    deadline = time.monotonic() + 20
    while True:
        if os.path.isfile(path):
            with open(path, "rb") as f:
                if f.read().endswith(PNG_END):
                    return path
        h.check(time.monotonic() < deadline, f"no whole {what} at {path} after 20 s: "
                                             f"{sorted(os.listdir(os.path.dirname(path)))}")
        time.sleep(0.1)


def check_png(p, args, path, label, shown):
    """The PNG at `path` is the picture `shown` on the screen, the changed one."""
    png = PIL.Image.open(wait_for_png(path, label)).convert("RGB")
    buffer = tuple(p.js("var c = document.getElementById('picture'); return [c.width, c.height];"))
    print(f"{label}: {png.size}, drawing buffer {buffer}")
    h.check(png.size == buffer, f"{label} is {png.size}, the drawing buffer {buffer}")
    image = h.Image(png.resize(b.OWN, PIL.Image.BOX))
    image.save_png(os.path.join(args.artifacts, label.replace(" ", "-") + ".png"))
    c.check_colours(image, W, H, "point", label)
    c.check_handles(image, W, H, "Q", label)
    differing = differing_pixels(image, shown, 24)
    print(f"{label}: {differing} pixels differ from the picture on the screen")
    h.check(differing < 200, f"{label} differs from the picture on the screen in {differing} "
                             f"pixels")


def check_save(p, args, after_end):
    """Saves the picture at rest, or with `after_end` after Escape. (Each in a
    browser of its own: Chromium lets a site download one file of its own
    accord and asks before the next, which nobody answers here.)"""
    downloads = os.path.join(p.folder, "downloads")
    os.mkdir(downloads)
    p.cdp("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    open_page(p)
    p.click(*CLICKS["Q"])
    p.key("w", 10)
    h.check(p.settle() == CHANGED, f"after W x10 on Q the page says {p.state()['message']!r}")
    p.move(W // 2, 20)  # the arrow over the picture, away from the panels
    p.wait_frames(30)  # at rest: these frames draw nothing
    shown = p.picture(overlay=True)  # as it is seen, with what is drawn over it
    if after_end:
        p.key("Escape")
        p.wait_for(lambda s: s["ended"], 30, "the end after Escape")
    p.driver.find_element("id", "save-picture").click()
    check_png(p, args, os.path.join(downloads, "kolvanta.png"),
              "the PNG after the end" if after_end else "the PNG", shown)


PRINTED = """
    var shown = e => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
    return {buttons: Array.from(document.querySelectorAll('button, select, a')).filter(shown)
                .map(e => e.id || e.textContent),
            shown: ['print-picture', 'report', 'points'].filter(
                id => shown(document.getElementById(id)))};"""


def check_print(p, args):
    """Run after check_save's change, on the page it left."""
    pdf = p.cdp("Page.printToPDF", preferCSSPageSize=True)["data"]
    path = os.path.join(args.artifacts, "print.pdf")
    with open(path, "wb") as f:
        f.write(base64.b64decode(pdf))
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    print(" | ".join(line for line in info.splitlines() if line.startswith("Page")))
    h.check("Pages:           1\n" in info, f"the print is not one sheet:\n{info}")
    h.check("(A4)" in info, f"the print is not on A4:\n{info}")
    subprocess.run(["pdftoppm", "-png", "-r", "60", path, os.path.join(args.artifacts, "print")],
                   check=True)
    sheet = PIL.Image.open(os.path.join(args.artifacts, "print-1.png")).convert("RGB")
    yellow = sum(1 for r, g, b_ in sheet.getdata() if r > 200 and g > 200 and b_ < 90)
    blue = sum(1 for r, g, b_ in sheet.getdata() if b_ > 200 and r < 90 and g < 140)
    white = sum(1 for pixel in sheet.getdata() if min(pixel) > 240)
    print(f"print: {sheet.size}, {yellow} yellow pixels, {blue} blue, {white} white")
    h.check(yellow > 1000 and blue < 100,
            f"the printed sheet shows no triangle in the point's colours ({yellow} yellow "
            f"pixels, {blue} blue)")
    h.check(white > sheet.width * sheet.height // 3, "the printed sheet is not mostly white")
    text = " ".join(subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                                   text=True, check=True).stdout.split())
    print(f"print's text: {text[:300]!r}")
    h.check(" ".join(CHANGED.split()) in text,
            f"the printed sheet's text has not the answer {CHANGED!r}: {text!r}")
    h.check("Q 5.0 -5.0 0.0" in text,
            f"the printed sheet's text has not Q's coordinates 5.0 -5.0 0.0: {text!r}")

    p.cdp("Emulation.setEmulatedMedia", media="print")
    printed = p.js(PRINTED)
    p.cdp("Emulation.setEmulatedMedia", media="")
    h.check(not printed["buttons"], f"printed, the page shows {printed['buttons']}")
    h.check(printed["shown"] == ["print-picture", "report", "points"],
            f"printed, the page shows only {printed['shown']}")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        check_languages(p, args)
        check_save(p, args, after_end=False)
        check_print(p, args)
        b.check_console_empty(p, "at the end")
    with b.Page(args.build_dir, args.artifacts) as p:
        check_save(p, args, after_end=True)
        b.check_console_empty(p, "after the end")


if __name__ == "__main__":
    h.run_test(main, __doc__)
