#!/usr/bin/env python3
"""Writes outline fonts of the given family names: make_named_fonts.py FILE FAMILY [FILE FAMILY ...]

Family names may hold any characters; the fonts are the fixture fonts' boxes under those names.
A FILE ending in .ttc is written as a collection of that one font.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "platform", "tests", "fonts"))
from fontTools.ttLib import TTCollection  # noqa: E402
from make_fixture_fonts import outline_font  # noqa: E402


def main(args):
    if len(args) % 2:
        sys.exit("expected pairs of FILE FAMILY")
    for path, family in zip(args[::2], args[1::2]):
        font = outline_font(family, "Regular")
        if path.endswith(".ttc"):
            collection = TTCollection()
            collection.fonts = [font]
            font = collection
        font.save(path)


if __name__ == "__main__":
    main(sys.argv[1:])
