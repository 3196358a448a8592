"""The tools of the guitar-chord editor (30 x 30): a finger dot, a muted
string, a barre and the fret number, each over a small chord grid."""

import fonts
from drawing import Path
from recipes import recipe
from shapes import cross

_FOLDER = "icons/guch"


def _grid(drawing, style):
    for i in range(4):
        drawing.fill(Path().rect(7 + 5 * i, 9, 1, 16), style.ink, opacity=0.45)
    for j in range(4):
        drawing.fill(Path().rect(7, 9 + 5 * j, 16, 1), style.ink, opacity=0.45)


@recipe(_FOLDER, "guch_dot")
def draw_dot(drawing, style, picture):
    _grid(drawing, style)
    drawing.fill(Path().ellipse(17.5, 16.5, 3.2), style.accent)


@recipe(_FOLDER, "guch_x")
def draw_muted(drawing, style, picture):
    _grid(drawing, style)
    drawing.stroke(cross(12.5, 5, 2.5), style.accent, 1.5, cap="round")


@recipe(_FOLDER, "guch_arc")
def draw_barre(drawing, style, picture):
    _grid(drawing, style)
    drawing.stroke(Path().arc(15, 12, 8, 200, 340), style.accent, 1.8, cap="round")


@recipe(_FOLDER, "guch_fret")
def draw_fret(drawing, style, picture):
    _grid(drawing, style)
    drawing.fill(Path().rect(4, 14, 20, 6, 1), style.paper)
    drawing.fill(fonts.text_path("3fr", 8, 14, 20), style.accent)
