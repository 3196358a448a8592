"""Small scenes of musical symbols, drawn from the notation font's glyphs
for the palette pictures and the palette cursors.

A scene is measured in staff spaces, x to the right and y upwards, with its
origin at the symbol's anchor (the note head's centre, the clef's line, the
accidental's pitch, the barline's middle, the word's left baseline). It
holds ink outlines and the staff lines behind them; a picture fits it into
its canvas, a cursor puts the anchor on its hot spot."""

import os

import fonts
from drawing import Path

_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                      "Source", "Resources", "NotationGlyphs.txt")
# The notation font: font units per staff space, and its symbol code points.
_UNITS_PER_SPACE = 300.0
_SYMBOL_BASE = 0xF000
# Ink strength of staff lines against the symbol.
STAFF_OPACITY = 0.45
# Stem and staff-line thickness, and the stem's length, in staff spaces.
STEM = 0.13
LINE = 0.1
STEM_LENGTH = 3.5
_CODES = {}


def _codes():
    if not _CODES:
        with open(_TABLE, encoding="utf-8") as table:
            for line in table:
                fields = line.split()
                if len(fields) == 3 and not line.startswith("#"):
                    _CODES[fields[2]] = int(fields[1], 16)
    return _CODES


def _glyph(name):
    font = fonts.font("notation")
    glyph_name = font.getBestCmap()[_SYMBOL_BASE + _codes()[name]]
    return font.getGlyphSet()[glyph_name]


def advance(name):
    """The advance of a glyph, staff spaces."""
    return _glyph(name).width / _UNITS_PER_SPACE


def bounds(path):
    xs = [op[i] for op in path.ops for i in range(1, len(op), 2)]
    ys = [op[i] for op in path.ops for i in range(2, len(op), 2)]
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


class Scene:
    def __init__(self):
        self.ink = Path()
        # Outlines in the picture's accent colour (pictures only).
        self.accent = Path()
        self._target = self.ink
        self.staff_lines = []  # heights of staff lines, staff spaces
        # Height of the staff's middle line: a clef's anchor is its own line.
        self.staff_centre = 0.0

    # -- glyphs and shapes ----------------------------------------------------
    def glyph(self, name, x, y, scale=1.0):
        """A glyph with its baseline origin at (x, y)."""
        outline = Path()
        _glyph(name).draw(outline)
        size = scale / _UNITS_PER_SPACE
        self._target.ops.extend(outline.transformed(size, 0, 0, size, x, y).ops)
        return self

    def rect(self, x0, y0, x1, y1):
        self._target.rect(x0, y0, x1 - x0, y1 - y0)
        return self

    def polygon(self, points):
        self._target.polygon(points)
        return self

    def in_accent(self, on=True):
        """Sends what is drawn next to the accent colour (or back to ink)."""
        self._target = self.accent if on else self.ink
        return self

    def word(self, text, x, y, size, anchor="start"):
        """Words in the lettering font (outlines, no run-time font), with the
        baseline at y; size is the font's em in staff spaces."""
        letters = fonts.text_path(text, size, x, -y, role="words", anchor=anchor)
        self._target.ops.extend(letters.transformed(1, 0, 0, -1, 0, 0).ops)
        return self

    def word_width(self, text, size):
        return fonts.text_width(text, size, role="words")

    def staff(self, lines=5):
        """Staff lines one staff space apart around the staff's middle."""
        self.staff_lines = [self.staff_centre + i - (lines - 1) / 2.0 for i in range(lines)]
        return self

    def arc(self, x0, x1, y, height, thickness=0.18):
        """A tie or slur from x0 to x1 at y, bulging by height (negative
        bulges down)."""
        mid = (x0 + x1) / 2.0
        outer = height
        inner = height - (thickness if height > 0 else -thickness)
        self.ink.moveTo((x0, y))
        self.ink.curveTo((x0 + (mid - x0) * 0.4, y + outer * 1.33), (x1 - (x1 - mid) * 0.4, y + outer * 1.33), (x1, y))
        self.ink.curveTo((x1 - (x1 - mid) * 0.4, y + inner * 1.33), (x0 + (mid - x0) * 0.4, y + inner * 1.33), (x0, y))
        self.ink.closePath()
        return self

    # -- notes -----------------------------------------------------------------
    def head(self, name, x, y):
        """A note head centred on height y, starting at x."""
        lift = {"breve-head": 0.75, "small-black-head": 0.25}.get(name, 0.5)
        return self.glyph(name, x, y - lift)

    def note(self, value, x=0.0, y=0.0, down=False, flags=True, length=STEM_LENGTH):
        """A note of value 1 (breve) to 9 (128th) with its head centred on
        (x + half the head, y); returns the stem's x (its left edge)."""
        head = {1: "breve-head", 2: "whole-head", 3: "half-head"}.get(value, "black-head")
        self.head(head, x, y)
        if value <= 2:
            return None
        width = advance(head)
        if down:
            stem = x
            self.rect(stem, y - length, stem + STEM, y - 0.2)
        else:
            stem = x + width - STEM
            self.rect(stem, y + 0.2, stem + STEM, y + length)
        if flags and value >= 5:
            flag = FLAG_NAMES[value - 5]
            if down:
                self.glyph("flag-down-" + flag, stem, y - length - 0.5)
            else:
                self.glyph("flag-up-" + flag, stem, y + length - 3.0)
        return stem

    def beam(self, x0, x1, y, count, down=False):
        """count beams from x0 to x1 with the outer one at the stems' end y."""
        for i in range(count):
            offset = i * 0.75
            top = y + offset if down else y - offset
            self.rect(x0, top - 0.5 if not down else top, x1, top if not down else top + 0.5)
        return self

    def rest(self, value, x=0.0):
        """A rest of value 1 (breve) to 9 (128th) in its place against the
        middle line y 0."""
        baseline = {1: 0.0, 2: 1.0, 3: 0.0, 5: -1.0, 9: -2.0}.get(value, -1.5)
        return self.glyph("rest-" + REST_NAMES[value - 1], x, baseline)

    # -- output ------------------------------------------------------------------
    def bounds(self):
        both = Path()
        both.ops = self.ink.ops + self.accent.ops
        return bounds(both) or (0.0, 0.0, 0.0, 0.0)

    def paths(self, scale, ox, oy, accent=False):
        """The ink (or the accent) in pixels, the scene's origin at (ox, oy)."""
        return (self.accent if accent else self.ink).transformed(scale, 0, 0, -scale, ox, oy)

    def draw_fitted(self, drawing, colour, largest_space, margin=2.0, accent=None):
        """Fits the ink into the canvas, centred, at most largest_space
        pixels per staff space; staff lines run across the whole canvas."""
        x0, y0, x1, y1 = self.bounds()
        if self.staff_lines:
            y0, y1 = min(y0, self.staff_lines[0]), max(y1, self.staff_lines[-1])
        width, height = max(x1 - x0, 1e-6), max(y1 - y0, 1e-6)
        scale = min(largest_space, (drawing.width - 2 * margin) / width, (drawing.height - 2 * margin) / height)
        ox = drawing.width / 2.0 - scale * (x0 + x1) / 2.0
        oy = drawing.height / 2.0 + scale * (y0 + y1) / 2.0
        if self.staff_lines:
            lines = Path()
            thickness = max(1.0, LINE * scale)
            for line in self.staff_lines:
                y = round(oy - line * scale - thickness / 2.0)
                lines.rect(0, y, drawing.width, thickness)
            drawing.fill(lines, colour, opacity=STAFF_OPACITY)
        drawing.fill(self.paths(scale, ox, oy), colour)
        if self.accent.ops:
            drawing.fill(self.paths(scale, ox, oy, accent=True), accent or colour)


FLAG_NAMES = ["8th", "16th", "32nd", "64th", "128th"]
REST_NAMES = ["breve", "whole", "half", "quarter", "8th", "16th", "32nd", "64th", "128th"]
