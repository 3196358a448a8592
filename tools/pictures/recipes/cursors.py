"""The program's named cursors, 32 x 32: hands, paste, select, delete-any,
zooms, nudge, shape, hidden symbols, the MIDI shuttle and the tools of the
guitar-chord editor. Black shapes with a white rim, so that they show on
any background; the hot spot is at the tip of a pointer or the centre of a
lens or cross. The palette tools' own cursors come with the notation font."""

from drawing import Path
from recipes import recipe
from shapes import cross

_FOLDER = "cursors/palettes"
BLACK = "#000000"
WHITE = "#ffffff"


def _solid(drawing, path, evenodd=False):
    drawing.stroke(path, WHITE, 2.5, join="round", cap="round")
    drawing.fill(path, BLACK, evenodd=evenodd)


def _line(drawing, path, width=1.5):
    drawing.stroke(path, WHITE, width + 2, cap="round", join="round")
    drawing.stroke(path, BLACK, width, cap="round", join="round")


def _pointer(drawing, x=1.5, y=1.5):
    _solid(drawing, Path().polygon([(x, y), (x, y + 16), (x + 4, y + 12.5), (x + 6.5, y + 18.5), (x + 9, y + 17.5),
                                    (x + 6.5, y + 11.5), (x + 11.5, y + 11.5)]))
    drawing.hot_spot = (int(x), int(y))


def _badge(drawing, cx, cy):
    drawing.fill_and_stroke(Path().rect(cx - 6.5, cy - 6.5, 13, 13, 2), WHITE, BLACK, 1.0)


def _lens(drawing, cx, cy, r=7.0):
    drawing.stroke(Path().polygon([(cx + r * 0.7, cy + r * 0.7), (cx + r * 0.7 + 8, cy + r * 0.7 + 8)],
                                  closed=False), BLACK, 3.5, cap="round")
    drawing.fill_and_stroke(Path().ellipse(cx, cy, r), "#ffffffc0", BLACK, 1.8)
    drawing.hot_spot = (int(cx), int(cy))


def _hand(drawing, closed):
    path = Path()
    if closed:
        path.rect(8, 12, 16, 13, 5)
        for i in range(4):
            path.rect(9 + 3.6 * i, 9, 3.4, 6, 1.6)
    else:
        path.rect(8, 14, 16, 12, 5)
        for i, top in enumerate((6, 4, 5, 8)):
            path.rect(9 + 3.6 * i, top, 3.4, 14 - top + 2, 1.6)
        path.rect(4, 15, 6, 3.4, 1.6)
    drawing.stroke(path, BLACK, 2.5, join="round")
    drawing.fill(path, WHITE)
    drawing.hot_spot = (16, 15)


@recipe(_FOLDER, "hand1")
def draw_open_hand(drawing, style, picture):
    _hand(drawing, False)


@recipe(_FOLDER, "hand2")
def draw_closed_hand(drawing, style, picture):
    _hand(drawing, True)


@recipe(_FOLDER, "Paste")
def draw_paste(drawing, style, picture):
    _pointer(drawing)
    drawing.fill_and_stroke(Path().rect(16.5, 15.5, 11, 14, 1), WHITE, BLACK, 1.0)
    drawing.fill(Path().rect(19, 14, 6, 3, 1), BLACK)
    for y in (20, 23, 26):
        drawing.fill(Path().rect(19, y, 6, 1), BLACK)


@recipe(_FOLDER, "SelBmp")
def draw_select(drawing, style, picture):
    _line(drawing, Path().polygon([(8, 1), (8, 15)], closed=False).polygon([(1, 8), (15, 8)], closed=False), 1.0)
    dashes = Path()
    for x in range(13, 30, 4):
        dashes.rect(x, 13, 2, 1).rect(x, 29, 2, 1)
    for y in range(13, 30, 4):
        dashes.rect(13, y, 1, 2).rect(29, y, 1, 2)
    drawing.fill(dashes, BLACK)
    drawing.hot_spot = (8, 8)


@recipe(_FOLDER, "DelAny")
def draw_delete_any(drawing, style, picture):
    _pointer(drawing)
    _badge(drawing, 23, 23)
    drawing.stroke(cross(23, 23, 3.5), "#d0021b", 2.0, cap="round")


@recipe(_FOLDER, "Zoom")
def draw_zoom(drawing, style, picture):
    _lens(drawing, 11, 11)
    drawing.fill(Path().rect(7, 10, 8, 2).rect(10, 7, 2, 8), BLACK)


def _double_arrow(drawing, cx, cy, vertical, half=6.0):
    if vertical:
        path = Path().polygon([(cx, cy - half - 3), (cx + 3, cy - half), (cx - 3, cy - half)])
        path.polygon([(cx, cy + half + 3), (cx + 3, cy + half), (cx - 3, cy + half)])
        path.rect(cx - 0.75, cy - half, 1.5, 2 * half)
    else:
        path = Path().polygon([(cx - half - 3, cy), (cx - half, cy - 3), (cx - half, cy + 3)])
        path.polygon([(cx + half + 3, cy), (cx + half, cy - 3), (cx + half, cy + 3)])
        path.rect(cx - half, cy - 0.75, 2 * half, 1.5)
    _solid(drawing, path)


@recipe(_FOLDER, "ZoomVert")
def draw_zoom_vertical(drawing, style, picture):
    _lens(drawing, 11, 11, 6)
    _double_arrow(drawing, 25, 10, True, 5)


@recipe(_FOLDER, "ZoomHorz")
def draw_zoom_horizontal(drawing, style, picture):
    _lens(drawing, 11, 11, 6)
    _double_arrow(drawing, 22, 25, False, 5)


@recipe(_FOLDER, "SHIF")
def draw_nudge(drawing, style, picture):
    _double_arrow(drawing, 16, 16, True, 8)
    _double_arrow(drawing, 16, 16, False, 8)
    drawing.hot_spot = (16, 16)


@recipe(_FOLDER, "Shape")
def draw_shape(drawing, style, picture):
    _line(drawing, Path().polygon([(16, 2), (16, 30)], closed=False).polygon([(2, 16), (30, 16)], closed=False), 1.0)
    drawing.fill_and_stroke(Path().rect(13.5, 13.5, 5, 5), WHITE, BLACK, 1.0)
    drawing.hot_spot = (16, 16)


@recipe(_FOLDER, "HidSym")
def draw_hidden_symbols(drawing, style, picture):
    _pointer(drawing)
    _badge(drawing, 23, 23)
    eye = Path().move(17.5, 23).curve(19.5, 19.5, 26.5, 19.5, 28.5, 23).curve(26.5, 26.5, 19.5, 26.5, 17.5, 23).close()
    drawing.stroke(eye, BLACK, 1.0)
    drawing.fill(Path().ellipse(23, 23, 1.6), BLACK)
    drawing.stroke(Path().polygon([(18, 28), (28, 18)], closed=False), BLACK, 1.2)


@recipe(_FOLDER, "MidiShuttle")
def draw_shuttle(drawing, style, picture):
    _double_arrow(drawing, 16, 16, False, 9)
    drawing.fill_and_stroke(Path().rect(13.5, 9.5, 5, 13, 1), WHITE, BLACK, 1.0)
    drawing.hot_spot = (16, 16)


@recipe(_FOLDER, "cursor1")
def draw_add_pointer(drawing, style, picture):
    _pointer(drawing)
    _badge(drawing, 23, 23)
    drawing.fill(Path().rect(19, 22.25, 8, 1.5).rect(22.25, 19, 1.5, 8), BLACK)


def _chord_tool(drawing, mark):
    """A cross-hair with the chord-editor mark beside it."""
    _line(drawing, Path().polygon([(8, 1), (8, 15)], closed=False).polygon([(1, 8), (15, 8)], closed=False), 1.0)
    drawing.hot_spot = (8, 8)
    _badge(drawing, 23, 23)
    mark(drawing)


@recipe(_FOLDER, "BUT_D")
def draw_dot_tool(drawing, style, picture):
    _chord_tool(drawing, lambda d: d.fill(Path().ellipse(23, 23, 3.5), BLACK))


@recipe(_FOLDER, "BUT_X")
def draw_muted_tool(drawing, style, picture):
    _chord_tool(drawing, lambda d: d.stroke(cross(23, 23, 3.2), BLACK, 1.6, cap="round"))


@recipe(_FOLDER, "BUT_T1")
def draw_barre_tool(drawing, style, picture):
    _chord_tool(drawing, lambda d: d.stroke(Path().arc(23, 27, 6, 210, 330), BLACK, 1.6, cap="round"))


@recipe(_FOLDER, "BUT_T2")
def draw_barre_end_tool(drawing, style, picture):
    _chord_tool(drawing, lambda d: d.fill(Path().rect(18, 21.5, 10, 3, 1.5), BLACK))


@recipe(_FOLDER, "GRCT")
def draw_chord_tool(drawing, style, picture):
    def grid(d):
        lines = Path()
        for i in range(4):
            lines.rect(18.5 + 3 * i, 18, 1, 10)
        for j in range(3):
            lines.rect(18.5, 18 + 4.5 * j, 10, 1)
        d.fill(lines, BLACK)

    _chord_tool(drawing, grid)
