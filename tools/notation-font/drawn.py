"""The shapes no source font has, drawn here: tremolo strokes, the
multi-measure-rest bar, the measure-repeat sign, the program-change marks and
the metronome notes' stems. Units: font units, S per staff space, y up."""

from outline import Outline, SPACE

S = SPACE
# Stem thickness of notes, as in the music font's own stems.
STEM = 0.13 * S


def tremolo_strokes(count):
    """count slanted strokes stacked upward, the lowest from -0.12 S, half a
    staff space apart; each rises to the right."""
    width, thickness, rise = 1.3 * S, 0.3 * S, 0.3 * S
    outline = Outline()
    for stroke in range(count):
        bottom = -0.12 * S + stroke * 0.5 * S
        outline.polygon([(0, bottom), (width, bottom + rise),
                         (width, bottom + rise + thickness), (0, bottom + thickness)])
    return outline


def multi_rest_bar():
    """A thick bar centred 0.75 S up, closed at both ends by thin strokes two
    staff spaces tall."""
    width, serif = 4 * S, 0.15 * S
    outline = Outline()
    outline.rectangle(0, 0.5 * S, width, 1.0 * S)
    outline.rectangle(0, -0.25 * S, serif, 1.75 * S)
    outline.rectangle(width - serif, -0.25 * S, width, 1.75 * S)
    return outline


def measure_repeat():
    """A slash between two dots, centred on the baseline."""
    outline = Outline()
    outline.polygon([(0.25 * S, -S), (0.8 * S, -S), (1.75 * S, S), (1.2 * S, S)])
    outline.ellipse(0.35 * S, 0.55 * S, 0.22 * S, 0.22 * S)
    outline.ellipse(1.65 * S, -0.55 * S, 0.22 * S, 0.22 * S)
    return outline


def program_change(music, up):
    """A ring holding a small note and an arrow up or down."""
    outline = Outline()
    outline.ring(1.2 * S, 1.2 * S, 1.2 * S, 1.05 * S)
    head = Outline().add_glyph(music.source, "noteheads.s2", music.scale * 0.55)
    x0, y0, x1, y1 = head.bounds()
    outline.add_outline(head, 1.0, 0.5 * S - x0, 0.75 * S - (y0 + y1) / 2)
    right = 0.5 * S + (x1 - x0)
    outline.rectangle(right - 0.1 * S, 0.75 * S, right, 1.9 * S)
    if up:
        outline.rectangle(1.6 * S, 0.5 * S, 1.7 * S, 1.5 * S)
        outline.polygon([(1.4 * S, 1.45 * S), (1.9 * S, 1.45 * S), (1.65 * S, 1.9 * S)])
    else:
        outline.rectangle(1.6 * S, 0.9 * S, 1.7 * S, 1.9 * S)
        outline.polygon([(1.4 * S, 0.95 * S), (1.65 * S, 0.5 * S), (1.9 * S, 0.95 * S)])
    return outline


def metronome_note(music, head_name):
    """A note head centred 0.5 S up with its stem up to 4 S on the right; the
    advance stops at the stem's left edge, where a flag is joined."""
    head = Outline().add_glyph(music.source, head_name, music.scale)
    x0, y0, x1, y1 = head.bounds()
    outline = head.moved(-x0, 0.5 * S - (y0 + y1) / 2)
    right = x1 - x0
    outline.rectangle(right - STEM, 0.7 * S, right, 4 * S)
    return outline, right - STEM
