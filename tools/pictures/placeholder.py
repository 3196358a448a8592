"""A labelled box for a picture that has no recipe yet."""

import fonts
from drawing import Path


def draw_placeholder(drawing, style, picture):
    w, h = drawing.width, drawing.height
    inset = 0.5 if min(w, h) > 4 else 0
    drawing.stroke(Path().rect(inset, inset, w - 2 * inset, h - 2 * inset), style.ink, 1.0)
    if picture.folder.startswith("cursors"):
        drawing.fill(Path().polygon([(0, 0), (9, 0), (0, 9)]), style.ink)
        drawing.hot_spot = (0, 0)
    if h < 8 or w < 8:
        return
    label = picture.stem[:4] if w < 60 else picture.stem[:12]
    size = min(h * 0.4, 12.0)
    while size > 4 and fonts.text_width(label, size) > w - 2:
        size -= 0.5
    drawing.fill(fonts.text_path(label, size, w / 2.0, h / 2.0 + size * 0.35), style.accent)
