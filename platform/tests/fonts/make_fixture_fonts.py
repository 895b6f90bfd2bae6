#!/usr/bin/env python3
"""Writes the tests' own fixture fonts into OUTDIR.

installed/  the screen's fonts of the tests (named in the tests' fontconfig configuration)
extra/      font files that are not installed, for previewing a file
named/      a face named in two languages, for the font lists of other desktops
kinds/      faces fontconfig lists in more than one way: a variable font with named instances, a
            colour font, a collection, and one face in two files

Every outline glyph is a plain box or bar: the fonts are for naming and counting, not for reading.
"""
import os
import sys

from fontTools import t1Lib
from fontTools.agl import UV2AGL
from fontTools.fontBuilder import FontBuilder
from fontTools.misc.psCharStrings import T1CharString
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection, TTFont
from fontTools.ttLib.tables.TupleVariation import TupleVariation

CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
# Enough of Latin for fontconfig to say a font speaks English, French and German.
LATIN = "".join(chr(c) for c in list(range(0x21, 0x7F)) + list(range(0xA1, 0x180)) if chr(c) != " ")


def glyph(width, bold):
    pen = TTGlyphPen(None)
    stem = 140 if bold else 70
    pen.moveTo((50, 0))
    pen.lineTo((50 + stem, 0))
    pen.lineTo((50 + stem, 700))
    pen.lineTo((50, 700))
    pen.closePath()
    pen.moveTo((width - 50 - stem, 0))
    pen.lineTo((width - 50, 0))
    pen.lineTo((width - 50, 700))
    pen.lineTo((width - 50 - stem, 700))
    pen.closePath()
    return pen.glyph()


def outline_font(family, style, typographic=None, width=600, weight=400, italic=False, chars=CHARS):
    names = [".notdef", "space"] + ["g%02x" % ord(c) for c in chars]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    cmap = {ord(" "): "space"}
    cmap.update({ord(c): "g%02x" % ord(c) for c in chars})
    fb.setupCharacterMap(cmap)
    bold = weight >= 700
    glyphs = {n: glyph(width, bold) for n in names}
    glyphs["space"] = TTGlyphPen(None).glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (width, 50) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    name = {"familyName": family, "styleName": style,
            "uniqueFontIdentifier": "Glyphary Tests: %s %s" % (family, style),
            "fullName": "%s %s" % (family, style), "psName": ("%s-%s" % (family, style)).replace(" ", "")}
    if typographic:
        name["typographicFamily"], name["typographicSubfamily"] = typographic
    fb.setupNameTable(name)
    selection = (0x20 if bold else 0) | (0x01 if italic else 0) or 0x40
    fb.setupOS2(usWeightClass=weight, fsSelection=selection, sTypoAscender=800, sTypoDescender=-200,
                usWinAscent=800, usWinDescent=200)
    fb.setupPost(italicAngle=-12 if italic else 0)
    fb.font["head"].macStyle = (1 if bold else 0) | (2 if italic else 0)
    return fb.font


def variable_font(family, instances):
    """A Latin variable font with a weight axis from 300 to 700 (default 400) whose stems thicken with
    it, and named instances given as (style name, weight)."""
    font = outline_font(family, "Regular", chars=LATIN)
    fb = FontBuilder(font=font)
    fb.setupFvar(axes=[("wght", 300, 400, 700, "Weight")],
                 instances=[{"stylename": style, "location": {"wght": weight}} for style, weight in instances])
    # The glyph's eight points and four phantom points: the inner edge of each stem moves.
    thicker = [(0, 0), (70, 0), (70, 0), (0, 0), (-70, 0), (0, 0), (0, 0), (-70, 0)] + [(0, 0)] * 4
    fb.setupGvar({n: [TupleVariation({"wght": (0, 1.0, 1.0)}, list(thicker))]
                  for n in font.getGlyphOrder() if n not in (".notdef", "space")})
    return fb.font


def colour_font(family):
    """A Latin outline font whose letters are also drawn in colour (COLR and CPAL, version 0)."""
    font = outline_font(family, "Regular", chars=LATIN)
    fb = FontBuilder(font=font)
    fb.setupCPAL([[(0.8, 0.1, 0.1, 1.0)]])
    fb.setupCOLR({n: [(n, 0)] for n in font.getGlyphOrder() if n not in (".notdef", "space")})
    return fb.font


def cff_font(family, width=600):
    """An OpenType font with CFF outlines: the same boxes as outline_font's."""
    names = [".notdef", "space"] + ["g%02x" % ord(c) for c in CHARS]
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(names)
    cmap = {ord(" "): "space"}
    cmap.update({ord(c): "g%02x" % ord(c) for c in CHARS})
    fb.setupCharacterMap(cmap)
    charstrings = {}
    for n in names:
        pen = T2CharStringPen(width, None)
        if n not in (".notdef", "space"):
            glyph(width, False).draw(pen, None)
        charstrings[n] = pen.getCharString()
    ps = family.replace(" ", "") + "-Regular"
    fb.setupCFF(ps, {"FullName": family}, charstrings, {})
    fb.setupHorizontalMetrics({n: (width, 50) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular", "psName": ps,
                       "uniqueFontIdentifier": "Glyphary Tests: %s CFF" % family})
    fb.setupOS2(usWeightClass=400, fsSelection=0x40, sTypoAscender=800, sTypoDescender=-200,
                usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    return fb.font


def type1_font(family, width=600):
    """A Type 1 font (written with saveAs(path, "PFB")): the same boxes, by standard glyph names."""
    bar = [70, "hlineto", 700, "vlineto", -70, "hlineto", "closepath"]
    box = [0, width, "hsbw", 50, 0, "rmoveto"] + bar + [width - 170, 0, "rmoveto"] + bar + ["endchar"]
    charstrings = {".notdef": T1CharString(program=[0, width, "hsbw", "endchar"]),
                   "space": T1CharString(program=[0, width, "hsbw", "endchar"])}
    encoding = [".notdef"] * 256
    encoding[32] = "space"
    for c in CHARS:
        charstrings[UV2AGL[ord(c)]] = T1CharString(program=list(box))
        encoding[ord(c)] = UV2AGL[ord(c)]
    for charstring in charstrings.values():
        charstring.compile()
    font = t1Lib.T1Font.__new__(t1Lib.T1Font)  # built, not read from a file
    font.encoding = "ascii"
    font.font = {
        "FontName": family.replace(" ", ""), "FontType": 1, "PaintType": 0,
        "FontMatrix": [0.001, 0, 0, 0.001, 0, 0], "FontBBox": [0, 0, width, 700],
        "FontInfo": {"version": "001.000", "FullName": family, "FamilyName": family, "Weight": "Regular",
                     "ItalicAngle": 0, "isFixedPitch": False, "UnderlinePosition": -100,
                     "UnderlineThickness": 50},
        "Encoding": encoding,
        "Private": {"BlueValues": [], "lenIV": 4, "password": 5839, "MinFeature": (16, 16),
                    "Subrs": t1Lib.std_subrs},
        "CharStrings": charstrings,
    }
    return font


def bdf_font(family):
    """A tiny bitmap font in the BDF text format: 8 by 8 cells."""
    lines = ["STARTFONT 2.1", "FONT -glyphary-%s-medium-r-normal--8-80-75-75-c-80-iso10646-1" % family.lower().replace(" ", ""),
             "SIZE 8 75 75", "FONTBOUNDINGBOX 8 8 0 0", "STARTPROPERTIES 7",
             'FAMILY_NAME "%s"' % family, 'WEIGHT_NAME "Medium"', "PIXEL_SIZE 8",
             # A Unicode character map, without which fontconfig sees no characters at all.
             'CHARSET_REGISTRY "ISO10646"', 'CHARSET_ENCODING "1"',
             "FONT_ASCENT 8", "FONT_DESCENT 0", "ENDPROPERTIES", "CHARS %d" % (len(CHARS) + 1)]
    for code in [32] + [ord(c) for c in CHARS]:
        lines += ["STARTCHAR U+%04X" % code, "ENCODING %d" % code, "SWIDTH 1000 0", "DWIDTH 8 0",
                  "BBX 8 8 0 0", "BITMAP"]
        lines += (["00"] * 8) if code == 32 else ["FF"] + ["81"] * 6 + ["FF"]
        lines.append("ENDCHAR")
    lines.append("ENDFONT")
    return "\n".join(lines) + "\n"


def main(outdir):
    installed = os.path.join(outdir, "installed")
    extra = os.path.join(outdir, "extra")
    os.makedirs(installed, exist_ok=True)
    os.makedirs(extra, exist_ok=True)

    # The screen of the tests: two style-linked families with bold and italic faces, a light
    # weight that is a family of its own, a long family name, and a bitmap family.
    outline_font("Glyphary Sans", "Regular").save(os.path.join(installed, "GlypharySans-Regular.ttf"))
    outline_font("Glyphary Sans", "Bold", weight=700).save(os.path.join(installed, "GlypharySans-Bold.ttf"))
    outline_font("Glyphary Sans", "Italic", italic=True).save(os.path.join(installed, "GlypharySans-Italic.ttf"))
    outline_font("Glyphary Sans Light", "Regular", typographic=("Glyphary Sans", "Light"), weight=300).save(
        os.path.join(installed, "GlypharySans-Light.ttf"))
    outline_font("Glyphary Serif", "Regular", width=650).save(os.path.join(installed, "GlypharySerif-Regular.ttf"))
    outline_font("Glyphary Extraordinarily Long Family Name", "Regular").save(
        os.path.join(installed, "GlypharyLong-Regular.ttf"))
    with open(os.path.join(installed, "GlypharyFixed.bdf"), "w") as f:
        f.write(bdf_font("Glyphary Fixed"))

    # Files to preview that the screen does not have.
    outline_font("Glyphary Preview", "Regular", width=900).save(os.path.join(extra, "GlypharyPreview.ttf"))
    # The family and style of an installed face, drawn wider, so that the two can be told apart.
    outline_font("Glyphary Sans", "Regular", width=1000).save(os.path.join(extra, "AlreadyInstalled.ttf"))
    collection = TTCollection()
    collection.fonts = [outline_font("Glyphary Zeta", "Regular"), outline_font("Glyphary Eta", "Regular")]
    collection.save(os.path.join(extra, "GlypharyPair.ttc"))
    with open(os.path.join(extra, "GlypharyBitmap.bdf"), "w") as f:
        f.write(bdf_font("Glyphary Bitmap"))
    with open(os.path.join(extra, "GlypharyPreview.ttf"), "rb") as f:
        whole = f.read()
    with open(os.path.join(extra, "Truncated.ttf"), "wb") as f:
        f.write(whole[: len(whole) // 3])
    open(os.path.join(extra, "Empty.ttf"), "wb").close()

    # Family and style in English and German: a German desktop lists the German names first.
    named = os.path.join(outdir, "named")
    os.makedirs(named, exist_ok=True)
    world = outline_font("Glyphary World", "Regular")
    world["name"].setName("Glyphary Welt", 1, 3, 1, 0x407)
    world["name"].setName("Standard", 2, 3, 1, 0x407)
    world.save(os.path.join(named, "GlypharyWorld.ttf"))

    # fontconfig lists a variable font's file as the variable face and as each of its instances,
    # its default instance at the same index as the variable face.
    kinds = os.path.join(outdir, "kinds")
    os.makedirs(kinds, exist_ok=True)
    flex = variable_font("Glyphary Flex", [("Light", 300), ("Regular", 400), ("Bold", 700)])
    flex.save(os.path.join(kinds, "GlypharyFlex[wght].ttf"))
    flex.save(os.path.join(kinds, "GlypharyFlexCopy[wght].ttf"))
    colour_font("Glyphary Colour").save(os.path.join(kinds, "GlypharyColour.ttf"))
    collection = TTCollection()
    collection.fonts = [outline_font("Glyphary Pair One", "Regular"), outline_font("Glyphary Pair Two", "Bold", weight=700)]
    collection.save(os.path.join(kinds, "GlypharyPairs.ttc"))


if __name__ == "__main__":
    main(sys.argv[1])
