#!/usr/bin/python3
"""Builds the notation font Belmor12 (a TrueType file) from the glyph table
Source/Resources/NotationGlyphs.txt and the free source fonts.

    /usr/bin/python3 tools/notation-font/build_font.py [OUTPUT.ttf]

Without an argument it writes Source/Resources/Fonts/Belmor12.ttf. The output
is the same byte for byte on every run: no clock, no random order."""

import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glyph_table import REPOSITORY, read_glyph_table  # noqa: E402
from outline import UNITS_PER_EM, SPACE  # noqa: E402
from recipes import Recipes  # noqa: E402
from sources import open_sources  # noqa: E402

FAMILY = "Belmor12"
DEFAULT_OUTPUT = os.path.join(REPOSITORY, "Source", "Resources", "Fonts", "Belmor12.ttf")
# Largest distance of a quadratic curve from the cubic it replaces, font units.
CURVE_TOLERANCE = 0.5
# The font's fixed creation and modification time (seconds since 1904-01-01):
# 2026-01-01 00:00 UTC.
FONT_TIMESTAMP = 3849984000
# The cell the program's text output assumes: the em above the baseline and a
# quarter of it below.
ASCENT = UNITS_PER_EM
DESCENT = UNITS_PER_EM // 4
# Code page bit of the symbol character set.
SYMBOL_CODE_PAGE = 1 << 31

COPYRIGHT = ("Copyright (c) 1996-2017 The LilyPond authors (music symbols); "
             "Copyright 2015-2016 Google LLC (digits and circled signs); "
             "Copyright (c) 2026 The Orvella 4 developers (composition and drawn symbols)")
LICENSE = ("This Font Software is licensed under the SIL Open Font License, Version 1.1. "
           "This license is available with a FAQ at: https://openfontlicense.org")


def glyph_name(code):
    return f"sym{code:02X}"


def to_truetype(outline):
    pen = TTGlyphPen(None)
    # Source outlines run counter-clockwise (PostScript); TrueType wants them
    # clockwise.
    outline.draw(Cu2QuPen(pen, CURVE_TOLERANCE, reverse_direction=True))
    return pen.glyph()


def build(output):
    entries = read_glyph_table()
    recipes = Recipes(open_sources())

    order = [".notdef"] + [glyph_name(entry.code) for entry in entries]
    glyphs = {".notdef": TTGlyphPen(None).glyph()}
    advances = {".notdef": SPACE}
    for entry in entries:
        made = recipes.build(entry.name)
        glyphs[glyph_name(entry.code)] = to_truetype(made.outline)
        advances[glyph_name(entry.code)] = max(0, round(made.advance))

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.font.recalcTimestamp = False
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({entry.code_point: glyph_name(entry.code) for entry in entries})
    builder.setupGlyf(glyphs)
    glyf = builder.font["glyf"]
    metrics = {}
    low, high = 0, 0
    for name in order:
        glyph = glyf[name]
        left = getattr(glyph, "xMin", 0)
        metrics[name] = (advances[name], left)
        low = min(low, getattr(glyph, "yMin", 0))
        high = max(high, getattr(glyph, "yMax", 0))
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    builder.setupHead(unitsPerEm=UNITS_PER_EM, created=FONT_TIMESTAMP, modified=FONT_TIMESTAMP,
                      fontRevision=1.0)
    builder.setupNameTable({
        "copyright": COPYRIGHT,
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"{FAMILY} 1.000",
        "fullName": FAMILY,
        "version": "Version 1.000",
        "psName": FAMILY,
        "licenseDescription": LICENSE,
        "licenseInfoURL": "https://openfontlicense.org",
    }, mac=False)
    builder.setupOS2(
        achVendID="NONE", usWeightClass=400, usWidthClass=5, fsType=0, fsSelection=0x40,
        sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
        usWinAscent=max(ASCENT, high), usWinDescent=max(DESCENT, -low),
        ulUnicodeRange1=0, ulUnicodeRange2=1 << 28, ulUnicodeRange3=0, ulUnicodeRange4=0,
        ulCodePageRange1=SYMBOL_CODE_PAGE, ulCodePageRange2=0,
        sxHeight=SPACE, sCapHeight=2 * SPACE, usDefaultChar=0, usBreakChar=0)
    builder.setupPost(keepGlyphNames=False)
    builder.setupMaxp()
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    builder.save(output)


def main(argv):
    if len(argv) > 2:
        print(__doc__, file=sys.stderr)
        return 2
    build(argv[1] if len(argv) == 2 else DEFAULT_OUTPUT)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
