#!/usr/bin/env python3
"""Writes faces without the letters of the usual sample lines into OUTDIR, for the tests of a
face's page showing only the face's own glyphs. Every glyph is a bar; the advances are the test's
rule: a Greek or Lisu letter 0.7 em, punctuation 0.5 em, a space 0.3 em (no other face of the
tests' screen draws its glyphs that wide or that narrow).

GlypharyGreek.ttf   Greek and Coptic letters with "." and ",": fontconfig says it speaks Greek
GlypharyLisu.ttf    Lisu and two stars, no language fontconfig has a sample sentence for
GlypharyMarks.ttf   ASCII punctuation only, named in markup: its own line is all "<", "&" and quotes
GlypharyWide.ttf    90,000 ideographs and no Latin

Usage: make_own_glyph_fonts.py OUTDIR
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

LETTER, PUNCTUATION, SPACE = 700, 500, 300
GREEK = [c for c in range(0x370, 0x400) if c not in (0x378, 0x379, 0x380, 0x381, 0x382, 0x383, 0x38B, 0x38D, 0x3A2)]
LISU = list(range(0xA4D0, 0xA500)) + [0x2605, 0x2606]
MARKS = [c for c in range(0x21, 0x7F) if not chr(c).isalnum()]
WIDE = list(range(0x4E00, 0xA000)) + list(range(0x20000, 0x2A6E0))


def bar():
    pen = TTGlyphPen(None)
    pen.moveTo((60, 0))
    pen.lineTo((60, 600))
    pen.lineTo((200, 600))
    pen.lineTo((200, 0))
    pen.closePath()
    return pen.glyph()


def face(family, letters, punctuation=(), shared=False):
    """letters at 0.7 em, punctuation at 0.5 em, and a space. With shared, every letter is one glyph
    (a face of many characters stays a small file)."""
    cmap = {0x20: "space"}
    metrics = {".notdef": (LETTER, 0), "space": (SPACE, 0)}
    names = [".notdef", "space"]
    for chars, width in ((letters, LETTER), (punctuation, PUNCTUATION)):
        for c in chars:
            name = ("shared%d" % width) if shared else "u%04X" % c
            if name not in metrics:
                names.append(name)
                metrics[name] = (width, 60)
            cmap[c] = name
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap(cmap)
    glyphs = {n: bar() for n in names}
    glyphs["space"] = glyphs[".notdef"] = TTGlyphPen(None).glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular",
                       "uniqueFontIdentifier": "Glyphary Tests: " + family,
                       "psName": "GlypharyTests-" + "".join(c for c in family if c.isalnum())})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    if shared:
        # Many characters to one glyph: format 13 holds them as a few ranges.
        table = CmapSubtable.newSubtable(13)
        table.platformID, table.platEncID, table.language = 3, 10, 0
        table.cmap = cmap
        fb.font["cmap"].tables = [table]
    return fb.font


def main(outdir):
    os.makedirs(outdir, exist_ok=True)
    face("Glyphary Greek", GREEK, [ord("."), ord(",")]).save(os.path.join(outdir, "GlypharyGreek.ttf"))
    face("Glyphary Lisu", LISU).save(os.path.join(outdir, "GlypharyLisu.ttf"))
    face('Glyphary <i>Marks</i> & "Co"', [], MARKS).save(os.path.join(outdir, "GlypharyMarks.ttf"))
    face("Glyphary Wide", WIDE, shared=True).save(os.path.join(outdir, "GlypharyWide.ttf"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
