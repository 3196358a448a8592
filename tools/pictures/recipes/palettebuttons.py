"""The palette bar's own buttons (30 x 30): the one that opens the symbol
selector and the one that repeats the last selected tool."""

from drawing import Path
from recipes import recipe


@recipe("icons/palettes", "openSelector")
def draw_open_selector(drawing, style, picture):
    cells = Path()
    for row in range(3):
        for column in range(3):
            cells.rect(7 + 6 * column, 7 + 6 * row, 4, 4, 0.8)
    drawing.fill(cells, style.ink)
    drawing.fill(Path().rect(19, 19, 4, 4, 0.8), style.accent)


@recipe("icons/palettes", "LastSelected")
def draw_last_selected(drawing, style, picture):
    drawing.stroke(Path().arc(15, 15, 8, -60, 210), style.ink, 1.6, cap="round")
    drawing.fill(Path().polygon([(3.5, 13), (10.5, 13), (7, 19)]), style.ink)
    drawing.stroke(Path().polygon([(15, 10), (15, 15.5), (18.5, 17.5)], closed=False), style.accent, 1.6,
                   cap="round", join="round")
