"""The voice buttons of the Tools page: one per voice (a note in the
voice's colour, with its number), showing all voices in their colours, and
all voices black. Each has light-mode ("_LM") and dark-mode ("_DM") faces
for up or over, down and grey. The notes come from the notation font."""

import fonts
from notation import Scene
from recipes import recipe
from shapes import button_face

_FOLDER = "icons/toolbars/tools"
# The score's default voice colours: black, red, green and blue.
VOICE_COLOURS = ("#000000", "#cc0000", "#00cc00", "#0000cc")
# Largest staff space of the notes, pixels.
_SPACE = 6.0


def _note_colour(style, picture, voice):
    """The voice's colour; the grey face and a pressed face show plain ink,
    and black stands in the ink colour on the dark faces."""
    if picture.state in ("grey", "down") or (voice == 0 and picture.dark):
        return style.ink
    return VOICE_COLOURS[voice]


def _voice(number):
    @recipe(_FOLDER, "Voice %d Overide" % number)
    def draw(drawing, style, picture):
        button_face(drawing, style)
        scene = Scene()
        scene.note(4, 0.0, 0.0)
        scene.draw_fitted(drawing, _note_colour(style, picture, number - 1), _SPACE, margin=6.0)
        drawing.fill(fonts.text_path(str(number), 12, 34, 40), style.ink)

    return draw


for _number in range(1, 5):
    _voice(_number)


def _four_notes(drawing, colours):
    """Four notes side by side, one per voice, in the given colours."""
    scenes = []
    for voice in range(4):
        scene = Scene()
        scene.note(4, voice * 1.9, (voice % 2) * 1.5 - 0.75, length=2.5)
        scenes.append(scene)
    _draw_together(drawing, scenes, colours)


def _draw_together(drawing, scenes, colours, largest=4.0, margin=4.0):
    """Fits the scenes together into the canvas, each in its colour."""
    boxes = [scene.bounds() for scene in scenes]
    x0, y0 = min(b[0] for b in boxes), min(b[1] for b in boxes)
    x1, y1 = max(b[2] for b in boxes), max(b[3] for b in boxes)
    scale = min(largest, (drawing.width - 2 * margin) / (x1 - x0), (drawing.height - 2 * margin) / (y1 - y0))
    ox = drawing.width / 2.0 - scale * (x0 + x1) / 2.0
    oy = drawing.height / 2.0 + scale * (y0 + y1) / 2.0
    for scene, colour in zip(scenes, colours):
        drawing.fill(scene.paths(scale, ox, oy), colour)


@recipe(_FOLDER, "Show Voices")
def draw_show_voices(drawing, style, picture):
    button_face(drawing, style)
    _four_notes(drawing, [_note_colour(style, picture, voice) for voice in range(4)])


@recipe(_FOLDER, "All Voices Black")
def draw_all_black(drawing, style, picture):
    button_face(drawing, style)
    _four_notes(drawing, [style.ink] * 4)
