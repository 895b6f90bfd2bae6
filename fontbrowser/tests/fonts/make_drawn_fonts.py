#!/usr/bin/env python3
"""Writes the faces the page renderer cannot draw, for the program's own drawing: make_drawn_fonts.py OUTDIR

terminal-N.bdf        "Zzyx Terminal", a bitmap family of one strike per file as Terminus is
                      shipped (12 to 32 pixels): hollow boxes; its Bold faces, at three of the
                      sizes, are filled boxes
typeplain.pfb         "Zzyx Type Plain", a Type 1 face with no bold or italic of its own
blank.bdf             "Zzyx Blank", a bitmap face with none of the samples' characters
huge.bdf              "Zzyx Huge", a bitmap face whose only strike is 600 pixels high
tall.bdf              "Zzyx Tall", an 8-pixel face whose header claims an ascent of 30,000 pixels
markup.bdf            a bitmap face whose family name is markup
oversize.bdf          "Zzyx Oversize", an 8-pixel face padded with comments to 33 MiB
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "platform", "tests", "fonts"))
from make_fixture_fonts import CHARS, type1_font  # noqa: E402

TERMINAL_SIZES = [12, 14, 16, 20, 24, 28, 32]
TERMINAL_BOLD_SIZES = [12, 16, 24]
MARKUP_FAMILY = "<b>Zzyx</b> & <img src=x onerror=alert(1)>'Mark'"


def bdf(family, size, weight="Medium", filled=False, chars=CHARS, ascent=None):
    """One strike of size by size cells: a hollow box per character, or a filled one."""
    width = size
    row_bytes = (width + 7) // 8
    full = "F" * (2 * row_bytes)
    edge = int("1" + "0" * (width - 2) + "1" + "0" * (8 * row_bytes - width), 2)
    hollow = "%0*X" % (2 * row_bytes, edge)
    codes = [32] + [ord(c) for c in chars]
    lines = ["STARTFONT 2.1",
             "FONT -zzyx-%s-%s-r-normal--%d-%d-75-75-c-%d-iso10646-1" % (
                 family.lower().replace(" ", ""), weight.lower(), size, size * 10, size * 10),
             "SIZE %d 75 75" % size, "FONTBOUNDINGBOX %d %d 0 0" % (width, size), "STARTPROPERTIES 7",
             'FAMILY_NAME "%s"' % family, 'WEIGHT_NAME "%s"' % weight, "PIXEL_SIZE %d" % size,
             'CHARSET_REGISTRY "ISO10646"', 'CHARSET_ENCODING "1"',
             "FONT_ASCENT %d" % (size if ascent is None else ascent), "FONT_DESCENT 0", "ENDPROPERTIES",
             "CHARS %d" % len(codes)]
    for code in codes:
        lines += ["STARTCHAR U+%04X" % code, "ENCODING %d" % code, "SWIDTH 1000 0", "DWIDTH %d 0" % width,
                  "BBX %d %d 0 0" % (width, size), "BITMAP"]
        if code == 32:
            lines += ["0" * (2 * row_bytes)] * size
        elif filled:
            lines += [full] * size
        else:
            lines += [full] + [hollow] * (size - 2) + [full]
        lines.append("ENDCHAR")
    lines.append("ENDFONT")
    return "\n".join(lines) + "\n"


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def main(outdir):
    os.makedirs(outdir, exist_ok=True)
    for size in TERMINAL_SIZES:
        write(os.path.join(outdir, "terminal-%d.bdf" % size), bdf("Zzyx Terminal", size))
    for size in TERMINAL_BOLD_SIZES:
        write(os.path.join(outdir, "terminal-bold-%d.bdf" % size), bdf("Zzyx Terminal", size, "Bold", True))
    type1_font("Zzyx Type Plain", 700).saveAs(os.path.join(outdir, "typeplain.pfb"), "PFB")
    write(os.path.join(outdir, "blank.bdf"), bdf("Zzyx Blank", 8, chars="~"))
    write(os.path.join(outdir, "huge.bdf"), bdf("Zzyx Huge", 600, chars="A"))
    write(os.path.join(outdir, "tall.bdf"), bdf("Zzyx Tall", 8, ascent=30000))
    write(os.path.join(outdir, "markup.bdf"), bdf(MARKUP_FAMILY, 8))
    padding = ("COMMENT " + "x" * 1015 + "\n") * (33 * 1024)
    write(os.path.join(outdir, "oversize.bdf"), bdf("Zzyx Oversize", 8).replace("\n", "\n" + padding, 1))


if __name__ == "__main__":
    main(sys.argv[1])
