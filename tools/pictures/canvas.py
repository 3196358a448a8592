"""Canvas sizes: every picture has the size of the widget that shows it, so
that the icon is painted over the whole button."""

import fnmatch

# (folder pattern, stem pattern, width, height); the first match holds.
_SIZES = [
    ("cursors/*", "*", 32, 32),
    ("icons/sub_window", "OV64_logo", 64, 64),
    ("icons/sub_window", "*", 30, 28),                    # title-bar buttons
    ("logo", "OV64_Window_Logo", 64, 64),
    ("logo", "About_*", 400, 120),
    ("splash", "*", 480, 300),
    ("icons/statusbar", "*", 30, 20),                     # page-view buttons
    ("icons/toolbars/tools", "NarrowButton*", 16, 44),    # list drop-downs beside undo and redo
    ("icons/toolbars*", "*", 44, 44),                     # tab-page buttons
    ("icons/miniconsole", "faderBarMeasure*", 180, 14),
    ("icons/miniconsole", "faderBar*", 120, 26),
    ("icons/miniconsole", "faderKnob*", 29, 20),
    ("icons/miniconsole", "roundKnob*", 14, 14),
    ("icons/miniconsole", "MiniConsole", 44, 44),
    ("icons/miniconsole", "*", 29, 27),                   # transport buttons
    ("icons/midiconsole", "faderBar*", 120, 20),
    ("icons/midiconsole", "arrow*", 6, 5),                # drop-down arrows
    ("icons/midiconsole", "option*", 16, 16),             # check-box indicators
    ("icons/midiconsole", "*", 29, 27),
    ("icons/palettes", "expandArrow", 6, 4),
    ("icons/palettes", "*", 30, 30),
    ("icons/palettes/*", "*_ls", 30, 30),                 # palette-bar buttons
    ("icons/palettes/BarlinesRepeats", "b0[1-7]", 31, 46),
    ("icons/palettes/BarlinesRepeats", "b20", 31, 46),
    ("icons/palettes/BarlinesRepeats", "*", 69, 31),
    ("icons/palettes/Clefs", "*", 31, 46),
    ("icons/palettes/KeySignatures", "*", 31, 46),
    ("icons/palettes/Ottavas", "*", 31, 46),
    ("icons/palettes/TimeSignatures", "*", 31, 46),
    ("icons/palettes/Dynamics", "*", 69, 31),
    ("icons/palettes/Tempo", "*", 69, 31),
    ("icons/palettes/*", "*", 31, 31),                    # symbol-selector cells
    ("icons/task_window", "TaskWindowTitleBar", 300, 90),
    ("icons/task_window", "TaskWindowLogo", 200, 60),
    ("icons/task_window", "Task_CloseWindow", 20, 20),
    ("icons/task_window", "*", 32, 32),
    ("icons/guch", "*", 30, 30),
    ("icons/other", "relinkVisibilityLine", 16, 40),
    ("icons/other", "systemVisibilityLine", 120, 16),
    ("icons/other", "kara_ball", 16, 16),
    ("icons*", "*", 32, 32),
]


def size_of(folder, stem):
    for folder_pattern, stem_pattern, width, height in _SIZES:
        if fnmatch.fnmatchcase(folder, folder_pattern) and fnmatch.fnmatchcase(stem, stem_pattern):
            return width, height
    raise KeyError("no canvas size for %s/%s" % (folder, stem))
