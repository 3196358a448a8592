#pragma once

// Pages of text glyphs: characters of the text fonts set one to a cell of a
// grid, at sizes, slants and widths that vary from glyph to glyph, each with
// its truth (class code = character code - 31, the box of its ink, the
// source Font and the font's design). Digits for NetDigits; the letters and
// signs of the text networks take the same path.

#include "net-samples/GlyphSources.h"

#include <cstdint>
#include <vector>

namespace ov::samples {

class CTrainingPage;
class CSampleRandom;

// The class code of a printable character (2 to 95).
constexpr int CharacterCode(char32_t character) { return static_cast<int>(character) - 31; }
constexpr char32_t CodeCharacter(int code) { return static_cast<char32_t>(code + 31); }

// Makes a page of up to `glyphs` characters with the class codes, taken in
// turn from `codes` starting at `first` (so that classes stay even across
// pages), each in a font picked from `fonts` (none of the design index
// `skipDesign` of `designs`, -1 for none). Answers the page.
CTrainingPage MakeTextGlyphPage(const std::vector<GlyphFont>& fonts, const QStringList& designs, int skipDesign,
                                const std::vector<int>& codes, int first, int glyphs, CSampleRandom& random);

} // namespace ov::samples
