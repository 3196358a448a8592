"""The voice buttons of the Tools page: one per voice (its colour with its
number), showing all voices in their colours, and all voices black. Each
has light-mode ("_LM") and dark-mode ("_DM") faces for up or over, down
and grey."""

import fonts
from drawing import Path
from recipes import recipe
from shapes import button_face

_FOLDER = "icons/toolbars/tools"
VOICE_COLOURS = ("#0b74c3", "#2e9d45", "#e07b00", "#b52f9b")


def _disk_colour(style, picture, colour):
    return style.ink if picture.state == "grey" else colour


def _voice(number):
    @recipe(_FOLDER, "Voice %d Overide" % number)
    def draw(drawing, style, picture):
        button_face(drawing, style)
        colour = _disk_colour(style, picture, VOICE_COLOURS[number - 1])
        drawing.fill_and_stroke(Path().ellipse(22, 22, 12), colour, "#ffffff", 1.5)
        drawing.fill(fonts.text_path(str(number), 16, 22, 28), "#ffffff")

    return draw


for _number in range(1, 5):
    _voice(_number)


def _four_disks(drawing, colours):
    for i, colour in enumerate(colours):
        cx = 15 + 14 * (i % 2)
        cy = 15 + 14 * (i // 2)
        drawing.fill_and_stroke(Path().ellipse(cx, cy, 6), colour, "#ffffff", 1.0)


@recipe(_FOLDER, "Show Voices")
def draw_show_voices(drawing, style, picture):
    button_face(drawing, style)
    _four_disks(drawing, [_disk_colour(style, picture, c) for c in VOICE_COLOURS])


@recipe(_FOLDER, "All Voices Black")
def draw_all_black(drawing, style, picture):
    button_face(drawing, style)
    _four_disks(drawing, [style.ink] * 4)
