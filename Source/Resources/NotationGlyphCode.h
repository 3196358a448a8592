#pragma once

// The glyph table of the notation font: the character code of each musical
// symbol, by glyph id. Text drawn with the notation font turns each code c
// into the character U+F000 + c. The table is generated at configure time
// from NotationGlyphs.txt, the data file the font and picture scripts read
// as well. Constant data: any thread may read it.

namespace ov {

// Number of glyph ids (0 to kNotationGlyphCount - 1).
constexpr int kNotationGlyphCount = 152;

// The character code of the symbol with glyph id nId; 0 for an id outside
// the table.
int NotationGlyphCode(int nId);

} // namespace ov
