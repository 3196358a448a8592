"""The palette tools' cursors, 32 x 32: the insertion cursor of each tool
(its command id), the deletion cursor (id + 512, with a red cross), the
beamed note variants (+768 right, +832 middle, +896 left beam), the
stem-down notes (+2048), the circled letters and the program change up and
down. The symbol is black with a white halo; the hot spot lies on its
anchor (note-head centre, clef line, accidental centre, the middle line of
a barline, the left end of a word's baseline)."""

import os

import pictable
from drawing import Path
from recipes import recipe
from tool_symbols import circled_letter_scene, program_change_scene, tool_scene, variant_scene

_FOLDER = "cursors/palettes"
_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                      "Source", "Resources", "PictureTable.tsv")
BLACK = "#000000"
WHITE = "#ffffff"
RED = "#e00000"
SIZE = 32
# Largest staff space of a cursor's symbol, pixels.
_SPACE = 4.0
_HALO = 2.5

_FIRST_TOOL, _LAST_TOOL = 16400, 16577
_DELETE = 512
_BEAMS = {768: "right", 832: "middle", 896: "left"}
_STEM_DOWN = 2048
_LETTERS_DELETE, _LETTERS_INSERT = 20001, 20011
_PROGRAM_CHANGE = {16576: (True, False), 17088: (True, True), 20021: (False, False), 20022: (False, True)}


def decode(cursor_id):
    """(scene maker, deletion) for a palette cursor id, or None."""
    if cursor_id in _PROGRAM_CHANGE:
        up, delete = _PROGRAM_CHANGE[cursor_id]
        return (lambda: program_change_scene(up)), delete
    for base, delete in ((_LETTERS_INSERT, False), (_LETTERS_DELETE, True)):
        if base <= cursor_id < base + 10:
            letter = "abcdefghij"[cursor_id - base]
            return (lambda: circled_letter_scene(letter)), delete
    down = False
    rest = cursor_id
    if rest >= _FIRST_TOOL + _STEM_DOWN:
        rest -= _STEM_DOWN
        down = True
    for offset, beam in sorted(_BEAMS.items(), reverse=True):
        tool = rest - offset
        for delete in (False, True):
            candidate = tool - (_DELETE if delete else 0)
            if 16404 <= candidate <= 16408:
                return (lambda t=candidate, b=beam: variant_scene(t, b, down)), delete
    for delete in (False, True):
        tool = rest - (_DELETE if delete else 0)
        if down and 16402 <= tool <= 16408:
            return (lambda t=tool: variant_scene(t, None, True)), delete
        if not down and _FIRST_TOOL <= tool <= _LAST_TOOL:
            try:
                tool_scene(tool)
            except KeyError:
                return None
            return (lambda t=tool: tool_scene(t)), delete
    return None


def draw_cursor(drawing, scene, delete):
    x0, y0, x1, y1 = scene.bounds()
    margin = _HALO + 1.0
    scale = min(_SPACE, (SIZE - 2 * margin) / max(x1 - x0, 1e-6), (SIZE - 2 * margin) / max(y1 - y0, 1e-6))
    # The anchor lands on a whole pixel, which becomes the hot spot.
    ox = round(SIZE / 2.0 - scale * (x0 + x1) / 2.0)
    oy = round(SIZE / 2.0 + scale * (y0 + y1) / 2.0)
    ink = scene.paths(scale, ox, oy)
    drawing.stroke(ink, WHITE, _HALO * 2, join="round", cap="round")
    drawing.fill(ink, BLACK)
    if delete:
        cross = Path().polygon([(23, 23), (30, 30)], closed=False).polygon([(30, 23), (23, 30)], closed=False)
        drawing.stroke(cross, WHITE, 4.5, cap="round")
        drawing.stroke(cross, RED, 2.0, cap="round")
    drawing.hot_spot = (min(max(int(ox), 0), SIZE - 1), min(max(int(oy), 0), SIZE - 1))


def draw_palette_cursor(drawing, style, picture):
    make, delete = decode(picture.rows[0][1])
    draw_cursor(drawing, make(), delete)


def _register():
    """Registers the cursors of the table whose ids are palette cursors
    (their stems are the files' names less "_ins" or "_del")."""
    stems = set()
    for picture in pictable.pictures(pictable.read_rows(_TABLE)):
        if picture.folder == _FOLDER and all(kind == "cursor" and decode(ident) for kind, ident in picture.rows):
            stems.add(picture.stem)
    recipe(_FOLDER, sorted(stems))(draw_palette_cursor)


_register()
