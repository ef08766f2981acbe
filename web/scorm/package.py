"""Makes Kolvanta's SCORM packages from the built page: each a zip with
imsmanifest.xml at its root (the template for its version, filled in:
its identifier, language, titles, description and mastery score; the page
fills the same templates for a teacher's worksheet, web/page/package.js)
and kolvanta.html, the very file of the page. The score rule comes from its
one table, web/page/score.json, which the page counts the score by too.

The templates, imsmanifest-12.xml and imsmanifest-2004.xml, carry no
comment, since the page carries them in its script (where "<!--" must not
stand). Each is one SCO, the page itself (kolvanta.html, the same single
file as on disk), launched with its version named (kolvanta.html?scorm=1.2,
?scorm=2004: platform.js speaks that version), the worksheet passed at the
mastery score, every task done: in 1.2 adlcp:masteryscore, of 100; in 2004
the primary objective's minNormalizedMeasure, a fraction, which the
platform hands the page as cmi.scaled_passing_score. Their markers, each a
name between two "@", are filled here for the built packages and by
web/page/package.js for a teacher's worksheet, whose item's parameters
then carry it.

    python3 web/scorm/package.py BUILD_DIR

writes BUILD_DIR/kolvanta-scorm12.zip and BUILD_DIR/kolvanta-scorm2004.zip.
Their entries carry a fixed date, so the same page makes the same zips.
"""

import json
import os
import re
import sys
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGES = {"kolvanta-scorm12.zip": "imsmanifest-12.xml",
            "kolvanta-scorm2004.zip": "imsmanifest-2004.xml"}
with open(os.path.join(HERE, "..", "page", "score.json"), encoding="utf-8") as f:
    SCORE = json.load(f)
# The rule as score.js's scoreSaid says it for the page's own worksheet.
RULE = SCORE["said"]["own"].format(max=SCORE["max"], mastery=SCORE["mastery"], **SCORE["own"])
DESCRIPTION = ("Kolvanta, a 3-D geometry lesson: move a triangle and a segment in space and "
               "see whether and where they meet. A worksheet of five tasks that check "
               f"themselves, and guesses checked before the answer shows; {RULE}.")
# The mastery score as each manifest writes it: of 100 in 1.2, a fraction in 2004.
MASTERY = {"imsmanifest-12.xml": str(SCORE["mastery"]),
           "imsmanifest-2004.xml": repr(SCORE["mastery"] / SCORE["max"])}
TITLE = "Kolvanta: the segment and the triangle"
ITEM_TITLE = "Kolvanta: the worksheet"
DATE = (2020, 1, 1, 0, 0, 0)  # every entry's date, so the zips are the same for the same page


def entry(archive, name, data):
    info = zipfile.ZipInfo(name, DATE)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = 0o644 << 16
    archive.writestr(info, data)


def main(build_dir):
    with open(os.path.join(build_dir, "kolvanta.html"), "rb") as f:
        page = f.read()
    for zip_name, manifest_name in PACKAGES.items():
        filled = {"@IDENTIFIER@": zip_name[:-len(".zip")], "@LANG@": "en",
                  "@TITLE@": escape(TITLE), "@ITEM_TITLE@": escape(ITEM_TITLE),
                  "@DESCRIPTION@": escape(DESCRIPTION), "@MASTERY@": MASTERY[manifest_name],
                  "@PARAMETERS@": ""}
        with open(os.path.join(HERE, manifest_name), encoding="utf-8") as f:
            manifest = f.read()
        for marker, value in filled.items():
            manifest = manifest.replace(marker, value)
        if re.search("@[A-Z_]+@", manifest):
            raise SystemExit(f"{manifest_name}: a marker left unfilled")
        path = os.path.join(build_dir, zip_name)
        with zipfile.ZipFile(path + ".part", "w") as archive:
            entry(archive, "imsmanifest.xml", manifest.encode("utf-8"))
            entry(archive, "kolvanta.html", page)
        os.replace(path + ".part", path)
        print(f"Built {path}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} BUILD_DIR", file=sys.stderr)
        sys.exit(2)
    main(sys.argv[1])
