"""Vector drawings that render both as SVG text and through cairo.

A Drawing is a canvas of a given pixel size holding filled or stroked
paths. Recipes build one; the writers turn it into the file format that the
resource path asks for. Path implements the fontTools pen protocol, so a
glyph outline can be drawn into it directly.
"""

import math

from fontTools.pens.basePen import BasePen

_KAPPA = 0.5522847498307936  # cubic approximation of a quarter circle


def _fmt(value):
    text = "%.3f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class Path(BasePen):
    """Outlines as move, line, cubic-curve and close operations."""

    def __init__(self):
        super().__init__(None)
        self.ops = []

    # Pen protocol (BasePen splits compound curves into these).
    def _moveTo(self, pt):
        self.ops.append(("M", pt[0], pt[1]))

    def _lineTo(self, pt):
        self.ops.append(("L", pt[0], pt[1]))

    def _curveToOne(self, pt1, pt2, pt3):
        self.ops.append(("C", pt1[0], pt1[1], pt2[0], pt2[1], pt3[0], pt3[1]))

    def _closePath(self):
        self.ops.append(("Z",))

    def _endPath(self):
        pass

    # Shapes.
    def move(self, x, y):
        self.moveTo((x, y))
        return self

    def line(self, x, y):
        self.lineTo((x, y))
        return self

    def curve(self, x1, y1, x2, y2, x, y):
        self.curveTo((x1, y1), (x2, y2), (x, y))
        return self

    def close(self):
        self.closePath()
        return self

    def polygon(self, points, closed=True):
        self.moveTo(points[0])
        for point in points[1:]:
            self.lineTo(point)
        if closed:
            self.closePath()
        else:
            self.endPath()
        return self

    def rect(self, x, y, w, h, r=0.0):
        if r <= 0:
            return self.polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])
        r = min(r, w / 2, h / 2)
        k = r * (1 - _KAPPA)
        self.moveTo((x + r, y))
        self.lineTo((x + w - r, y))
        self.curveTo((x + w - k, y), (x + w, y + k), (x + w, y + r))
        self.lineTo((x + w, y + h - r))
        self.curveTo((x + w, y + h - k), (x + w - k, y + h), (x + w - r, y + h))
        self.lineTo((x + r, y + h))
        self.curveTo((x + k, y + h), (x, y + h - k), (x, y + h - r))
        self.lineTo((x, y + r))
        self.curveTo((x, y + k), (x + k, y), (x + r, y))
        self.closePath()
        return self

    def ellipse(self, cx, cy, rx, ry=None):
        ry = rx if ry is None else ry
        kx, ky = rx * _KAPPA, ry * _KAPPA
        self.moveTo((cx + rx, cy))
        self.curveTo((cx + rx, cy + ky), (cx + kx, cy + ry), (cx, cy + ry))
        self.curveTo((cx - kx, cy + ry), (cx - rx, cy + ky), (cx - rx, cy))
        self.curveTo((cx - rx, cy - ky), (cx - kx, cy - ry), (cx, cy - ry))
        self.curveTo((cx + kx, cy - ry), (cx + rx, cy - ky), (cx + rx, cy))
        self.closePath()
        return self

    def arc(self, cx, cy, r, start, end, move=True):
        """A circular arc from angle start to end (degrees, clockwise on
        screen since y grows downwards), split into cubic pieces."""
        pieces = max(1, int(math.ceil(abs(end - start) / 90.0)))
        step = math.radians(end - start) / pieces
        a = math.radians(start)
        point = (cx + r * math.cos(a), cy + r * math.sin(a))
        if move:
            self.moveTo(point)
        else:
            self.lineTo(point)
        k = 4.0 / 3.0 * math.tan(step / 4.0)
        for _ in range(pieces):
            b = a + step
            p0 = (cx + r * math.cos(a), cy + r * math.sin(a))
            p3 = (cx + r * math.cos(b), cy + r * math.sin(b))
            p1 = (p0[0] - k * r * math.sin(a), p0[1] + k * r * math.cos(a))
            p2 = (p3[0] + k * r * math.sin(b), p3[1] - k * r * math.cos(b))
            self.curveTo(p1, p2, p3)
            a = b
        return self

    def transformed(self, a, b, c, d, e, f):
        """A copy with every point mapped through the matrix
        (x, y) -> (a x + c y + e, b x + d y + f)."""
        copy = Path()
        for op in self.ops:
            if op[0] == "Z":
                copy.ops.append(op)
                continue
            values = list(op[1:])
            for i in range(0, len(values), 2):
                x, y = values[i], values[i + 1]
                values[i], values[i + 1] = a * x + c * y + e, b * x + d * y + f
            copy.ops.append((op[0],) + tuple(values))
        return copy

    def svg_data(self):
        parts = []
        for op in self.ops:
            parts.append(op[0] + " ".join(_fmt(v) for v in op[1:]))
        return "".join(parts)

    def replay(self, context):
        for op in self.ops:
            kind = op[0]
            if kind == "M":
                context.move_to(op[1], op[2])
            elif kind == "L":
                context.line_to(op[1], op[2])
            elif kind == "C":
                context.curve_to(*op[1:])
            else:
                context.close_path()


def parse_colour(colour):
    """"#rrggbb" or "#rrggbbaa" as red, green, blue, alpha in 0..1."""
    text = colour.lstrip("#")
    values = [int(text[i:i + 2], 16) / 255.0 for i in range(0, len(text), 2)]
    if len(values) == 3:
        values.append(1.0)
    return values


class _Item:
    def __init__(self, path, fill, stroke, width, cap, join, evenodd, opacity):
        self.path, self.fill, self.stroke, self.width = path, fill, stroke, width
        self.cap, self.join, self.evenodd, self.opacity = cap, join, evenodd, opacity


class _RawSvg:
    """SVG path data taken over as it stands (vendored artwork), with its
    own transform; drawn as an SVG element only."""

    def __init__(self, data, fill, opacity, evenodd, transform):
        self.data, self.fill, self.opacity, self.evenodd, self.transform = data, fill, opacity, evenodd, transform


class Drawing:
    """A canvas of width x height pixels, transparent where nothing is drawn."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.items = []
        self.hot_spot = (0, 0)  # cursors only

    def fill(self, path, colour, evenodd=False, opacity=1.0):
        self.items.append(_Item(path, colour, None, 0, None, None, evenodd, opacity))
        return self

    def stroke(self, path, colour, width=1.0, cap="butt", join="miter", opacity=1.0):
        self.items.append(_Item(path, None, colour, width, cap, join, False, opacity))
        return self

    def fill_and_stroke(self, path, fill, stroke, width=1.0, join="miter"):
        self.items.append(_Item(path, fill, stroke, width, "butt", join, False, 1.0))
        return self

    def raw_svg(self, data, fill, opacity=1.0, evenodd=False, transform=""):
        self.items.append(_RawSvg(data, fill, opacity, evenodd, transform))
        return self

    # Output.
    def to_svg(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (self.width, self.height, self.width, self.height)]
        for item in self.items:
            if isinstance(item, _RawSvg):
                attrs = ['d="%s"' % item.data] + _paint("fill", item.fill, item.opacity)
                if item.evenodd:
                    attrs.append('fill-rule="evenodd"')
                if item.transform:
                    attrs.append('transform="%s"' % item.transform)
                out.append("<path %s/>" % " ".join(attrs))
                continue
            attrs = ['d="%s"' % item.path.svg_data()]
            attrs += _paint("fill", item.fill, item.opacity) if item.fill else ['fill="none"']
            if item.evenodd:
                attrs.append('fill-rule="evenodd"')
            if item.stroke:
                attrs += _paint("stroke", item.stroke, item.opacity)
                attrs.append('stroke-width="%s"' % _fmt(item.width))
                if item.cap != "butt":
                    attrs.append('stroke-linecap="%s"' % item.cap)
                if item.join != "miter":
                    attrs.append('stroke-linejoin="%s"' % item.join)
            out.append("<path %s/>" % " ".join(attrs))
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def render(self, context):
        """Paints the drawing into a cairo context (vendored raw SVG data is
        not drawn here; recipes for raster files use paths)."""
        import cairo

        caps = {"butt": cairo.LINE_CAP_BUTT, "round": cairo.LINE_CAP_ROUND, "square": cairo.LINE_CAP_SQUARE}
        joins = {"miter": cairo.LINE_JOIN_MITER, "round": cairo.LINE_JOIN_ROUND, "bevel": cairo.LINE_JOIN_BEVEL}
        for item in self.items:
            if isinstance(item, _RawSvg):
                raise ValueError("raw SVG artwork cannot be drawn into a raster file")
            context.new_path()
            item.path.replay(context)
            if item.fill:
                r, g, b, a = parse_colour(item.fill)
                context.set_source_rgba(r, g, b, a * item.opacity)
                context.set_fill_rule(cairo.FILL_RULE_EVEN_ODD if item.evenodd else cairo.FILL_RULE_WINDING)
                if item.stroke:
                    context.fill_preserve()
                else:
                    context.fill()
            if item.stroke:
                r, g, b, a = parse_colour(item.stroke)
                context.set_source_rgba(r, g, b, a * item.opacity)
                context.set_line_width(item.width)
                context.set_line_cap(caps[item.cap])
                context.set_line_join(joins[item.join])
                context.stroke()


def _paint(kind, colour, opacity):
    """SVG attributes of a fill or stroke colour: "#rrggbb" and, for a
    translucent colour or item, its opacity apart (SVG Tiny has no
    eight-digit colours)."""
    alpha = parse_colour(colour)[3] * opacity
    attrs = ['%s="%s"' % (kind, colour[:7])]
    if alpha != 1.0:
        attrs.append('%s-opacity="%s"' % (kind, _fmt(alpha)))
    return attrs
