"""Text and glyphs as outlines, read from font files with fontTools.

Drawing letters as paths keeps SVG and raster pictures alike and makes
them independent of the fonts the viewing machine has installed."""

from fontTools.ttLib import TTFont

from drawing import Path

_FONTS = {}
_PATHS = {}


def configure(role, path):
    """Names the font file that serves a role ("text" for labels)."""
    _PATHS[role] = path


def font(role):
    loaded = _FONTS.get(role)
    if loaded is None:
        if role not in _PATHS:
            raise KeyError("no font file given for %r" % role)
        loaded = TTFont(_PATHS[role], lazy=True)
        _FONTS[role] = loaded
    return loaded


def text_path(text, size, x, baseline, role="text", anchor="middle"):
    """The outline of a line of text at a pixel size, with its baseline at
    y = baseline; anchor "start", "middle" or "end" puts x at its left,
    centre or right end."""
    ttfont = font(role)
    glyph_set = ttfont.getGlyphSet()
    cmap = ttfont.getBestCmap()
    scale = size / float(ttfont["head"].unitsPerEm)
    names = [cmap.get(ord(ch), ".notdef") for ch in text]
    advance = sum(glyph_set[name].width for name in names) * scale
    start = {"start": x, "middle": x - advance / 2.0, "end": x - advance}[anchor]
    result = Path()
    pen_x = start
    for name in names:
        outline = Path()
        glyph_set[name].draw(outline)
        # Font units grow upwards; pixels grow downwards.
        result.ops.extend(outline.transformed(scale, 0, 0, -scale, pen_x, baseline).ops)
        pen_x += glyph_set[name].width * scale
    return result


def text_width(text, size, role="text"):
    ttfont = font(role)
    glyph_set = ttfont.getGlyphSet()
    cmap = ttfont.getBestCmap()
    scale = size / float(ttfont["head"].unitsPerEm)
    return sum(glyph_set[cmap.get(ord(ch), ".notdef")].width for ch in text) * scale
