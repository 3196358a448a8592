"""Generic command pictures from the Breeze icon theme (LGPL-3+), vendored
in third_party/breeze-icons/ by tools/pictures/vendor-breeze.

The artwork's outlines are taken over as they stand and recoloured for the
picture's state: the theme's text colour becomes the ink, its highlight and
warning colours the accent. The 22-pixel icon is scaled over the whole
canvas, keeping the theme's own margins.
"""

import os
import re
import xml.etree.ElementTree as ElementTree

from recipes import recipe

ARTWORK = os.path.join(os.path.dirname(__file__), "..", "..", "..", "third_party", "breeze-icons", "22")
_SOURCE_SIZE = 22.0

# Resource folder -> {stem: Breeze icon name}.
ICONS = {
    "icons/toolbars": {"Copy": "edit-copy", "Cut": "edit-cut", "Paste": "edit-paste"},
    "icons/toolbars/input_output": {
        "New": "document-new", "Open": "document-open", "Recognize": "document-preview",
        "Save": "document-save", "Scan": "document-scan", "Export to MP3": "document-export",
        "Print Preview": "document-print-preview", "XML_Save": "document-save-as",
    },
    "icons/toolbars/note_editor": {
        "Next Page": "go-next", "Back Page": "go-previous", "Undo": "edit-undo",
        "Lyric Edit": "insert-text", "Text Edit": "draw-text", "Delete": "edit-delete",
        "Reposition": "transform-move", "Insert": "list-add", "Properties": "document-properties",
        "Selector": "tool-pointer",
    },
    "icons/toolbars/playback": {
        "VST Sounds": "audio-card", "Playback Console": "view-media-equalizer",
        "Karaoke": "view-media-lyrics", "Event_List": "view-list-details",
        "Piano_Roll": "format-justify-fill", "Instrument Change": "audio-midi",
        "View MIDI": "view-pages-overview",
    },
    "icons/toolbars/tools": {
        "Page Setup": "view-pages-single", "Redo": "edit-redo", "Undo": "edit-undo",
        "Hidden Objects": "view-hidden", "Auto Space": "distribute-horizontal-x",
        "Score Structure": "view-list-tree", "System Manager": "object-columns",
    },
    "icons/toolbars/image_editor": {
        "Print": "document-print", "Zoom": "system-search", "Adjust Gray": "adjustlevels",
        "Crop Region": "transform-crop", "Delete Page": "document-close", "Deskew": "transform-shear-left",
        "Line Width": "edit-line-width", "Erase": "draw-eraser", "Free Draw": "draw-freehand",
        "Invert Color": "color-mode-invert-image", "Line Draw": "draw-line",
        "Select Region": "select-rectangular", "Rotate Left": "object-rotate-left",
        "Rotate Right": "object-rotate-right",
    },
    "icons/toolbars/print_preview": {"ClosePrintPreview": "dialog-close"},
    "icons/miniconsole": {"MiniConsole": "player-volume"},
    "icons/task_window": {
        "Task_BrowseFiles": "document-open-folder", "Task_ImageEdit": "edit-image",
        "Task_ImportMidiFile": "document-import", "Task_New": "document-new",
        "Task_OpenRecent": "document-open-recent", "Task_Recog": "document-preview",
        "Task_Scan": "document-scan", "Task_Help": "help-contents",
    },
    "icons/guch": {"guch_copy": "edit-copy", "guch_paste": "edit-paste"},
}

_SHAPES = ("path", "rect", "circle", "ellipse", "polygon")
_ACCENT_CLASSES = ("ColorScheme-Highlight", "ColorScheme-NegativeText", "ColorScheme-PositiveText",
                   "ColorScheme-NeutralText")
_cache = {}


def _local(tag):
    return tag.rsplit("}", 1)[-1]


def _style(element):
    values = {}
    for item in (element.get("style") or "").split(";"):
        if ":" in item:
            key, value = item.split(":", 1)
            values[key.strip()] = value.strip()
    for key in ("fill", "fill-opacity", "opacity", "fill-rule"):
        if element.get(key) is not None:
            values.setdefault(key, element.get(key))
    return values


def _shape_data(element):
    kind = _local(element.tag)
    number = lambda name: float(element.get(name, "0"))  # noqa: E731
    if kind == "path":
        return element.get("d")
    if kind == "rect":
        x, y, w, h = number("x"), number("y"), number("width"), number("height")
        return "M%g %gh%gv%gh%gz" % (x, y, w, h, -w)
    if kind in ("circle", "ellipse"):
        cx, cy = number("cx"), number("cy")
        rx = number("r") if kind == "circle" else number("rx")
        ry = number("r") if kind == "circle" else number("ry")
        return "M%g %gA%g %g 0 1 0 %g %gA%g %g 0 1 0 %g %gz" % (cx - rx, cy, rx, ry, cx + rx, cy, rx, ry, cx - rx, cy)
    points = re.split(r"[\s,]+", element.get("points", "").strip())
    pairs = ["%s %s" % (points[i], points[i + 1]) for i in range(0, len(points) - 1, 2)]
    return "M" + "L".join(pairs) + "z"


def _frame_pieces(element):
    """The stroke of a rectangle as filled pieces along its four sides: one
    piece per dash of its dash array, or one per side without one."""
    number = lambda name: float(element.get(name, "0"))  # noqa: E731
    x, y, w, h = number("x"), number("y"), number("width"), number("height")
    width = float(element.get("stroke-width", "1"))
    dashes = [float(value) for value in re.split(r"[\s,]+", element.get("stroke-dasharray", "").strip()) if value]
    if len(dashes) % 2 == 1:
        dashes *= 2
    pieces = []
    half = width / 2.0
    # Each side from its start corner: (start x, start y, step x, step y, length).
    for sx, sy, dx, dy, length in ((x, y, 1, 0, w), (x + w, y, 0, 1, h), (x + w, y + h, -1, 0, w), (x, y + h, 0, -1, h)):
        at = 0.0
        index = 0
        while at < length:
            run = min(dashes[index % len(dashes)], length - at) if dashes else length
            if index % 2 == 0 or not dashes:
                x0, y0 = sx + dx * at, sy + dy * at
                x1, y1 = sx + dx * (at + run), sy + dy * (at + run)
                left, right = min(x0, x1) - half * abs(dy), max(x0, x1) + half * abs(dy)
                top, bottom = min(y0, y1) - half * abs(dx), max(y0, y1) + half * abs(dx)
                pieces.append("M%g %gH%gV%gH%gz" % (left, top, right, bottom, left))
            at += run
            index += 1
    return pieces


def shapes(name):
    """The shapes of a vendored icon: (path data, accent?, opacity, evenodd,
    transform), in drawing order."""
    found = _cache.get(name)
    if found is not None:
        return found
    tree = ElementTree.parse(os.path.join(ARTWORK, name + ".svg"))
    found = []

    def walk(element, transform):
        tag = _local(element.tag)
        if tag in ("defs", "metadata", "style"):
            return
        own = element.get("transform")
        transform = (transform + " " + own).strip() if own else transform
        if tag in _SHAPES:
            style = _style(element)
            classes = element.get("class") or ""
            accent = any(name in classes for name in _ACCENT_CLASSES)
            opacity = float(style.get("fill-opacity", "1")) * float(style.get("opacity", "1"))
            if style.get("fill") == "none":
                # Only a stroked rectangle (the selection frame) is drawn
                # without a fill: its dashes become filled pieces.
                if tag == "rect" and element.get("stroke", "none") != "none":
                    for data in _frame_pieces(element):
                        found.append((data, accent, opacity, False, transform))
                return
            found.append((_shape_data(element), accent, opacity, style.get("fill-rule") == "evenodd", transform))
        for child in element:
            walk(child, transform)

    walk(tree.getroot(), "")
    _cache[name] = found
    return found


def draw_breeze(name, drawing, style):
    scale = min(drawing.width, drawing.height) / _SOURCE_SIZE
    left = (drawing.width - _SOURCE_SIZE * scale) / 2.0
    top = (drawing.height - _SOURCE_SIZE * scale) / 2.0
    placement = "translate(%g %g) scale(%g)" % (left, top, scale)
    for data, accent, opacity, evenodd, transform in shapes(name):
        drawing.raw_svg(data, style.accent if accent else style.ink, opacity, evenodd,
                        (placement + " " + transform).strip())


def _register(folder, stem, name):
    @recipe(folder, stem)
    def draw(drawing, style, picture):
        draw_breeze(name, drawing, style)


for _folder, _icons in ICONS.items():
    for _stem, _name in _icons.items():
        _register(_folder, _stem, _name)
