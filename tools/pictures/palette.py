"""The colours of a picture, chosen by its state suffix and mode.

"_color" pictures are the normal light-theme face: dark ink with the
accent; "_white" serves pressed buttons and every dark-theme state; "_grey"
is the disabled face. Button pictures ("up", "over", "down", "grey") follow
the themes' button colours, and a dark-mode ("DM") picture inks in light
grey on the dark button faces.
"""

from dataclasses import dataclass

INK = "#3a393a"
ACCENT = "#0b74c3"
WHITE = "#ffffff"
GREY = "#939393"
DARK_INK = "#dddddd"
DARK_GREY = "#6e6e6e"


@dataclass(frozen=True)
class Style:
    ink: str          # lines and main shapes
    accent: str       # the highlight colour of the icon
    face: str         # button face behind the icon, None for transparent
    paper: str        # fill inside outlines (pages, boxes)


_STYLES = {
    ("color", ""): Style(INK, ACCENT, None, WHITE),
    ("white", ""): Style(WHITE, WHITE, None, "#ffffff00"),
    ("grey", ""): Style(GREY, GREY, None, "#ffffff00"),
    ("up", ""): Style(INK, ACCENT, None, WHITE),
    ("over", ""): Style(ACCENT, ACCENT, "#dcebf7", WHITE),
    ("down", ""): Style(WHITE, WHITE, ACCENT, "#ffffff00"),
    ("up", "DM"): Style(DARK_INK, "#4aa3e8", None, "#ffffff00"),
    ("over", "DM"): Style(WHITE, "#4aa3e8", "#4a4a4a", "#ffffff00"),
    ("down", "DM"): Style(WHITE, WHITE, ACCENT, "#ffffff00"),
    ("grey", "DM"): Style(DARK_GREY, DARK_GREY, None, "#ffffff00"),
    ("on", ""): Style(WHITE, ACCENT, ACCENT, WHITE),
    ("off", ""): Style(INK, ACCENT, None, WHITE),
    ("on", "DM"): Style(WHITE, ACCENT, ACCENT, "#ffffff00"),
    ("off", "DM"): Style(DARK_INK, "#4aa3e8", None, "#ffffff00"),
    ("up_over", "LM"): Style(INK, ACCENT, None, WHITE),
    ("down", "LM"): Style(WHITE, WHITE, ACCENT, "#ffffff00"),
    ("grey", "LM"): Style(GREY, GREY, None, "#ffffff00"),
    ("up_over", "DM"): Style(DARK_INK, "#4aa3e8", None, "#ffffff00"),
    ("up_over", ""): Style(INK, ACCENT, None, WHITE),
}


def style_for(state, mode):
    """The colours of a picture; a picture without a state suffix, and a
    cursor, take the normal face of its mode."""
    if state == "" or state.startswith(("ins", "del")):
        state = "up"
    for key in ((state, mode), (state, ""), ("up", mode)):
        if key in _STYLES:
            return _STYLES[key]
    return _STYLES[("up", "")]
