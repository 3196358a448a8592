"""The symbol of each palette tool (command ids 16400 to 16577) as a scene
of the notation font's glyphs, anchored where the tool puts its symbol: a
note head's centre, a clef's line, an accidental's pitch, the middle of a
barline, the left end of a word's baseline."""

from notation import STEM, Scene, advance

# Staff spaces of the lettering of tempo words, jumps and other texts.
WORD_SIZE = 3.2


def _note(value, down=False):
    scene = Scene()
    scene.note(value, -advance("black-head") / 2.0 if value > 2 else -advance("whole-head") / 2.0, 0.0, down)
    return scene


def _beamed_note(value, side, down=False):
    """A note whose flags become beams reaching right, left or both ways."""
    scene = Scene()
    half = advance("black-head") / 2.0
    stem = scene.note(value, -half, 0.0, down, flags=False)
    end = -3.5 if down else 3.5
    left = stem - 1.2 if side in ("left", "middle") else stem
    right = stem + STEM + 1.2 if side in ("right", "middle") else stem + STEM
    scene.beam(left, right, end, value - 4, down)
    return scene


def _glyph(name, y=0.0, centre=False):
    scene = Scene()
    scene.glyph(name, -advance(name) / 2.0 if centre else 0.0, y)
    return scene


def _words(text, size=WORD_SIZE):
    return Scene().word(text, 0.0, 0.0, size)


def _dynamics(*names):
    scene, x = Scene(), 0.0
    for name in names:
        scene.glyph(name, x, 0.0)
        x += advance(name) - 0.2
    return scene


def _clef(name, line, octave=None, small=False):
    """A clef on its line (counted from the middle line, in staff spaces),
    the anchor on that line; octave "above" or "below" adds the 8."""
    scene = Scene()
    scene.glyph(name, 0.0, 0.0)
    if octave:
        width = advance(name)
        size = 2.0 if not small else 1.5
        y = 4.9 if octave == "above" else -3.4
        if name == "f-clef":
            y = 1.6 if octave == "above" else -3.6
        scene.word("8", width / 2.0, y, size, anchor="middle")
    scene.staff_centre = -line
    return scene


def _key(accidental, steps):
    """Key signature signs on the treble staff; steps count half spaces
    from the middle line."""
    scene = Scene()
    width = advance(accidental)
    for i, step in enumerate(steps):
        scene.glyph(accidental, i * (width + 0.1), step / 2.0)
    if not steps:
        scene.rect(0.0, 0.0, 0.0, 0.0)
    return scene


SHARP_STEPS = [4, 1, 5, 2, -1, 3, 0]
FLAT_STEPS = [0, 3, -1, 2, -2, 1, -3]


def _time(upper, lower):
    scene = Scene()
    for text, base in ((upper, 0.0), (lower, -2.0)):
        names = ["time-digit-" + d for d in text]
        width = sum(advance(n) for n in names)
        x = -width / 2.0
        for name in names:
            scene.glyph(name, x, base)
            x += advance(name)
    return scene


def _time_symbol(name):
    return Scene().glyph(name, -advance(name) / 2.0, -1.0)


def _barline(kind):
    """Barline strokes from the bottom to the top line, the anchor at the
    middle line of the thick (or only) stroke."""
    thin, thick, gap = 0.16, 0.5, 0.4
    scene = Scene()

    def stroke(x, width):
        scene.rect(x, -2.0, x + width, 2.0)

    def dots(x):
        for y in (-0.5, 0.5):
            scene.ink.ellipse(x, y, 0.25, 0.25)

    if kind == "single":
        stroke(-thin / 2, thin)
    elif kind == "double":
        stroke(-gap / 2 - thin, thin)
        stroke(gap / 2, thin)
    elif kind == "final":
        stroke(-thick / 2, thick)
        stroke(-thick / 2 - gap - thin, thin)
    elif kind == "start":
        stroke(-thick / 2, thick)
        stroke(thick / 2 + gap, thin)
        dots(thick / 2 + 2 * gap + thin + 0.25)
    elif kind == "end":
        stroke(-thick / 2, thick)
        stroke(-thick / 2 - gap - thin, thin)
        dots(-thick / 2 - 2 * gap - thin - 0.25)
    else:
        stroke(-thick / 2, thick)
        stroke(thick / 2 + gap, thin)
        stroke(-thick / 2 - gap - thin, thin)
        dots(thick / 2 + 2 * gap + thin + 0.25)
        dots(-thick / 2 - 2 * gap - thin - 0.25)
    return scene


def _ending(closing):
    scene = Scene()
    scene.rect(0.0, 2.5, 0.12, 4.5) if not closing else scene.rect(3.88, 2.5, 4.0, 4.5)
    scene.rect(0.0, 4.38, 4.0, 4.5)
    if not closing:
        scene.word("1.", 0.4, 3.0, 1.6)
    else:
        scene.word("2.", 0.4, 3.0, 1.6)
    scene.rect(-0.08, -2.0, 0.08, 2.0)
    return scene


def _tremolo(strokes, two_notes):
    scene = Scene()
    half = advance("black-head") / 2.0
    if two_notes:
        scene.head("half-head", -2.0, 0.0)
        scene.head("half-head", 1.0, 0.0)
        for i in range(strokes):
            y = 1.0 + i * 0.5
            scene.polygon([(-1.0, y), (1.6, y + 0.4), (1.6, y + 0.7), (-1.0, y + 0.3)])
        return scene
    stem = scene.note(4, -half, 0.0)
    scene.glyph("tremolo-%d" % strokes, stem - 0.6, 1.5)
    return scene


def _tuplet(count, label=None):
    scene = Scene()
    notes = 3 if count > 3 else count
    x = 0.0
    stems = []
    for i in range(notes):
        stems.append(scene.note(5, x, 0.0, flags=False))
        x += 1.8
    scene.beam(stems[0], stems[-1] + STEM, 3.5, 1)
    scene.word(label or str(count), (stems[0] + stems[-1]) / 2.0, 4.0, 1.8, anchor="middle")
    return scene


def _hairpin(opening):
    """Two lines from a point to an opening one and a half spaces wide."""
    scene = Scene()
    width, half, thick = 6.0, 0.75, 0.15
    tip, wide = (0.0, width) if opening else (width, 0.0)
    inner = tip + (wide - tip) * thick / (half + thick / 2)
    points = [(tip, 0.0), (wide, half + thick / 2), (wide, half - thick / 2), (inner, 0.0),
              (wide, -half + thick / 2), (wide, -half - thick / 2)]
    scene.polygon(points if opening else list(reversed(points)))
    return scene


def _pedal_line(closed):
    scene = Scene()
    scene.rect(0.0, 0.0, 0.15, 1.5)
    scene.rect(0.0, 0.0, 5.0, 0.15)
    if closed:
        scene.rect(4.85, 0.0, 5.0, 1.5)
    else:
        scene.polygon([(2.2, 0.15), (2.5, 1.2), (2.8, 0.15)])
    return scene


def _octava(above):
    scene = Scene()
    scene.word("8va" if above else "8vb", 0.0, 0.0, 2.4)
    y = 1.2 if above else -0.2
    x = scene.word_width("8va", 2.4) + 0.3
    while x < 6.5:
        scene.rect(x, y, x + 0.5, y + 0.15)
        x += 0.9
    scene.rect(6.5, y - 1.0 if above else y, 6.65, y + 0.15 if above else y + 1.15)
    return scene


def _grace(slashed):
    scene = Scene()
    scene.head("small-black-head", 0.0, 0.0)
    width = advance("small-black-head")
    stem = width - 0.1
    scene.rect(stem, 0.15, stem + 0.1, 2.5)
    scene.glyph("grace-slashed-8th-up" if slashed else "grace-8th-up", stem, 2.5)
    return scene


def _tie(multiple):
    scene = Scene()
    for y in ((0.0, 1.0) if multiple else (0.0,)):
        scene.head("black-head", -2.2, y)
        scene.head("black-head", 1.0, y)
    scene.arc(-1.4, 1.8, -0.6, -0.6)
    if multiple:
        scene.arc(-1.4, 1.8, 1.6, 0.6)
    return scene


def _cluster():
    scene = Scene()
    width = advance("black-head")
    for i, y in enumerate((0.0, 0.5, 1.0)):
        scene.head("black-head", -width / 2.0 + (width if i == 1 else 0.0), y)
    scene.rect(width / 2.0 - STEM, 0.2, width / 2.0, 4.5)
    return scene


def _parenthesis():
    scene = Scene()
    scene.head("black-head", -advance("black-head") / 2.0, 0.0)
    for side in (-1, 1):
        x = side * 1.3
        scene.ink.moveTo((x, -1.0))
        scene.ink.curveTo((x + side * 0.6, -0.4), (x + side * 0.6, 0.4), (x, 1.0))
        scene.ink.lineTo((x + side * 0.12, 1.0))
        scene.ink.curveTo((x + side * 0.75, 0.4), (x + side * 0.75, -0.4), (x + side * 0.12, -1.0))
        scene.ink.closePath()
    return scene


def _legato():
    scene = Scene()
    scene.head("black-head", -2.5, 0.0)
    scene.head("black-head", 1.2, 0.0)
    scene.arc(-1.8, 2.0, 0.9, 0.9)
    return scene


def _glissando():
    scene = Scene()
    scene.head("black-head", -3.0, -1.0)
    scene.head("black-head", 1.6, 1.0)
    scene.polygon([(-1.4, -0.9), (1.4, 0.75), (1.4, 1.0), (-1.4, -0.65)])
    return scene


def _arpeggio():
    scene = Scene()
    for y in (-1.0, 0.0, 1.0):
        scene.head("black-head", 0.0, y)
    scene.glyph("arpeggio-wave", -1.2, -1.7)
    return scene


def _with_note(mark, above=True):
    """An articulation over a note head, the anchor at the head's centre."""
    scene = Scene()
    width = advance("black-head")
    scene.head("black-head", -width / 2.0, 0.0)
    y = 1.7 if above else -1.7
    scene.glyph(mark, -advance(mark) / 2.0, y)
    return scene


def _metronome():
    scene = Scene()
    scene.glyph("metronome-quarter", 0.0, 0.0)
    scene.word("= 120", advance("metronome-quarter") + 0.5, 0.0, WORD_SIZE)
    return scene


def _to_coda():
    scene = _words("To Coda")
    scene.glyph("coda", scene.word_width("To Coda", WORD_SIZE) + 0.5, 0.0, 0.8)
    return scene


def _rehearsal_text():
    scene = Scene()
    scene.word("A", 0.0, 0.0, 3.0)
    width = scene.word_width("A", 3.0)
    for x0, y0, x1, y1 in ((-0.5, -0.6, width + 0.5, -0.45), (-0.5, 2.55, width + 0.5, 2.7),
                           (-0.5, -0.6, -0.35, 2.7), (width + 0.35, -0.6, width + 0.5, 2.7)):
        scene.rect(x0, y0, x1, y1)
    return scene


def _program_change(up):
    name = "program-change-up" if up else "program-change-down"
    return Scene().glyph(name, -advance(name) / 2.0, 0.0)


TEMPO_WORDS = {16518: "Lento", 16519: "Largo", 16520: "Adagio", 16521: "Andante", 16522: "Allegro",
               16523: "Allegretto", 16524: "Presto", 16525: "Prestissimo", 16562: "a tempo",
               16526: "rit.", 16527: "accel.", 16552: "decel."}
JUMP_WORDS = {16462: "D.C. al Coda", 16463: "D.C. al Fine", 16464: "D.S. al Coda", 16465: "D.C. al Segno",
              16466: "Fine", 16470: "D.S. al Fine", 16559: "D.C.", 16560: "D.S."}
DYNAMICS = {16508: ("dynamic-ppp",), 16509: ("dynamic-pp",), 16510: ("dynamic-p",), 16511: ("dynamic-mp",),
            16512: ("dynamic-mf",), 16513: ("dynamic-f",), 16514: ("dynamic-ff",), 16515: ("dynamic-fff",),
            16554: ("dynamic-p", "dynamic-ppp"), 16555: ("dynamic-f", "dynamic-fff"),
            16558: ("dynamic-f", "dynamic-p")}
# Tools whose pictures stand on a staff.
STAFFED = set(range(16447, 16462)) | set(range(16474, 16498)) | {16468, 16469, 16473, 16553}


def _builders():
    table = {}
    for value in range(1, 10):
        table[16399 + value] = (lambda v: lambda: _note(v))(value)
        table[16421 + value] = (lambda v: lambda: Scene().rest(v))(value)
    table.update({
        16409: _cluster,
        16410: lambda: _beamed_note(5, "right"), 16411: lambda: _beamed_note(5, "middle"),
        16412: lambda: _beamed_note(5, "left"), 16413: lambda: _grace(True),
        16414: lambda: _tie(False), 16415: lambda: _tie(True),
        16416: lambda: _glyph("sharp", centre=True), 16417: lambda: _glyph("double-sharp", centre=True),
        16418: lambda: _glyph("flat", centre=True), 16419: lambda: _glyph("double-flat", centre=True),
        16420: lambda: _glyph("natural", centre=True), 16421: _parenthesis,
        16431: lambda: Scene().glyph("multi-rest-bar", -advance("multi-rest-bar") / 2.0, -0.75)
                              .word("2", 0.0, 2.3, 2.4, anchor="middle"),
        16432: lambda: _glyph("dot", -1.0 / 3.0, centre=True),
        16433: lambda: Scene().glyph("dot", -0.6, -1.0 / 3.0).glyph("dot", 0.4, -1.0 / 3.0),
        16434: lambda: _with_note("dot"), 16435: lambda: _with_note("tenuto"), 16436: _legato,
        16437: lambda: _with_note("accent"), 16438: lambda: _with_note("marcato-above"),
        16439: lambda: _glyph("fermata-above", centre=True), 16440: lambda: _glyph("trill", centre=True),
        16441: lambda: _glyph("mordent-stroke", centre=True), 16442: lambda: _glyph("mordent", centre=True),
        16447: lambda: _clef("g-clef", -1.0), 16448: lambda: _clef("f-clef", 1.0),
        16449: lambda: _clef("c-clef", -1.0), 16450: lambda: _clef("c-clef", 0.0),
        16451: lambda: _clef("c-clef", 1.0), 16452: lambda: _clef("g-clef", -1.0, "above"),
        16453: lambda: _clef("g-clef", -1.0, "below"), 16454: lambda: _clef("f-clef", 1.0, "above"),
        16455: lambda: _clef("f-clef", 1.0, "below"), 16553: lambda: _clef("percussion-clef", 0.0),
        16456: lambda: _barline("single"), 16457: lambda: _barline("double"), 16458: lambda: _barline("final"),
        16459: lambda: _barline("start"), 16460: lambda: _barline("end"), 16461: lambda: _barline("both"),
        16467: lambda: _glyph("segno", centre=True), 16468: lambda: _ending(False),
        16469: lambda: _ending(True), 16471: lambda: _glyph("coda", centre=True), 16472: _to_coda,
        16473: lambda: _glyph("measure-repeat", centre=True),
        16474: lambda: _time_symbol("common-time"), 16475: lambda: _time_symbol("cut-time"),
        16476: lambda: _time("2", "2"), 16477: lambda: _time("2", "4"), 16478: lambda: _time("3", "4"),
        16479: lambda: _time("4", "4"), 16480: lambda: _time("3", "8"), 16481: lambda: _time("6", "8"),
        16497: lambda: _time("7", "8"),
        16498: lambda: _tuplet(2), 16499: lambda: _tuplet(3), 16500: lambda: _tuplet(4),
        16501: lambda: _tuplet(5), 16502: lambda: _tuplet(6), 16561: lambda: _tuplet(7),
        16503: lambda: _tuplet(3, "n:m"),
        16504: lambda: _hairpin(True), 16505: lambda: _hairpin(False),
        16506: lambda: _words("cresc."), 16507: lambda: _words("decresc."),
        16516: lambda: _words("sf"), 16517: lambda: _words("sfz"),
        16528: _metronome, 16529: lambda: _words("Text"), 16530: lambda: _words("la la"),
        16531: lambda: _words("C7"),
        16532: lambda: Scene().glyph("pedal-down", 0.0, 0.0), 16533: lambda: Scene().glyph("pedal-up", 0.0, 0.0),
        16534: lambda: _pedal_line(True), 16535: lambda: _pedal_line(False),
        16546: lambda: _octava(True), 16547: lambda: _octava(False),
        16548: lambda: _glyph("turn", centre=True), 16549: lambda: _glyph("down-bow", centre=True),
        16550: lambda: _glyph("up-bow", centre=True), 16551: lambda: Scene().glyph("breath-mark", 0.0, 0.0),
        16556: _arpeggio, 16557: _glissando, 16563: lambda: _words("espr."),
        16574: lambda: _grace(True), 16575: lambda: _grace(False),
        16576: lambda: _program_change(False), 16577: _rehearsal_text,
    })
    for strokes in range(1, 5):
        table[16442 + strokes] = (lambda s: lambda: _tremolo(s, False))(strokes)
        table[16563 + strokes] = (lambda s: lambda: _tremolo(s, True))(strokes)
    for count in range(8):
        table[16482 + count] = (lambda c: lambda: _key("sharp", SHARP_STEPS[:c]))(count)
        if count:
            table[16489 + count] = (lambda c: lambda: _key("flat", FLAT_STEPS[:c]))(count)
    for number in range(1, 11):
        table[16535 + number] = (lambda n: lambda: _glyph("circled-%d" % n, centre=True))(number)
    for tool, text in list(TEMPO_WORDS.items()) + list(JUMP_WORDS.items()):
        table[tool] = (lambda t: lambda: _words(t))(text)
    for tool, names in DYNAMICS.items():
        table[tool] = (lambda n: lambda: _dynamics(*n))(names)
    return table


_BUILDERS = None


def tool_scene(tool):
    """The scene of a palette tool; KeyError for an id without a symbol."""
    global _BUILDERS
    if _BUILDERS is None:
        _BUILDERS = _builders()
    scene = _BUILDERS[tool]()
    if tool in STAFFED:
        scene.staff()
    return scene


def variant_scene(tool, beam=None, down=False):
    """A note tool's variants: beamed ("right", "middle", "left") or with its
    stem down."""
    value = tool - 16399
    if beam:
        return _beamed_note(value, beam, down)
    return _note(value, down)


def circled_letter_scene(letter):
    name = "circled-" + letter
    return Scene().glyph(name, -advance(name) / 2.0, 0.0)


def program_change_scene(up):
    return _program_change(up)
