"""Pictures that show notes outside the symbol selector: tab-page buttons
(transpose, automatic beaming, unified key and time), the soprano clef cell
and the nudge tool. Symbols come from the notation font, with the picture's
accent colour where a part stands out."""

from notation import STEM, Scene, advance
from recipes import recipe
from shapes import button_face

# Largest staff space of a 44 x 44 tab-page picture and of a palette
# button, pixels.
_TAB_SPACE = 6.0
_PALETTE_SPACE = 5.0


def _draw(scene, drawing, style, largest):
    button_face(drawing, style)
    scene.draw_fitted(drawing, style.ink, largest, accent=style.accent)


def _arrow(scene, x, y0, y1):
    """A vertical arrow from y0 to y1 in the accent colour."""
    scene.in_accent()
    tip = 1.0 if y1 > y0 else -1.0
    scene.rect(x - 0.12, min(y0, y1 - tip * 0.8), x + 0.12, max(y0, y1 - tip * 0.8))
    scene.polygon([(x - 0.6, y1 - tip * 0.9), (x + 0.6, y1 - tip * 0.9), (x, y1)] if tip > 0
                  else [(x + 0.6, y1 - tip * 0.9), (x - 0.6, y1 - tip * 0.9), (x, y1)])
    scene.in_accent(False)


@recipe("icons/toolbars/note_editor", "Transpose")
def draw_transpose(drawing, style, picture):
    scene = Scene()
    scene.note(4, 0.0, -1.0)
    scene.note(4, 3.4, 1.0)
    _arrow(scene, 2.55, -1.5, 2.0)
    _draw(scene, drawing, style, _TAB_SPACE)


@recipe("icons/toolbars/tools", "Auto Beam")
def draw_auto_beam(drawing, style, picture):
    scene = Scene()
    stems = [scene.note(5, i * 2.0, y, flags=False) for i, y in enumerate((0.0, 1.0, 0.5))]
    scene.in_accent()
    scene.beam(stems[0], stems[-1] + STEM, 4.5, 2)
    _draw(scene, drawing, style, _TAB_SPACE)


@recipe("icons/toolbars/tools", "Unify Key Time")
def draw_unify_key_time(drawing, style, picture):
    scene = Scene().staff()
    scene.in_accent()
    scene.glyph("sharp", 0.0, 2.0)
    scene.glyph("sharp", advance("sharp") + 0.1, 0.5)
    scene.in_accent(False)
    x = 2 * advance("sharp") + 0.8
    scene.glyph("time-digit-3", x, 0.0).glyph("time-digit-4", x, -2.0)
    _draw(scene, drawing, style, _TAB_SPACE)


@recipe("icons/palettes/Clefs", ["c04", "c04_ls"])
def draw_soprano_clef(drawing, style, picture):
    scene = Scene()
    scene.staff_centre = 2.0
    scene.glyph("c-clef", 0.0, 0.0)
    scene.staff()
    largest = 4.5 if drawing.height > 40 else _PALETTE_SPACE
    scene.draw_fitted(drawing, style.ink, largest)


@recipe("icons/palettes/TextTools", "tt32")
def draw_nudge(drawing, style, picture):
    """A note head between four arrows: moving symbols by hand."""
    scene = Scene()
    width = advance("black-head")
    scene.head("black-head", -width / 2.0, 0.0)
    scene.in_accent()
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        base, tip = 1.3, 2.4
        if dx:
            scene.polygon([(dx * base, -0.5), (dx * tip, 0.0), (dx * base, 0.5)][::dx])
        else:
            scene.polygon([(0.5, dy * base), (0.0, dy * tip), (-0.5, dy * base)][::dy])
    button_face(drawing, style)
    scene.draw_fitted(drawing, style.ink, _PALETTE_SPACE, accent=style.accent)
