"""The title-bar buttons of document windows: minimise, maximise, close and
restore, each up, over, down and grey, 30 x 28."""

from drawing import Path
from recipes import recipe
from shapes import button_face, cross

_FOLDER = "icons/sub_window"


@recipe(_FOLDER, "minimize_window")
def draw_minimize(drawing, style, picture):
    button_face(drawing, style, 0)
    drawing.fill(Path().rect(10, 17, 10, 1.5), style.ink)


@recipe(_FOLDER, "maximize_window")
def draw_maximize(drawing, style, picture):
    button_face(drawing, style, 0)
    drawing.stroke(Path().rect(10.5, 9.5, 9, 9), style.ink, 1.0)
    drawing.fill(Path().rect(10, 9, 10, 2), style.ink)


@recipe(_FOLDER, "close_window")
def draw_close(drawing, style, picture):
    button_face(drawing, style, 0)
    drawing.stroke(cross(15, 14, 4.5), style.ink, 1.5, cap="round")


@recipe(_FOLDER, "restore_window")
def draw_restore(drawing, style, picture):
    button_face(drawing, style, 0)
    drawing.stroke(Path().polygon([(12.5, 9.5), (20.5, 9.5), (20.5, 16.5), (18.5, 16.5)], closed=False),
                   style.ink, 1.0)
    drawing.stroke(Path().rect(9.5, 12.5, 8, 7), style.ink, 1.0)
    drawing.fill(Path().rect(9, 12, 9, 2), style.ink)
