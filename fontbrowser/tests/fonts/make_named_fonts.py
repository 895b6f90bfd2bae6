#!/usr/bin/env python3
"""Writes outline fonts of the given family names: make_named_fonts.py FILE FAMILY [FILE FAMILY ...]

Family names may hold any characters; the fonts are the fixture fonts' boxes under those names.
The Nth pair's glyphs are 1200 + 100 * N units wide (of 1000), wider than any fixture face, so
that a sample's width tells its face. A FILE ending in .ttc is written as a collection of that
one font, .otf with CFF outlines, .pfb as a Type 1 font, and .bdf as a bitmap font.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "platform", "tests", "fonts"))
from fontTools.ttLib import TTCollection  # noqa: E402
from make_fixture_fonts import bdf_font, cff_font, outline_font, type1_font  # noqa: E402


def main(args):
    if len(args) % 2:
        sys.exit("expected pairs of FILE FAMILY")
    for n, (path, family) in enumerate(zip(args[::2], args[1::2])):
        width = 1200 + 100 * n
        if path.endswith(".pfb"):
            type1_font(family, width).saveAs(path, "PFB")
            continue
        if path.endswith(".bdf"):
            with open(path, "w") as f:
                f.write(bdf_font(family))
            continue
        font = cff_font(family, width) if path.endswith(".otf") else outline_font(family, "Regular", width=width)
        if path.endswith(".ttc"):
            collection = TTCollection()
            collection.fonts = [font]
            font = collection
        font.save(path)


if __name__ == "__main__":
    main(sys.argv[1:])
