"""How each symbol of the glyph table is made: taken from a source font,
composed, or drawn, and placed on the baseline as the drawing code expects.

Placement (S = staff space, y up from the baseline): ink starts at x 0 and the
advance is the ink width, unless a recipe says otherwise."""

from dataclasses import dataclass

import drawn
from outline import Outline, SPACE
from sources import MUSIC_UNITS_PER_SPACE

S = SPACE
# Size of grace-note flags and of small note heads against normal ones.
GRACE = 0.7
# Size of small accidentals, and of the accidental over a trill sign.
SMALL_ACCIDENTAL = 0.7
TRILL_ACCIDENTAL = 0.6
# Fingering digits: their height in staff spaces over the digit height of
# the italic font (718 units).
FINGERING = 1.2 * S / 718
# Circled signs: their circle is 2.4 staff spaces across (824 units).
CIRCLED = 2.4 * S / 824


@dataclass
class Glyph:
    outline: Outline
    advance: float


@dataclass
class Music:
    """The music font at this font's staff space."""
    source: object
    scale: float


def ink_from_zero(outline, advance=None):
    """Moves the ink to start at x 0; the advance is the ink width unless given
    (then it is kept relative to the ink's start)."""
    x0, _, x1, _ = outline.bounds()
    return Glyph(outline.moved(-x0, 0), x1 - x0 if advance is None else advance)


def centred_at(outline, y):
    _, y0, _, y1 = outline.bounds()
    return outline.moved(0, y - (y0 + y1) / 2)


def bottom_at(outline, y):
    return outline.moved(0, y - outline.bounds()[1])


def top_at(outline, y):
    return outline.moved(0, y - outline.bounds()[3])


ACCIDENTALS = {
    "sharp": "accidentals.sharp",
    "double-sharp": "accidentals.doublesharp",
    "flat": "accidentals.flat",
    "double-flat": "accidentals.flatflat",
    "natural": "accidentals.natural",
}
HEADS = {  # name: (source glyph, height of its centre in staff spaces)
    "breve-head": ("noteheads.sM1", 0.75),
    "whole-head": ("noteheads.s0", 0.5),
    "half-head": ("noteheads.s1", 0.5),
    "black-head": ("noteheads.s2", 0.5),
    "head-triangle-filled": ("noteheads.s2triangle", 0.5),
    "head-triangle-open": ("noteheads.s1triangle", 0.5),
    "head-diamond-filled": ("noteheads.s2diamond", 0.5),
    "head-diamond-open": ("noteheads.s1diamond", 0.5),
    "head-cross": ("noteheads.s2cross", 0.5),
}
FLAG_VALUES = {"8th": 3, "16th": 4, "32nd": 5, "64th": 6, "128th": 7}
# The rests stand where the music font puts them against the staff's middle
# line, raised by the given number of staff spaces (the drawing code lowers
# them again); the quarter rest is centred on that line.
RESTS = {  # name: (source glyph, raise in staff spaces)
    "rest-breve": ("rests.M1", 0), "rest-whole": ("rests.0", 0), "rest-half": ("rests.1", 0),
    "rest-8th": ("rests.3", 1), "rest-16th": ("rests.4", 1.5),
    "rest-32nd": ("rests.5", 1.5), "rest-64th": ("rests.6", 1.5), "rest-128th": ("rests.7", 2),
}
CLEFS = {
    "g-clef": "clefs.G", "f-clef": "clefs.F", "c-clef": "clefs.C",
    "small-g-clef": "clefs.G_change", "small-f-clef": "clefs.F_change",
    "small-c-clef": "clefs.C_change", "percussion-clef": "clefs.percussion",
}
# Marks centred on the baseline.
CENTRED_MARKS = {
    "tenuto": "scripts.tenuto", "marcato-above": "scripts.umarcato",
    "marcato-below": "scripts.dmarcato", "accent": "scripts.sforzato",
    "mordent": "scripts.prall", "mordent-stroke": "scripts.mordent", "turn": "scripts.turn",
    "down-bow": "scripts.downbow", "up-bow": "scripts.upbow",
}
# Signs kept where the music font puts them against the baseline.
AS_DRAWN = {
    "pedal-down": "pedal.Ped", "pedal-up": "pedal.*", "breath-mark": "scripts.rcomma",
    "bracket-top-hook": "brackettips.up", "bracket-bottom-hook": "brackettips.down",
    "trill": "scripts.trill",
}
DIGIT_NAMES = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]


class Recipes:
    def __init__(self, sources):
        self.music = Music(sources["music"], S / MUSIC_UNITS_PER_SPACE)
        self.italic = sources["italic"]
        self.symbols = sources["symbols"]

    def m(self, name, scale=1.0, dx=0.0, dy=0.0):
        return Outline().add_glyph(self.music.source, name, self.music.scale * scale, dx, dy)

    def m_advance(self, name, scale=1.0):
        return self.music.source.advance(name) * self.music.scale * scale

    # -- composed signs -------------------------------------------------------
    def accidental(self, kind, scale=1.0):
        """An accidental with its pitch line on the baseline; "-paren" adds
        parentheses around it."""
        paren = kind.endswith("-paren")
        name = ACCIDENTALS[kind[:-len("-paren")] if paren else kind]
        outline = self.m(name, scale)
        if paren:
            outline.add_outline(self.m("accidentals.leftparen", scale))
            outline.add_outline(self.m("accidentals.rightparen", scale, self.m_advance(name, scale)))
        return outline

    def flag(self, value, up, scale=1.0, slashed=False):
        """A flag whose stem end is at the origin, moved so that the stem's
        left edge is at x 0."""
        direction = "u" if up else "d"
        outline = self.m(f"flags.{direction}{FLAG_VALUES[value]}", scale)
        stem_left = outline.bounds()[0]
        if slashed:
            outline.add_outline(self.m(f"flags.{direction}grace", scale))
        return outline.moved(-stem_left, 0)

    def dynamic(self, letters):
        outline, x = Outline(), 0.0
        for letter in letters:
            outline.add_outline(self.m(letter, 1.0, x))
            x += self.m_advance(letter)
        return outline

    def circled(self, code_point):
        source = self.symbols
        outline = Outline().add_glyph(source, source.name_of(code_point), CIRCLED)
        return bottom_at(outline, 0)

    def arpeggio_wave(self):
        """Two periods of the music font's wave (one staff space each), set
        upright and stretched to one period of 2.35 staff spaces."""
        outline = self.m("scripts.arpeggio").add_outline(self.m("scripts.arpeggio", 1.0, 0, S))
        return outline.scaled(1.0, 2.35 / 2)

    # -- the table ---------------------------------------------------------------
    def build(self, name):
        if name in HEADS:
            glyph, centre = HEADS[name]
            return ink_from_zero(centred_at(self.m(glyph), centre * S))
        if name == "small-black-head":
            return ink_from_zero(centred_at(self.m("noteheads.s2", GRACE), 0.25 * S))
        if name.startswith("flag-"):
            _, direction, value = name.split("-")
            up = direction == "up"
            return ink_from_zero(self.flag(value, up).moved(0, 3 * S if up else 0.5 * S))
        if name.startswith("grace-"):
            parts = name.split("-")
            slashed = parts[1] == "slashed"
            value, direction = parts[-2], parts[-1]
            outline = self.flag(value, direction == "up", GRACE, slashed)
            return Glyph(outline, outline.bounds()[2])
        if name in CLEFS:
            return ink_from_zero(self.m(CLEFS[name]))
        if name == "rest-quarter":
            return ink_from_zero(centred_at(self.m("rests.2"), 1.5 * S))
        if name in RESTS:
            glyph, lift = RESTS[name]
            return ink_from_zero(self.m(glyph, 1.0, 0, lift * S))
        if name.startswith("time-digit-"):
            digit = DIGIT_NAMES[int(name[-1])]
            return ink_from_zero(bottom_at(self.m(digit), 0))
        if name in ("common-time", "cut-time"):
            glyph = "timesig.C44" if name == "common-time" else "timesig.C22"
            return ink_from_zero(centred_at(self.m(glyph), S))
        if name == "dot":
            return ink_from_zero(centred_at(self.m("dots.dot"), S / 3))
        if name == "two-dots":
            dot = centred_at(self.m("dots.dot"), S / 3)
            return ink_from_zero(Outline().add_outline(dot).add_outline(dot, 1.0, 0, S))
        if name.startswith("small-"):
            return ink_from_zero(self.accidental(name[len("small-"):], SMALL_ACCIDENTAL))
        if name in ACCIDENTALS or (name.endswith("-paren") and name[:-len("-paren")] in ACCIDENTALS):
            return ink_from_zero(self.accidental(name))
        if name in CENTRED_MARKS:
            return ink_from_zero(centred_at(self.m(CENTRED_MARKS[name]), 0))
        if name in AS_DRAWN:
            return ink_from_zero(self.m(AS_DRAWN[name]))
        if name.startswith("trill-") and name != "trill-wave":
            return ink_from_zero(self.trill_with(name[len("trill-"):]))
        if name == "fermata-above":
            return ink_from_zero(bottom_at(self.m("scripts.ufermata"), 0))
        if name == "fermata-below":
            return ink_from_zero(top_at(self.m("scripts.dfermata"), 0))
        if name in ("segno", "coda"):
            return ink_from_zero(bottom_at(self.m(f"scripts.{name}"), 0))
        if name.startswith("dynamic-"):
            return ink_from_zero(self.dynamic(name[len("dynamic-"):]))
        if name.startswith("tremolo-"):
            return ink_from_zero(drawn.tremolo_strokes(int(name[-1])))
        if name.startswith("fingering-"):
            source = self.italic
            digit = Outline().add_glyph(source, source.name_of(ord(name[-1])), FINGERING)
            return ink_from_zero(digit)
        if name.startswith("circled-"):
            mark = name[len("circled-"):]
            code_point = 0x2460 + int(mark) - 1 if mark.isdigit() else 0x24B6 + ord(mark) - ord("a")
            return ink_from_zero(self.circled(code_point))
        if name == "trill-wave":
            wave = self.m("scripts.trill_element")
            return ink_from_zero(wave, self.m_advance("scripts.trill_element"))
        if name == "arpeggio-wave":
            return ink_from_zero(self.arpeggio_wave())
        if name == "multi-rest-bar":
            return ink_from_zero(drawn.multi_rest_bar())
        if name == "measure-repeat":
            return ink_from_zero(drawn.measure_repeat())
        if name.startswith("program-change-"):
            return ink_from_zero(drawn.program_change(self.music, name.endswith("up")))
        if name.startswith("metronome-"):
            head = "noteheads.s2" if name.endswith("quarter") else "noteheads.s1"
            outline, advance = drawn.metronome_note(self.music, head)
            return Glyph(outline, advance)
        raise KeyError(f"no recipe for the symbol {name}")

    def trill_with(self, kind):
        """The trill sign with a small accidental centred above it."""
        trill = self.m("scripts.trill")
        tx0, _, tx1, ty1 = trill.bounds()
        accidental = self.accidental(kind, TRILL_ACCIDENTAL)
        ax0, ay0, ax1, _ = accidental.bounds()
        return trill.add_outline(accidental, 1.0, (tx0 + tx1) / 2 - (ax0 + ax1) / 2, ty1 + 0.25 * S - ay0)
