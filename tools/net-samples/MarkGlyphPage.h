#pragma once

// Pages of marks set one to a cell of a grid, as they stand above and below
// staves: trill signs (201: the music fonts' sign, the notation font's, and
// "tr" in italic text), pedal press marks (158) and release stars (159) of
// the music fonts and the notation font, and ink of other shapes that the
// trill and pedal checks meet (other ink kInkMark): italic and roman words
// and letters, dynamics of the music fonts, fingering digits, rests. Sizes,
// slants and widths vary from mark to mark; each mark's truth is the box of
// its ink.

#include "net-samples/GlyphSources.h"

#include <vector>

namespace ov::samples {

class CTrainingPage;
class CSampleRandom;

constexpr int kMarkTrill = 201;
constexpr int kMarkPedalPress = 158;
constexpr int kMarkPedalRelease = 159;

// Makes a page of up to `marks` marks: the classes of `codes` (201, 158,
// 159; 171 for the other shapes) take turns from `first`, each drawn from a
// font of `musicFonts` or `textFonts` that has it.
CTrainingPage MakeMarkGlyphPage(const std::vector<const GlyphFont*>& musicFonts,
                                const std::vector<const GlyphFont*>& textFonts, const std::vector<int>& codes, int first,
                                int marks, CSampleRandom& random);

// The outline of the text in the font at the pixel size, glyph after glyph
// by their advances, its origin on the baseline at (0, 0); empty when the
// font lacks one of its characters.
QPainterPath TextOutline(const GlyphFont& font, const QString& text, double pixelSize);

} // namespace ov::samples
