"""The mini console's and the MIDI console's transport buttons (29 x 27),
slider tracks and thumbs, the MIDI console's option check box and settings
button. A "DM" stem is the dark-mode picture of the same part."""

import math

from drawing import Path
from recipes import recipe
from shapes import button_face, triangle

_MINI = "icons/miniconsole"
_MIDI = "icons/midiconsole"


def _transport_frame(drawing, style):
    button_face(drawing, style)
    if not style.face:
        drawing.stroke(Path().rect(0.5, 0.5, drawing.width - 1, drawing.height - 1, 3), style.ink, 1.0,
                       opacity=0.35)


@recipe([_MINI, _MIDI], ["play", "playDM"])
def draw_play(drawing, style, picture):
    _transport_frame(drawing, style)
    cx, cy = drawing.width / 2.0, drawing.height / 2.0
    drawing.fill(Path().polygon([(cx - 4, cy - 6), (cx - 4, cy + 6), (cx + 6, cy)]), style.ink)


@recipe([_MINI, _MIDI], ["stop", "stopDM"])
def draw_stop(drawing, style, picture):
    _transport_frame(drawing, style)
    cx, cy = drawing.width / 2.0, drawing.height / 2.0
    drawing.fill(Path().rect(cx - 5, cy - 5, 10, 10, 1), style.ink)


@recipe([_MINI, _MIDI], ["rewind", "rewindDM"])
def draw_rewind(drawing, style, picture):
    _transport_frame(drawing, style)
    cx, cy = drawing.width / 2.0, drawing.height / 2.0
    drawing.fill(Path().rect(cx - 7, cy - 5, 2, 10), style.ink)
    drawing.fill(Path().polygon([(cx - 5, cy), (cx + 1, cy - 5), (cx + 1, cy + 5)]), style.ink)
    drawing.fill(Path().polygon([(cx + 1, cy), (cx + 7, cy - 5), (cx + 7, cy + 5)]), style.ink)


def _track(drawing, style, ticks):
    groove = "#5b5b5b" if picture_dark(style) else "#b9b9b9"
    cy = drawing.height / 2.0
    drawing.fill(Path().rect(2, cy - 2, drawing.width - 4, 4, 2), groove)
    for x in ticks:
        drawing.fill(Path().rect(x - 0.5, cy - 6, 1, 12), groove)


def picture_dark(style):
    return style.ink in ("#dddddd", "#6e6e6e")


@recipe(_MINI, ["faderBar", "faderBarDM"])
def draw_tempo_track(drawing, style, picture):
    # The tempo slider springs back to its middle: mark it.
    _track(drawing, style, [drawing.width / 2.0])


@recipe(_MINI, ["faderBarMeasure", "faderBarMeasureDM"])
def draw_measure_track(drawing, style, picture):
    _track(drawing, style, [])


@recipe(_MIDI, ["faderBar", "faderBarDM"])
def draw_channel_track(drawing, style, picture):
    _track(drawing, style, [])


def _thumb_colours(style):
    dark = picture_dark(style)
    if style.face:  # over and down
        return (style.face if style.face != "#dcebf7" else "#ffffff"), style.accent
    return ("#3c3c3c" if dark else "#ffffff"), style.ink


@recipe(_MINI, ["faderKnob", "faderKnobDM"])
def draw_fader_thumb(drawing, style, picture):
    fill, edge = _thumb_colours(style)
    if picture.state == "down":
        fill, edge = style.accent if style.accent != "#ffffff" else "#0b74c3", "#ffffff"
    drawing.fill_and_stroke(Path().rect(1.5, 1.5, drawing.width - 3, drawing.height - 3, 3), fill, edge, 1.0)
    cx = drawing.width / 2.0
    drawing.fill(Path().rect(cx - 0.5, 5, 1, drawing.height - 10), edge)


@recipe(_MINI, ["roundKnob", "roundKnobDM"])
def draw_round_thumb(drawing, style, picture):
    fill, edge = _thumb_colours(style)
    if picture.state == "down":
        fill, edge = "#0b74c3", "#ffffff"
    r = drawing.width / 2.0
    drawing.fill_and_stroke(Path().ellipse(r, r, r - 1), fill, edge, 1.0)


@recipe(_MIDI, "option")
def draw_option(drawing, style, picture):
    box = Path().rect(2.5, 2.5, drawing.width - 5, drawing.height - 5, 2)
    if picture.state == "on":
        drawing.fill(box, style.accent)
        drawing.stroke(Path().polygon([(5, 8.5), (7, 10.5), (11.5, 5.5)], closed=False), "#ffffff", 1.6,
                       cap="round", join="round")
    else:
        drawing.fill_and_stroke(box, "#ffffff00", style.accent if picture.state == "over" else style.ink, 1.0)


@recipe(_MIDI, ["btnSettings", "btnSettingsDM"])
def draw_settings(drawing, style, picture):
    _transport_frame(drawing, style)
    cx, cy = drawing.width / 2.0, drawing.height / 2.0
    wheel = Path()
    teeth = 8
    for i in range(teeth * 2):
        angle = math.pi * i / teeth
        r = 7.0 if i % 2 == 0 else 5.2
        point = (cx + r * math.cos(angle), cy + r * math.sin(angle))
        if i == 0:
            wheel.move(*point)
        else:
            wheel.line(*point)
    wheel.close()
    wheel.ellipse(cx, cy, 2.5)
    drawing.fill(wheel, style.ink, evenodd=True)


@recipe(_MIDI, ["arrow", "arrowDM"])
def draw_drop_down_arrow(drawing, style, picture):
    ink = style.accent if picture.state == "over" else style.ink
    if picture.state == "down":
        ink = style.accent
    drawing.fill(triangle(drawing.width / 2.0, drawing.height / 2.0, drawing.width, "down"), ink)
