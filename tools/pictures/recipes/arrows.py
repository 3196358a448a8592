"""Small arrows: the expand arrow of tool buttons with a menu, and the
narrow list buttons beside undo and redo and the scroll buttons of the tab
pages."""

from drawing import Path
from recipes import recipe
from shapes import triangle


@recipe("icons/palettes", "expandArrow")
def draw_expand_arrow(drawing, style, picture):
    # Drawn in the corner of a button: a small wedge pointing down and right.
    w, h = drawing.width, drawing.height
    ink = "#ffffff" if picture.state == "down" else "#3a393a"
    drawing.fill(Path().polygon([(w, 0), (w, h), (w - h * 1.5, h)]), ink)


@recipe("icons/toolbars/tools", "NarrowButton")
def draw_list_arrow(drawing, style, picture):
    drawing.fill(triangle(drawing.width / 2.0, drawing.height / 2.0, 8, "down"), style.ink)


@recipe("icons/toolbars/tools", "NarrowButtonLeft")
def draw_left_arrow(drawing, style, picture):
    drawing.fill(triangle(drawing.width / 2.0, drawing.height / 2.0, 10, "left"), style.ink)


@recipe("icons/toolbars/tools", "NarrowButtonRight")
def draw_right_arrow(drawing, style, picture):
    drawing.fill(triangle(drawing.width / 2.0, drawing.height / 2.0, 10, "right"), style.ink)
