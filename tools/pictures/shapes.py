"""Small drawing helpers shared by the recipes."""

from drawing import Path


def button_face(drawing, style, radius=3.0):
    """The hover or pressed face behind a button's icon, over the canvas."""
    if style.face:
        drawing.fill(Path().rect(0, 0, drawing.width, drawing.height, radius), style.face)


def centred_box(drawing, width, height):
    """Left and top of a box of the size centred on the canvas, on whole
    pixels so that one-pixel lines stay sharp."""
    return float((drawing.width - width) // 2), float((drawing.height - height) // 2)


def triangle(cx, cy, size, direction):
    """A filled arrow head of the given width pointing up, down, left or right."""
    half = size / 2.0
    depth = size / 2.0
    if direction == "down":
        points = [(cx - half, cy - depth / 2), (cx + half, cy - depth / 2), (cx, cy + depth / 2)]
    elif direction == "up":
        points = [(cx - half, cy + depth / 2), (cx + half, cy + depth / 2), (cx, cy - depth / 2)]
    elif direction == "left":
        points = [(cx + depth / 2, cy - half), (cx + depth / 2, cy + half), (cx - depth / 2, cy)]
    else:
        points = [(cx - depth / 2, cy - half), (cx - depth / 2, cy + half), (cx + depth / 2, cy)]
    return Path().polygon(points)


def cross(cx, cy, half):
    path = Path()
    path.polygon([(cx - half, cy - half), (cx + half, cy + half)], closed=False)
    path.polygon([(cx + half, cy - half), (cx - half, cy + half)], closed=False)
    return path


def page(x, y, width, height, fold=0.0):
    """A sheet outline, with a folded top-right corner when fold > 0."""
    if fold <= 0:
        return Path().rect(x, y, width, height)
    return Path().polygon([(x, y), (x + width - fold, y), (x + width, y + fold), (x + width, y + height),
                           (x, y + height)])
