"""Pictures of single dialogs and views: the karaoke ball and the lines that
stand for a visibility setting in the relink and System Manager dialogs."""

from drawing import Path
from palette import ACCENT, INK
from recipes import recipe


@recipe("icons/other", "kara_ball")
def draw_ball(drawing, style, picture):
    r = drawing.width / 2.0
    drawing.fill(Path().ellipse(r, r, r - 1), ACCENT)
    drawing.fill(Path().ellipse(r - 2.5, r - 2.5, 2.5), "#ffffff", opacity=0.6)


@recipe("icons/other", "relinkVisibilityLine")
def draw_relink_line(drawing, style, picture):
    cx = drawing.width / 2.0
    drawing.fill(Path().rect(cx - 0.5, 2, 1, drawing.height - 4), INK)
    drawing.fill(Path().rect(cx - 4, 2, 8, 1), INK)
    drawing.fill(Path().rect(cx - 4, drawing.height - 3, 8, 1), INK)


@recipe("icons/other", "systemVisibilityLine")
def draw_system_line(drawing, style, picture):
    cy = drawing.height / 2.0
    drawing.fill(Path().rect(2, cy - 0.5, drawing.width - 4, 1), INK)
    drawing.fill(Path().rect(2, cy - 4, 1, 8), INK)
    drawing.fill(Path().rect(drawing.width - 3, cy - 4, 1, 8), INK)
