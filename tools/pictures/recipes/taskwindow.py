"""The task window's own pictures: its title band, the program's name on
it, and its close button (20 x 20)."""

import fonts
from drawing import Path
from palette import ACCENT
from recipes import recipe
from shapes import button_face, cross

_FOLDER = "icons/task_window"


@recipe(_FOLDER, "Task_CloseWindow")
def draw_close(drawing, style, picture):
    button_face(drawing, style)
    ink = "#ffffff" if picture.state in ("up", "down") else style.ink
    drawing.stroke(cross(10, 10, 4.5), ink, 1.6, cap="round")


@recipe(_FOLDER, "TaskWindowTitleBar")
def draw_title_band(drawing, style, picture):
    w, h = drawing.width, drawing.height
    drawing.fill(Path().rect(0, 0, w, h), ACCENT)
    drawing.fill(Path().polygon([(w * 0.55, 0), (w, 0), (w, h), (w * 0.75, h)]), "#ffffff", opacity=0.12)


@recipe(_FOLDER, "TaskWindowLogo")
def draw_title_logo(drawing, style, picture):
    drawing.fill(fonts.text_path("Orvella 4", 30, 8, 42, anchor="start"), "#ffffff")
