# ctest-labels: browser
"""The scene beside the picture and the link to it: a link reopens the very
scene it came from, and a link that cannot be read opens the default one.

In headless Chromium (1200x1000 CSS pixels, 1.5 device pixels each):

- a scene made by a click, keys, some steps of the demonstration and keys
  again (so its coordinates are no longer all on the tenths' grid): #points
  shows each coordinate within 0.00005, with four decimals at most, a value
  on the tenths' grid with one, and marks the selected point;
  #scene-link's fragment writes every double in JavaScript's shortest form;
- that link, opened as a new page, gives the same window.Kolvanta.scene,
  double for double, the same message in frame 1 and the same picture;
  "Start again" after changes and Escape returns to the link's scene;
- a link of some parts only keeps the default for the others;
- a link opened in the tab that shows the page already, where only the
  fragment changes, starts the page anew with its scene;
- "Copy link" puts the link on the clipboard and says so; where the
  clipboard and the old way are both refused, it says how to copy it by
  hand, and the console stays empty;
- each link of a table of fragments that cannot be read (a point of two
  numbers, a word, NaN, a number beyond 1000, a turn of 2.5 degrees, an
  unknown name, a name twice, ...) opens the default scene with #notice,
  an alert, naming the part that could not be read, and the console holds
  nothing.
"""

import time

import kolvanta_e2e as h
from kolvanta_e2e import view as v

from kolvanta_web import chromium as b
from kolvanta_web.shown import differing_pixels

CLICKS = v.BUILDS["kolvanta"][2]
DEFAULT = {"A": [0, 5, 0], "B": [-5, -5, 0], "C": [5, -5, 0], "Q": [5, -6, 0],
           "R": [-5, -6, 0], "turn": [0, 0], "selected": "A"}

# Fragments that cannot be read, and the part #notice must name.
UNREADABLE = [
    ("A=1,2", "A=1,2"),                          # a point of two numbers
    ("B=one,2,3", "B=one,2,3"),                  # a word
    ("C=NaN,0,0", "C=NaN,0,0"),
    ("Q=5,-6,1000.5", "Q=5,-6,1000.5"),          # beyond 1000
    ("x=2.5", "x=2.5"),                          # a turn not whole
    ("k=1", "k=1"),                              # an unknown name
    ("p=Q&y=4&p=Q", "p=Q"),                      # a name twice
    ("A=0,5,0&R=1,2,3&x", "x"),                  # good parts first: no half scene
    ("hello%20world", "hello world"),            # escapes undone
]

SCENE_SHOWN = """
    return Array.from(document.querySelectorAll('#points tbody tr'), r =>
        [r.dataset.point, r.getAttribute('aria-current'),
         Array.from(r.querySelectorAll('input'), c => c.value)])
        .concat([[document.getElementById('turn-x').textContent,
                  document.getElementById('turn-y').textContent]]);"""


def open_link(p, url):
    """`url` as a new page (not a move within this one), up to its frame 2."""
    p.driver.get("about:blank")
    p.driver.get(url)
    p.wait_for(lambda s: s["frame"] >= 2, 60, f"frames of {url[-60:]}")


def page_url(p, fragment=""):
    return "file://" + p.path + ("#" + fragment if fragment else "")


def scene(p):
    return p.js("return window.Kolvanta.scene;")


def on_tenths(value):
    return abs(value * 10 - round(value * 10)) < 1e-9


def check_shown(p, want):
    """#points shows `want` as a person reads it."""
    rows = p.js(SCENE_SHOWN)
    turns = rows.pop()
    h.check(turns == [f"{want['turn'][0]}°", f"{want['turn'][1]}°"], f"#points' turns: {turns}")
    for name, current, texts in rows:
        h.check((current == "true") == (name == want["selected"]),
                f"#points marks {name} as {current!r}, {want['selected']} is selected")
        for text, value in zip(texts, want[name]):
            decimals = len(text.split(".")[1]) if "." in text else 0
            h.check(abs(float(text) - value) <= 0.00005 and 1 <= decimals <= 4
                    and (decimals == 1) == on_tenths(value),
                    f"#points shows {name}'s {value!r} as {text!r}")


def make_scene(p):
    """A scene of key steps and demonstration steps: Q selected and moved,
    the picture turned."""
    p.click(*CLICKS["Q"])
    p.key("b")
    p.wait_frames(40)
    p.key("b")
    p.key("e", 2)
    p.key("a")
    p.key("ArrowDown", 3)
    p.move(0, 0)  # the arrow where a new page has it
    p.settle()
    made = scene(p)
    h.check(made["selected"] == "Q" and not on_tenths(made["Q"][1])
            and made["turn"][0] == 6,
            f"the scene made is not one of demonstration steps and keys: {made}")
    return made


def check_round_trip(p):
    made = make_scene(p)
    check_shown(p, made)
    message = p.state()["message"]
    link = p.js("return document.getElementById('scene-link').href;")
    print(f"link: {link.split('#')[1]}")
    fragment = dict(part.split("=") for part in link.split("#")[1].split("&"))
    h.check(sorted(fragment) == sorted("ABCQRxyp"), f"the link's parts: {sorted(fragment)}")
    written = p.js("var s = window.Kolvanta.scene; return 'ABCQR'.split('').map(n => "
                   "s[n].map(v => Object.is(v, -0) ? '-0' : String(v)).join(','));")
    h.check([fragment[n] for n in "ABCQR"] == written,
            f"the link's points {fragment} are not JavaScript's shortest forms {written}")
    before = p.picture("link-made")

    open_link(p, link)
    reopened = scene(p)
    h.check(reopened == made, f"the link reopened {reopened}, not {made}")
    first = p.history()[0]
    h.check(first[0] == 1 and first[2] == message,
            f"frame 1 of the link's page says {first}, the scene said {message!r}")
    p.settle()
    after = p.picture("link-reopened")
    differing = differing_pixels(before, after)
    h.check(differing == 0, f"the link's picture differs in {differing} pixels")
    h.check(p.js("return document.getElementById('notice').hidden;"), "a notice for a good link")

    p.key("d", 3)
    p.key("ArrowLeft", 2)
    p.settle()
    h.check(scene(p) != made, "the keys did not change the scene")
    p.key("Escape")
    p.wait_for(lambda s: s["ended"], 30, "the end after Escape")
    p.driver.find_element("id", "again").click()
    p.wait_for(lambda s: not s["ended"] and s["frame"] >= 2, 60, "a new run")
    again = scene(p)
    h.check(again == made, f"\"Start again\" gave {again}, the link's scene is {made}")
    h.check(p.history()[0][2] == message, f"\"Start again\": frame 1 says {p.history()[0]}")
    return link


def check_some_parts(p):
    open_link(p, page_url(p, "p=R&y=10"))
    want = dict(DEFAULT, turn=[0, 10], selected="R")
    got = scene(p)
    h.check(got == want, f"a link of p and y only gave {got}")
    check_shown(p, want)


def check_same_tab(p):
    """Run on a page opened by a link: another link in the same tab."""
    before = p.frame()
    p.driver.get(page_url(p, "p=Q&x=20"))  # as typed into the address bar
    want = dict(DEFAULT, turn=[20, 0], selected="Q")
    deadline = time.monotonic() + 60
    while scene(p) != want:
        h.check(time.monotonic() < deadline,
                f"the link #p=Q&x=20 in the same tab: the scene stays {scene(p)}")
        time.sleep(0.1)
    p.wait_for(lambda s: s["frame"] >= 2, 60, "frames of the new run")
    h.check(p.history()[0] == (1, "none", "Nema preseka!"),
            f"the link in the same tab: frame 1 says {p.history()[0]}, not a new run's "
            f"(frame {before} before it)")
    check_shown(p, want)


COPY_PROBE = """
    window.copied = [];
    if (arguments[0]) {
        navigator.clipboard.writeText = t => Promise.reject(new DOMException('refused'));
        document.execCommand = () => false;
    } else {
        var write = navigator.clipboard.writeText.bind(navigator.clipboard);
        navigator.clipboard.writeText = t => { copied.push(t); return write(t); };
    }"""


def check_copy(p, link):
    """Run on the page of `link`."""
    for refused, words in ((False, "The link is copied."), (True, "right-click it")):
        p.js(COPY_PROBE, refused)
        p.driver.find_element("id", "copy-link").click()
        p.wait_frames(3)
        status, copied = p.js("return [document.getElementById('copy-status').textContent, "
                              "window.copied];")
        print(f"copy, {'refused' if refused else 'allowed'}: {status!r}")
        h.check(words in status, f"\"Copy link\" ({'refused' if refused else 'allowed'}) "
                                 f"says {status!r}")
        if not refused:
            h.check(copied == [link], f"\"Copy link\" copied {copied}, not {link}")
    b.check_console_empty(p, "after \"Copy link\"")


def check_unreadable(p):
    for fragment, part in UNREADABLE:
        open_link(p, page_url(p, fragment))
        got = scene(p)
        notice = p.js("var n = document.getElementById('notice'); "
                      "return [n.hidden, n.getAttribute('role'), n.textContent];")
        print(f"{fragment}: {notice[2]}")
        h.check(got == DEFAULT, f"#{fragment} opened {got}, not the default scene")
        h.check(p.history()[0] == (1, "none", "Nema preseka!"),
                f"#{fragment}: frame 1 says {p.history()[0]}")
        h.check(not notice[0] and notice[1] == "alert" and f"“{part}”" in notice[2],
                f"#{fragment}: #notice does not name {part!r}: {notice}")
        b.check_console_empty(p, f"#{fragment}")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.wait_frames(3)
        check_shown(p, DEFAULT)
        link = check_round_trip(p)
        check_copy(p, link)
        check_some_parts(p)
        check_same_tab(p)
        check_unreadable(p)
        b.check_console_empty(p, "at the end")


if __name__ == "__main__":
    h.run_test(main, __doc__)
