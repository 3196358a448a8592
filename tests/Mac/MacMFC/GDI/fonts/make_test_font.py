#!/usr/bin/python3
"""Builds OvTestSans.ttf, the pinned font of the drawing tests.

A subset of Debian's DejaVu Sans (fonts-dejavu-core) holding printable ASCII
and the full block, renamed so that it never clashes with an installed
DejaVu, so text metrics are the same on every machine. The private-use
character U+F041 is mapped to the full block: a symbol-font text byte 0x41
('A') must draw a solid block, not a letter A.

Run with Debian's own python3 (/usr/bin/python3) and python3-fonttools:
    /usr/bin/python3 make_test_font.py /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf OvTestSans.ttf
The output is byte-reproducible for the same input font.
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "OV Test Sans"
FULL_BLOCK = 0x2588
SYMBOL_A = 0xF041


def main(source, target):
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.notdef_outline = True
    options.name_IDs = []
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(unicodes=list(range(0x20, 0x7F)) + [FULL_BLOCK])
    subsetter.subset(font)

    block_glyph = font.getBestCmap()[FULL_BLOCK]
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap[SYMBOL_A] = block_glyph

    names = font["name"]
    names.names = []
    for name_id, text in ((0, "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. "
                              "DejaVu changes are in public domain."),
                          (1, FAMILY), (2, "Book"), (3, FAMILY), (4, FAMILY),
                          (5, "Version 1.0"), (6, "OVTestSans")):
        names.setName(text, name_id, 3, 1, 0x409)
    font["head"].created = font["head"].modified = 0
    font.save(target)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
