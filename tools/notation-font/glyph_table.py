"""Reads the notation font's glyph table (Source/Resources/NotationGlyphs.txt)."""

import os
from dataclasses import dataclass
from typing import List, Optional

REPOSITORY = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TABLE_PATH = os.path.join(REPOSITORY, "Source", "Resources", "NotationGlyphs.txt")

# The notation font maps character code c to this code point plus c.
SYMBOL_BASE = 0xF000


@dataclass(frozen=True)
class GlyphEntry:
    glyph_id: Optional[int]  # None for characters used by code alone
    code: int
    name: str

    @property
    def code_point(self) -> int:
        return SYMBOL_BASE + self.code


def read_glyph_table(path: str = TABLE_PATH) -> List[GlyphEntry]:
    entries = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split()
            if len(fields) != 3:
                raise ValueError(f"{path}:{number}: expected id, code and name")
            glyph_id = None if fields[0] == "-" else int(fields[0])
            entries.append(GlyphEntry(glyph_id, int(fields[1], 16), fields[2]))
    codes = [entry.code for entry in entries]
    if len(set(codes)) != len(codes):
        raise ValueError(f"{path}: a character code is used twice")
    return entries


def entry_by_name(entries: List[GlyphEntry], name: str) -> GlyphEntry:
    for entry in entries:
        if entry.name == name:
            return entry
    raise KeyError(name)
