#pragma once

// Pages of rests on staves: the rests of the program's notation font
// (truth 112 the whole and half blocks, 114 quarter, 115 eighth, 116
// sixteenth, 117 thirty-second), the older quarter form (the font's eighth
// rest mirrored, 195) and eighth rests drawn in code, thin (199) and heavy
// (200): a ball with a hook and a slanted stroke. The music fonts give
// their rests too. Filled and hollow heads
// (170, 169) stand between them as ink of other shapes. Sizes, slants and
// heights on the staff vary from rest to rest.

#include <vector>

namespace ov::samples {

class CTrainingPage;
class CSampleRandom;
struct GlyphFont;

// Class codes of the rest forms of these pages.
constexpr int kOldQuarterRest = 195;
constexpr int kQuarterRestUpper = 197;
constexpr int kQuarterRestLower = 198;
constexpr int kThinEighthRest = 199;
constexpr int kHeavyEighthRest = 200;

// A page of `staves` staves of rests drawn with the fonts (music fonts by
// their Unicode rests, the notation font by its glyph ids).
CTrainingPage MakeDrawnRestsPage(const std::vector<const GlyphFont*>& fonts, int staves, CSampleRandom& random);

// Adds, for every quarter rest (114) that a staff line crosses well inside
// its box, its upper (197) and lower (198) part as the line cuts them apart:
// the objects the leftover classification meets where the line was taken
// out of the rest.
void AddQuarterRestParts(CTrainingPage& page);

} // namespace ov::samples
