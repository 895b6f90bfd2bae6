#!/usr/bin/env python3
"""Writes the fixture fonts for a face's facts into OUTDIR/facts.

GlypharyFacts.ttf    every name the facts show, two layout features and a kerning feature
GlypharyHostile.ttf  names no font should have: controls, bidirectional overrides, markup, a huge text
"""
import os
import sys

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_fixture_fonts import outline_font  # noqa: E402

FEATURES = """
languagesystem DFLT dflt;
languagesystem latn dflt;
feature liga { sub g66 g69 by g41; } liga;
feature smcp { sub g61 by g41; } smcp;
feature kern { pos g41 g56 -50; } kern;
"""

NAMES = {
    0: "Copyright 2026 The Glyphary Tests",
    3: "Glyphary Tests: Facts",
    5: "Version 2.017",
    7: "Glyphary is not a trademark",
    8: "Orvane Type Works",
    9: "Ada Designer",
    10: "A face made for reading its facts.",
    11: "https://type.example/orvane",
    12: "https://type.example/ada",
    13: "This Font Software is licensed under the SIL Open Font License, Version 1.1.",
    14: "https://openfontlicense.example/OFL",
}


def main(outdir):
    facts = os.path.join(outdir, "facts")
    os.makedirs(facts, exist_ok=True)

    font = outline_font("Glyphary Facts", "Book")
    for name_id, text in NAMES.items():
        font["name"].setName(text, name_id, 3, 1, 0x409)
    font["OS/2"].achVendID = "ORVN"
    addOpenTypeFeaturesFromString(font, FEATURES)
    font.save(os.path.join(facts, "GlypharyFacts.ttf"))

    hostile = outline_font("Glyphary Hostile", "Regular")
    hostile["name"].setName("Evil\u202eefac\u202c\x1b[31m<script>alert(1)</script>\r\nNext", 9, 3, 1, 0x409)
    hostile["name"].setName("\u0000Null\u0085Next\u2028Line", 8, 3, 1, 0x409)
    # Nearly the longest text a name record can hold (65,535 bytes).
    hostile["name"].setName("Long " * 6552 + "end", 10, 3, 1, 0x409)
    hostile.save(os.path.join(facts, "GlypharyHostile.ttf"))


if __name__ == "__main__":
    main(sys.argv[1])
