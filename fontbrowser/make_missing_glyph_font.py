#!/usr/bin/env python3
"""Writes MissingGlyphFont.cpp: the font a sample block falls back to for the characters its face
lacks, so that they show as hollow boxes and never in another face that looks like the face's own.

One box glyph for every character from U+0020 to U+10FFFF (surrogates left out) in one cmap
format 13 subtable, a blank one for the spaces, so that a face without a space still reads as
words. The page uses it only after the face itself: the face's own characters stay the face's.

Usage: make_missing_glyph_font.py OUT.cpp [OUT.ttf]   (Debian's python3-fonttools)
"""
import base64
import io
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

FAMILY = "glyphary-missing-glyph"
SPACES = [0x20, 0xA0, 0x1680] + list(range(0x2000, 0x200B)) + [0x202F, 0x205F, 0x3000]


def box():
    pen = TTGlyphPen(None)
    # Outer edge clockwise, inner edge counter-clockwise: a frame.
    for points in (((80, 0), (80, 700), (540, 700), (540, 0)), ((140, 60), (480, 60), (480, 640), (140, 640))):
        pen.moveTo(points[0])
        for p in points[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()


def ranges():
    """(first, last, glyph) runs: spaces blank, everything else the box."""
    blank = set(SPACES)
    runs = []
    c = 0x20
    while c <= 0x10FFFF:
        if 0xD800 <= c <= 0xDFFF:
            c = 0xE000
            continue
        glyph = "space" if c in blank else "box"
        start = c
        while c + 1 <= 0x10FFFF and not (0xD800 <= c + 1 <= 0xDFFF) and ("space" if c + 1 in blank else "box") == glyph:
            c += 1
        runs.append((start, c, glyph))
        c += 1
    return runs


def build():
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder([".notdef", "box", "space"])
    fb.setupCharacterMap({0x20: "space"})
    fb.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "box": box(), "space": TTGlyphPen(None).glyph()})
    fb.setupHorizontalMetrics({".notdef": (620, 0), "box": (620, 80), "space": (250, 0)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": FAMILY, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    font = fb.font
    # Fixed dates: the same build writes the same bytes.
    font["head"].created = font["head"].modified = 0
    table = CmapSubtable.newSubtable(13)
    table.platformID, table.platEncID, table.language = 3, 10, 0
    # fontTools writes format 13 as one group per run of code points with the same glyph.
    table.cmap = {c: glyph for first, last, glyph in ranges() for c in range(first, last + 1)}
    font["cmap"].tables = [table]
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def main(cpp, ttf=None):
    data = build()
    if ttf:
        with open(ttf, "wb") as f:
            f.write(data)
    text = base64.b64encode(data).decode("ascii")
    lines = [text[i:i + 96] for i in range(0, len(text), 96)]
    with open(cpp, "w", encoding="ascii") as f:
        f.write("// Made by make_missing_glyph_font.py at build time; not edited by hand.\n")
        f.write('#include "MissingGlyphFont.h"\n\n')
        f.write("const char* const MissingGlyphFontFamily = \"%s\";\n" % FAMILY)
        f.write("const char* const MissingGlyphFontBase64 =\n")
        f.write("\n".join('    "%s"' % line for line in lines))
        f.write(";\n")


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    main(*sys.argv[1:])
