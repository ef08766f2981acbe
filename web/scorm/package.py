"""Makes Kolvanta's SCORM packages from the built page: each a zip with
imsmanifest.xml at its root (the manifest for its version, with the
description put in) and kolvanta.html, the very file of the page.

    python3 web/scorm/package.py BUILD_DIR

writes BUILD_DIR/kolvanta-scorm12.zip and BUILD_DIR/kolvanta-scorm2004.zip.
Their entries carry a fixed date, so the same page makes the same zips.
"""

import os
import sys
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGES = {"kolvanta-scorm12.zip": "imsmanifest-12.xml",
            "kolvanta-scorm2004.zip": "imsmanifest-2004.xml"}
DESCRIPTION = ("Kolvanta, a 3-D geometry lesson: move a triangle and a segment in space and "
               "see whether and where they meet. A worksheet of five tasks that check "
               "themselves, and guesses checked before the answer shows; the score is 16 for "
               "each task done and 4 for each guess right, up to five, of 100.")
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
        with open(os.path.join(HERE, manifest_name), encoding="utf-8") as f:
            manifest = f.read().replace("@DESCRIPTION@", escape(DESCRIPTION))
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
