"""The free fonts the notation font is built from, all installed by Debian
packages (see scripts/install-deps) and licensed under the SIL Open Font
License 1.1. Only outlines are taken from them; no name, table or hint."""

import os

from fontTools.ttLib import TTFont

# Music symbols (lilypond-fonts), the 20-point optical size: 250 units per
# staff space in a 1000-unit em.
MUSIC_FONT = "/usr/share/lilypond/2.24.1/fonts/otf/emmentaler-20.otf"
MUSIC_UNITS_PER_SPACE = 250
# Fingering digits and circled signs (fonts-noto-core).
ITALIC_FONT = "/usr/share/fonts/truetype/noto/NotoSerif-Italic.ttf"
SYMBOLS_FONT = "/usr/share/fonts/truetype/noto/NotoSansSymbols-Regular.ttf"


class SourceFont:
    def __init__(self, path, cubic):
        if not os.path.exists(path):
            raise SystemExit(f"missing source font {path}: run scripts/install-deps")
        self.font = TTFont(path, lazy=True)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        # Cubic (PostScript) outlines run counter-clockwise; quadratic
        # (TrueType) ones clockwise.
        self.cubic = cubic

    def advance(self, name):
        return self.font["hmtx"][name][0]

    def name_of(self, code_point):
        return self.cmap[code_point]


def open_sources():
    return {
        "music": SourceFont(MUSIC_FONT, cubic=True),
        "italic": SourceFont(ITALIC_FONT, cubic=False),
        "symbols": SourceFont(SYMBOLS_FONT, cubic=False),
    }
