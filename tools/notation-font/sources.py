"""The free fonts the notation font is built from, all installed by Debian
packages (see scripts/install-deps) and licensed under the SIL Open Font
License 1.1. Only outlines are taken from them; no name, table or hint."""

import os
import subprocess

from fontTools.ttLib import TTFont

# Each source is found by its file name in the list of files its package
# installed, so that a package update that moves the file (the music font's
# folder carries the LilyPond version) finds it again.
# Music symbols (lilypond-fonts), the 20-point optical size: 250 units per
# staff space in a 1000-unit em.
MUSIC_FONT = ("lilypond-fonts", "emmentaler-20.otf")
MUSIC_UNITS_PER_SPACE = 250
# Fingering digits and circled signs (fonts-noto-core).
ITALIC_FONT = ("fonts-noto-core", "NotoSerif-Italic.ttf")
SYMBOLS_FONT = ("fonts-noto-core", "NotoSansSymbols-Regular.ttf")


def installed_file(package, file_name):
    """The path of the one file of that name that the package installed."""
    try:
        listing = subprocess.run(["dpkg-query", "-L", package], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        raise SystemExit(f"package {package} is not installed: run scripts/install-deps")
    paths = sorted({line for line in listing.splitlines() if os.path.basename(line) == file_name and os.path.isfile(line)})
    if len(paths) != 1:
        found = ", ".join(paths) if paths else "none"
        raise SystemExit(f"package {package} should install exactly one {file_name}, found: {found}")
    return paths[0]


class SourceFont:
    def __init__(self, source, cubic):
        path = installed_file(*source)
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
