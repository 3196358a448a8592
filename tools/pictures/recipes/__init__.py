"""Recipes: one function per picture family, keyed by folder and stem.

Each module of this package draws one family and registers its recipes
with the decorator below. A recipe receives a Drawing of the canvas size,
the Style of the picture's state and the Picture itself, and draws into the
drawing (a cursor recipe also sets drawing.hot_spot).

    @recipe("icons/toolbars/input_output", "Open")
    def draw_open(drawing, style, picture): ...

Folder and stem may be lists; a stem may be a shell pattern ("c0?_ls").
"""

import fnmatch
import importlib
import os
import pkgutil

_EXACT = {}
_PATTERNS = []


def recipe(folders, stems):
    folders = [folders] if isinstance(folders, str) else list(folders)
    stems = [stems] if isinstance(stems, str) else list(stems)

    def register(function):
        for folder in folders:
            for stem in stems:
                if any(ch in stem for ch in "*?["):
                    _PATTERNS.append((folder, stem, function))
                else:
                    if (folder, stem) in _EXACT:
                        raise ValueError("two recipes for %s/%s" % (folder, stem))
                    _EXACT[(folder, stem)] = function
        return function

    return register


def find(folder, stem):
    function = _EXACT.get((folder, stem))
    if function is not None:
        return function
    for pattern_folder, pattern, function in _PATTERNS:
        if pattern_folder == folder and fnmatch.fnmatchcase(stem, pattern):
            return function
    return None


def load_all():
    """Imports every recipe module of this package once, in name order."""
    here = os.path.dirname(__file__)
    for module in sorted(info.name for info in pkgutil.iter_modules([here])):
        importlib.import_module(__name__ + "." + module)
