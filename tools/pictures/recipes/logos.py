"""The program's logo (window icons, as TIFF), the splash pictures and the
About box banners, one per language code ("eng", "ger", or none)."""

import fonts
from drawing import Path
from palette import ACCENT, INK
from recipes import recipe

_SUBTITLES = {"eng": "Music notation", "ger": "Notensatz", "": ""}


def _emblem(drawing, x, y, size):
    """A rounded square in the accent colour with a white "4" over a ring."""
    drawing.fill(Path().rect(x, y, size, size, size * 0.18), ACCENT)
    ring = Path().ellipse(x + size * 0.42, y + size * 0.5, size * 0.3)
    ring.ellipse(x + size * 0.42, y + size * 0.5, size * 0.19)
    drawing.fill(ring, "#ffffff", evenodd=True)
    drawing.fill(fonts.text_path("4", size * 0.5, x + size * 0.76, y + size * 0.82), "#ffffff")


@recipe(["icons/sub_window", "logo"], ["OV64_logo", "OV64_Window_Logo"])
def draw_logo(drawing, style, picture):
    _emblem(drawing, 2, 2, drawing.width - 4)


def _language(picture):
    parts = picture.stem.split("_")
    return parts[2] if len(parts) > 2 else ""


@recipe("splash", "Splash_Pro*")
def draw_splash(drawing, style, picture):
    w, h = drawing.width, drawing.height
    drawing.fill(Path().rect(0, 0, w, h), "#ffffff")
    drawing.fill(Path().rect(0, h - 70, w, 70), ACCENT)
    _emblem(drawing, 32, 40, 96)
    drawing.fill(fonts.text_path("Orvella 4", 48, 150, 100, anchor="start"), INK)
    drawing.fill(fonts.text_path("Pro", 24, 152, 134, anchor="start"), ACCENT)
    subtitle = _SUBTITLES.get(_language(picture), "")
    if subtitle:
        drawing.fill(fonts.text_path(subtitle, 20, 32, h - 28, anchor="start"), "#ffffff")


@recipe("logo", "About_Pro*")
def draw_about_banner(drawing, style, picture):
    w, h = drawing.width, drawing.height
    drawing.fill(Path().rect(0, 0, w, h), ACCENT)
    _emblem(drawing, 16, 16, h - 32)
    drawing.fill(fonts.text_path("Orvella 4 Pro", 34, h + 4, 62, anchor="start"), "#ffffff")
    subtitle = _SUBTITLES.get(_language(picture), "")
    if subtitle:
        drawing.fill(fonts.text_path(subtitle, 16, h + 6, 90, anchor="start"), "#ffffff")
