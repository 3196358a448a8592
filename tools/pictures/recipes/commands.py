"""Command pictures of the tab pages that no icon theme offers: chord
symbols (a chord name) and the drum pattern (a drum with its sticks)."""

import fonts
from drawing import Path
from recipes import recipe


@recipe("icons/toolbars/note_editor", "Chord Symbols")
def draw_chord_symbols(drawing, style, picture):
    drawing.fill(fonts.text_path("C", 22, 18, 31), style.ink)
    drawing.fill(fonts.text_path("7", 13, 30, 22), style.accent)


@recipe("icons/toolbars/playback", "Drum Pattern")
def draw_drum(drawing, style, picture):
    body = Path().move(9, 20).line(9, 31).curve(9, 38, 35, 38, 35, 31).line(35, 20)
    drawing.stroke(body, style.ink, 1.6, join="round")
    drawing.fill_and_stroke(Path().ellipse(22, 20, 13, 5), style.paper, style.ink, 1.6)
    sticks = Path().polygon([(15, 17), (7, 6)], closed=False).polygon([(29, 17), (37, 6)], closed=False)
    drawing.stroke(sticks, style.accent, 2.0, cap="round")
