"""The status bar's page-view buttons (30 x 20): a new page, pages side by
side, pages one above the other, facing pages and one long page. The PNG
pictures carry four states; the SVG ones a grey and an "up_over" face."""

from drawing import Path
from recipes import recipe
from shapes import button_face

_FOLDER = "icons/statusbar"


def _sheet(drawing, style, x, y, w, h):
    drawing.fill_and_stroke(Path().rect(x + 0.5, y + 0.5, w - 1, h - 1), style.paper, style.ink, 1.0)


@recipe(_FOLDER, "NewPage")
def draw_new_page(drawing, style, picture):
    button_face(drawing, style)
    _sheet(drawing, style, 10, 3, 10, 14)
    drawing.fill(Path().rect(14, 7, 2, 6), style.accent)
    drawing.fill(Path().rect(12, 9, 6, 2), style.accent)


@recipe(_FOLDER, "Horizontal")
def draw_side_by_side(drawing, style, picture):
    button_face(drawing, style)
    _sheet(drawing, style, 5, 4, 9, 12)
    _sheet(drawing, style, 16, 4, 9, 12)


@recipe(_FOLDER, "Vertical")
def draw_one_above_another(drawing, style, picture):
    button_face(drawing, style)
    _sheet(drawing, style, 10, 1, 10, 8)
    _sheet(drawing, style, 10, 11, 10, 8)


@recipe(_FOLDER, "FacingDouble")
def draw_facing(drawing, style, picture):
    button_face(drawing, style)
    _sheet(drawing, style, 6, 3, 10, 14)
    _sheet(drawing, style, 15, 3, 10, 14)
    drawing.fill(Path().rect(15, 4, 1, 12), style.accent)


@recipe(_FOLDER, "Long")
def draw_long(drawing, style, picture):
    button_face(drawing, style)
    drawing.fill_and_stroke(Path().polygon([(10.5, 20), (10.5, 1.5), (19.5, 1.5), (19.5, 20)], closed=False),
                            style.paper, style.ink, 1.0)
    for y in (5, 9, 13):
        drawing.fill(Path().rect(12, y, 6, 1), style.accent)
