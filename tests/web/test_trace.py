# ctest-labels: browser
"""The segment heard: window.Kolvanta.trace against the scene worked out
apart from the page (kolvanta_web.trace_model), and the sound that the page
makes of it, rendered, in one headless Chromium (1200x1000 CSS pixels, 1.5
device pixels each).

The data, for the nine cases of #cases (each clicked) and for scenes opened
by a link (a crossing outside the triangle, ends far beyond ten units from
the plane, the picture seen from behind, a triangle on one line):
- a duration of about 2 seconds, at least 32 points, evenly spaced from
  time 0 at Q to the duration at R;
- each point's frequency that of its exact distance from the plane (one
  octave, E4 ten units below to E5 ten units above, held beyond), so that
  the pitch rises with the distance; `below` exactly where the point lies
  below the plane; its pan within 0.02 of where the program's view puts it
  across the picture (mirrored when seen from behind);
- the crossing at the fraction sQ / (sQ - sR) of the duration, with its
  place (inside, edge, vertex, outside), each of the four in its case, and
  none where the segment does not reach the plane, runs parallel to it or
  lies in it; the piece shared in the plane at its fractions, and none
  elsewhere.

The sound: the page's AudioContext is swapped, before the page's scripts
run, for an OfflineAudioContext that records what is made in it, so that
the real path (the switch from the link, the key H on the picture) is
rendered:
- with s=1 in the link, no audio context exists after the page's start and
  its frames, before any action of the user's;
- "pierces", traced by H: the tone's frequency near the start and near the
  end (the strongest between 250 and 800 Hz, by Goertzel's filter) within
  a semitone of the data's first and last points, louder on the right at
  the start and on the left at the end as the data's pan says; the
  inside mark's note loudest within 40 ms of the data's crossing and
  nowhere else; a plot of the frequency found against time, with the
  data's beside it, is kept as trace-pierce.png, and the data as
  trace-pierce.json and trace-short.json;
- "too short" with reduced motion asked for: separate notes (at least 8
  onsets), the first and last within a semitone of the data, and no
  crossing mark at all;
- the answer's sounds: a case that changes the kind makes one (the point's
  note), a turn and the demonstration's frames none.
Nothing in the console.
"""

import json
import os
from fractions import Fraction

import PIL.Image
import PIL.ImageDraw

import kolvanta_e2e as h

from kolvanta_web import chromium as b
from kolvanta_web import space
from kolvanta_web.trace_model import expected

CASES = {"pierce": "inside", "vertex": "vertex", "edge": "edge", "ends": "inside",
         "parallel": None, "across": None, "along": None, "beside": None, "short": None}
TRIANGLE = "A=0,5,0&B=-5,-5,0&C=5,-5,0&"
# Scenes opened by a link: what each shows, its crossing's place.
LINKED = [
    ("outside", TRIANGLE + "Q=6,1,4&R=6,1,-4&p=Q&x=330&y=50", "outside"),
    ("far", TRIANGLE + "Q=1,1,15&R=-1,-1,-12&p=Q&x=330&y=50", "inside"),
    ("behind", TRIANGLE + "Q=4,1,3&R=-3,-2,-1&p=Q&x=0&y=180", "inside"),
    ("no plane", "A=0,0,0&B=1,1,0&C=2,2,0&Q=1,0,3&R=-1,2,-3&p=Q", None),
]
SEMITONE = 2 ** (1 / 12)
# The sounds' notes (sound.js): the crossing's marks and the answer's.
MARKS = {"inside": 1568, "edge": 1175, "vertex": 1976, "outside": 196}
ANSWER_HZ = {392, 523, 659, 784, 880}

# Before the page's scripts: AudioContext made offline, three seconds long,
# every context and oscillator kept for the test.
OFFLINE = """
    window.madeContexts = [];
    window.madeOscillators = [];
    window.AudioContext = class extends OfflineAudioContext {
      constructor() { super(2, 44100 * 3, 44100); window.madeContexts.push(this); }
      resume() { return Promise.resolve(); }
      createOscillator() {
        var o = super.createOscillator();
        window.madeOscillators.push(o);
        return o;
      }
    };"""

# The first context rendered, and what the test reads of it: where the
# sound starts, the strongest frequency between 250 and 800 Hz in 50 ms
# windows every 20 ms, each mark's note's strength in 20 ms windows every
# 10 ms, the two channels' loudness near the start and the end, and the
# onsets of sound after silence.
RENDER = """
    var done = arguments[arguments.length - 1], duration = arguments[0], notes = arguments[1];
    window.madeContexts[0].startRendering().then(function(buffer) {
      var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
      var rate = buffer.sampleRate, n = left.length, mono = new Float32Array(n);
      for (var i = 0; i < n; i++) mono[i] = (left[i] + right[i]) / 2;
      function strength(hz, from, to) {  // Goertzel's filter over [from, to) seconds
        var a = Math.round(from * rate), z = Math.min(n, Math.round(to * rate));
        var k = 2 * Math.cos(2 * Math.PI * hz / rate), s1 = 0, s2 = 0;
        for (var i = a; i < z; i++) {  // through a Hann window, against leakage
          var w = 0.5 - 0.5 * Math.cos(2 * Math.PI * (i - a) / (z - a));
          var s = w * mono[i] + k * s1 - s2;
          s2 = s1;
          s1 = s;
        }
        return Math.sqrt(Math.max(0, s1 * s1 + s2 * s2 - k * s1 * s2)) / Math.max(1, z - a);
      }
      function strongest(from, to) {
        var best = 0, at = 0;
        for (var hz = 250; hz <= 800; hz += 2) {
          var s = strength(hz, from, to);
          if (s > best) { best = s; at = hz; }
        }
        for (var fine = at - 2; fine <= at + 2; fine += 0.25) {
          var s2 = strength(fine, from, to);
          if (s2 > best) { best = s2; at = fine; }
        }
        return [at, best];
      }
      var start = 0;
      while (start < n && Math.abs(mono[start]) < 0.005) start++;
      start /= rate;
      var peaks = [];
      for (var t = start; t + 0.05 < start + duration + 0.2; t += 0.02)
        peaks.push([t + 0.025 - start].concat(strongest(t, t + 0.05)));
      var marks = {};
      notes.forEach(function(hz) {
        var m = [];
        for (var t = start - 0.05; t < start + duration + 0.5; t += 0.01)
          m.push([t + 0.01 - start, strength(hz, t, t + 0.02)]);
        marks[hz] = m;
      });
      function loud(channel, from, to) {
        var sum = 0, a = Math.round(from * rate), z = Math.round(to * rate);
        for (var i = a; i < z; i++) sum += channel[i] * channel[i];
        return Math.sqrt(sum / (z - a));
      }
      var ends = [[loud(left, start, start + 0.1), loud(right, start, start + 0.1)],
                  [loud(left, start + duration - 0.1, start + duration),
                   loud(right, start + duration - 0.1, start + duration)]];
      var envelope = [], most = 0;
      for (var t = start; t < start + duration + 0.2; t += 0.005) {
        var e = loud(mono, t, t + 0.005);
        envelope.push(e);
        most = Math.max(most, e);
      }
      var onsets = 0, quiet = true;
      envelope.forEach(function(e) {
        if (quiet && e > most * 0.3) { onsets++; quiet = false; }
        else if (e < most * 0.05) quiet = true;
      });
      done({start: start, peaks: peaks, marks: marks, ends: ends, onsets: onsets});
    }).catch(function(e) { done({error: String(e)}); });"""


def scene_now(p):
    return space.scene_of_page(p)


def check_data(p, label, place):
    """Kolvanta.trace against the scene as the page shows it, worked out here."""
    trace = p.js("return window.Kolvanta.trace;")
    size = p.js("var r = document.getElementById('picture').getBoundingClientRect(); "
                "return [r.width, r.height];")
    points, duration = trace["points"], trace["duration"]
    h.check(1.5 <= duration <= 2.5, f"{label}: the trace lasts {duration} s")
    h.check(len(points) >= 32, f"{label}: {len(points)} points")
    count = len(points)
    for i, point in enumerate(points):
        h.check(abs(point["time"] - duration * i / (count - 1)) < 1e-9,
                f"{label}: point {i} at {point['time']} s, not evenly spaced")
    want = expected(scene_now(p), size, [Fraction(i, count - 1) for i in range(count)])
    for i, (got, w) in enumerate(zip(points, want["points"])):
        h.check(abs(got["frequency"] / w["frequency"] - 1) < 1e-6,
                f"{label}: point {i} at {got['frequency']} Hz, not {w['frequency']} "
                f"for {w['distance']} units from the plane")
        h.check(got["below"] == w["below"],
                f"{label}: point {i} below {got['below']}, {w['distance']} from the plane")
        h.check(abs(got["pan"] - w["pan"]) < 0.02,
                f"{label}: point {i} panned {got['pan']}, not {w['pan']}")
    by_distance = sorted(zip(want["points"], points), key=lambda pair: pair[0]["distance"])
    h.check(all(a[1]["frequency"] <= b_[1]["frequency"] + 1e-9
                for a, b_ in zip(by_distance, by_distance[1:])),
            f"{label}: the pitch does not rise with the distance")
    crossing = trace["crossing"]
    if want["crossing"] is None:
        h.check(crossing is None, f"{label}: a crossing {crossing} where there is none")
    else:
        t, where = want["crossing"]
        h.check(crossing is not None and abs(crossing["time"] - float(t) * duration) < 1e-6,
                f"{label}: the crossing {crossing}, not at {float(t) * duration} s")
        h.check(crossing["place"] == where == place,
                f"{label}: the crossing {crossing['place']}, worked out {where}, case {place}")
    if want["piece"] is None:
        h.check(trace["piece"] is None, f"{label}: a piece {trace['piece']} where there is none")
    else:
        h.check(trace["piece"] is not None and all(
                    abs(g - float(w) * duration) < 1e-6 for g, w in zip(trace["piece"],
                                                                        want["piece"])),
                f"{label}: the piece {trace['piece']}, not {want['piece']} of the duration")
    return trace


def check_cases(p):
    p.open_scene("")
    for name, place in CASES.items():
        p.js(f"document.querySelector('[data-case={name}]').click();")
        p.settle()
        trace = check_data(p, name, place)
        if name in ("pierce", "short"):
            with open(os.path.join(p.artifacts, f"trace-{name}.json"), "w") as f:
                json.dump(trace, f, indent=1)
    for label, link, place in LINKED:
        p.open_scene(link)
        points = check_data(p, label, place)["points"]
        if label == "far":  # 15 and -12 units from the plane: held at the octave's ends
            h.check(points[0]["frequency"] == points[1]["frequency"] and
                    points[-1]["frequency"] == points[-2]["frequency"],
                    "far: the pitch is not held beyond ten units")


def near(got, want):
    return want / SEMITONE < got < want * SEMITONE


def rendered(p, link, reduced):
    """The page opened at `link` with the sound on, H pressed on the picture,
    and the sound rendered: (its trace, what RENDER read)."""
    p.cdp("Emulation.setEmulatedMedia", features=[
        {"name": "prefers-reduced-motion", "value": "reduce" if reduced else "no-preference"}])
    p.open_scene(link + "&s=1")
    p.wait_frames(10)
    h.check(p.js("return window.madeContexts.length;") == 0,
            f"{link}: an audio context before any action of the user's")
    trace = p.js("return window.Kolvanta.trace;")
    p.js("document.getElementById('picture').focus();")
    p.key("h")
    p.wait_frames(2)
    h.check(p.js("return window.madeContexts.length;") == 1, f"{link}: H made no audio context")
    heard = p.driver.execute_async_script(RENDER, trace["duration"], sorted(MARKS.values()))
    h.check("error" not in heard, f"{link}: rendering failed: {heard.get('error')}")
    return trace, heard


def frequency_at(heard, time):
    return min(heard["peaks"], key=lambda peak: abs(peak[0] - time))[1]


def check_ends(trace, heard, label, reduced):
    points, duration = trace["points"], trace["duration"]
    first = frequency_at(heard, 0.03)
    last = frequency_at(heard, duration + 0.03 if reduced else duration - 0.03)
    h.check(near(first, points[0]["frequency"]),
            f"{label}: {first} Hz at the start, not within a semitone of {points[0]['frequency']}")
    h.check(near(last, points[-1]["frequency"]),
            f"{label}: {last} Hz at the end, not within a semitone of {points[-1]['frequency']}")


def plot(trace, heard, path):
    """Frequency against time: what the rendering holds (dots) and the data (line)."""
    width, height, left, bottom = 900, 420, 60, 40
    image = PIL.Image.new("RGB", (width, height), "white")
    draw = PIL.ImageDraw.Draw(image)
    span = trace["duration"] + 0.2

    def at(time, hz):
        return (left + time / span * (width - left - 20),
                height - bottom - (hz - 250) / 550 * (height - bottom - 20))
    draw.line([at(0, 250), at(span, 250)], fill="black")
    draw.line([at(0, 250), at(0, 800)], fill="black")
    for hz in (300, 400, 500, 600, 700, 800):
        draw.text((5, at(0, hz)[1] - 6), f"{hz} Hz", fill="black")
    for second in (0, 0.5, 1, 1.5, 2):
        draw.text((at(second, 250)[0] - 8, height - bottom + 8), f"{second} s", fill="black")
    draw.line([at(pt["time"], pt["frequency"]) for pt in trace["points"]], fill="blue", width=2)
    loudest = max(peak[2] for peak in heard["peaks"])
    for time, hz, strength in heard["peaks"]:
        if strength > loudest * 0.1:
            x, y = at(time, hz)
            draw.ellipse([x - 2, y - 2, x + 2, y + 2], outline="red")
    if trace["crossing"]:
        x = at(trace["crossing"]["time"], 250)[0]
        draw.line([(x, 20), (x, height - bottom)], fill="green")
        draw.text((x + 4, 22), "crossing: " + trace["crossing"]["place"], fill="green")
    draw.text((left + 10, 5), "trace: data (blue line), rendered sound (red dots)", fill="black")
    image.save(path)


def check_pierce(p):
    link = TRIANGLE + "Q=2,1,4&R=-2,-3,-4&p=Q&x=330&y=50"
    trace, heard = rendered(p, link, reduced=False)
    check_ends(trace, heard, "pierces", reduced=False)
    h.check(heard["onsets"] == 1, f"pierces glides, yet starts {heard['onsets']} times")
    (start_left, start_right), (end_left, end_right) = heard["ends"]
    h.check(start_right > start_left and end_left > end_right,
            f"pierces: left, right {heard['ends']} at the start and the end, for pans "
            f"{trace['points'][0]['pan']} and {trace['points'][-1]['pan']}")
    mark = heard["marks"][str(MARKS["inside"])]
    loudest = max(mark, key=lambda m: m[1])
    crossing = trace["crossing"]["time"]
    h.check(abs(loudest[0] - crossing) < 0.04,
            f"pierces: the inside mark loudest at {loudest[0]} s, the crossing at {crossing} s")
    stray = [m for m in mark if abs(m[0] - crossing) > 0.45 and m[1] > loudest[1] * 0.05]
    h.check(not stray, f"pierces: the inside mark's note away from the crossing: {stray[:3]}")
    for place, hz in MARKS.items():
        if place != "inside":
            other = max(m[1] for m in heard["marks"][str(hz)])
            h.check(other < loudest[1] * 0.05, f"pierces: the {place} mark sounds ({other})")
    plot(trace, heard, os.path.join(p.artifacts, "trace-pierce.png"))


def check_short_reduced(p):
    link = TRIANGLE + "Q=2,1,4&R=1,0,2&p=R&x=330&y=50"
    trace, heard = rendered(p, link, reduced=True)
    check_ends(trace, heard, "too short, reduced motion", reduced=True)
    h.check(heard["onsets"] >= 8, f"reduced motion: {heard['onsets']} notes, not separate ones")
    tone = max(peak[2] for peak in heard["peaks"])
    for place, hz in MARKS.items():
        strongest = max(m[1] for m in heard["marks"][str(hz)])
        h.check(strongest < tone * 0.05, f"too short: a {place} mark ({strongest}) with no "
                                         "crossing")


def answer_sounds(p):
    return p.js("return window.madeOscillators.filter(o => "
                f"{sorted(ANSWER_HZ)}.indexOf(o.frequency.value) >= 0).length;")


def check_answer_sounds(p):
    """On the page of check_short_reduced ("too short", no meeting)."""
    h.check(answer_sounds(p) == 0, "an answer's sound before any step")
    p.click_element("[data-case=pierce]")
    p.settle()
    h.check(answer_sounds(p) == 1, f"a case that changed the kind made {answer_sounds(p)} sounds")
    p.js("document.getElementById('picture').focus();")
    p.key("ArrowLeft", count=3)
    p.settle()
    h.check(answer_sounds(p) == 1, "a turn made a sound")
    changes = len(p.history())
    p.key("b")
    p.wait_for(lambda s: len(p.history()) >= changes + 2, 60, "the demonstration's changes")
    p.key("b")
    p.settle()
    h.check(answer_sounds(p) == 1, "the demonstration's frames made a sound")


def main(args):
    with b.Page(args.build_dir, args.artifacts) as p:
        p.cdp("Page.addScriptToEvaluateOnNewDocument", source=OFFLINE)
        p.wait_frames(3)
        check_cases(p)
        check_pierce(p)
        check_short_reduced(p)
        check_answer_sounds(p)
        b.check_console_empty(p, "at the end")


if __name__ == "__main__":
    h.run_test(main, __doc__)
