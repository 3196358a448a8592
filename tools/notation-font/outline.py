"""Glyph outlines in font units (1760 per em, 300 per staff space, y up).

An Outline records pen operations, so that a glyph can be measured, moved and
merged with others before it is written as TrueType contours."""

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.transformPen import TransformPen

# Font units per staff space.
SPACE = 300
# Font units per em: the em is 440/75 staff spaces.
UNITS_PER_EM = 1760
# Cubic Bezier handle length of a quarter circle, as a fraction of the radius.
KAPPA = 0.5522847498


class Outline:
    def __init__(self):
        self.recording = RecordingPen()

    # -- building -----------------------------------------------------------
    def add_glyph(self, source, name, scale=1.0, dx=0.0, dy=0.0):
        """Adds a glyph of a source font; every outline here runs
        counter-clockwise, as PostScript outlines do."""
        target = self.recording if source.cubic else ReverseContourPen(self.recording)
        pen = TransformPen(target, (scale, 0, 0, scale, dx, dy))
        source.glyphs[name].draw(pen)
        return self

    def add_outline(self, other, scale=1.0, dx=0.0, dy=0.0):
        pen = TransformPen(self.recording, (scale, 0, 0, scale, dx, dy))
        other.recording.replay(pen)
        return self

    def polygon(self, points):
        """A closed polygon; points run counter-clockwise for ink."""
        pen = self.recording
        pen.moveTo(points[0])
        for point in points[1:]:
            pen.lineTo(point)
        pen.closePath()
        return self

    def rectangle(self, x0, y0, x1, y1):
        return self.polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])

    def ellipse(self, cx, cy, rx, ry, clockwise=False):
        k = KAPPA
        pen = self.recording
        if not clockwise:
            pen.moveTo((cx + rx, cy))
            pen.curveTo((cx + rx, cy + k * ry), (cx + k * rx, cy + ry), (cx, cy + ry))
            pen.curveTo((cx - k * rx, cy + ry), (cx - rx, cy + k * ry), (cx - rx, cy))
            pen.curveTo((cx - rx, cy - k * ry), (cx - k * rx, cy - ry), (cx, cy - ry))
            pen.curveTo((cx + k * rx, cy - ry), (cx + rx, cy - k * ry), (cx + rx, cy))
        else:
            pen.moveTo((cx + rx, cy))
            pen.curveTo((cx + rx, cy - k * ry), (cx + k * rx, cy - ry), (cx, cy - ry))
            pen.curveTo((cx - k * rx, cy - ry), (cx - rx, cy - k * ry), (cx - rx, cy))
            pen.curveTo((cx - rx, cy + k * ry), (cx - k * rx, cy + ry), (cx, cy + ry))
            pen.curveTo((cx + k * rx, cy + ry), (cx + rx, cy + k * ry), (cx + rx, cy))
        pen.closePath()
        return self

    def ring(self, cx, cy, outer, inner):
        self.ellipse(cx, cy, outer, outer)
        return self.ellipse(cx, cy, inner, inner, clockwise=True)

    # -- measuring and moving ------------------------------------------------
    def bounds(self):
        pen = BoundsPen(None)
        self.recording.replay(pen)
        if pen.bounds is None:
            return (0.0, 0.0, 0.0, 0.0)
        return pen.bounds

    def moved(self, dx, dy):
        return Outline().add_outline(self, 1.0, dx, dy)

    def scaled(self, sx, sy=None):
        result = Outline()
        pen = TransformPen(result.recording, (sx, 0, 0, sx if sy is None else sy, 0, 0))
        self.recording.replay(pen)
        return result

    def draw(self, pen):
        self.recording.replay(pen)
