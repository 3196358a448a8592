#pragma once

// Pages of marks set one to a cell of a grid, as they stand above and below
// staves: trill signs (201: the music fonts' sign, the notation font's, and
// "tr" in italic text), pedal press marks (158) and release stars (159) of
// the music fonts and the notation font, fingerings 1 to 5 (18 to 22: the
// notation font's fingering digits and upright, italic and bold digits of
// the text fonts), and ink of other shapes that the checks meet (other ink
// kInkMark): near trills and pedal marks italic and roman words and
// letters, dynamics of the music fonts, fingering digits, rests; near
// fingerings the digits 0 and 6 to 9, letters, dots, commas, accidentals,
// dynamics and rests. Sizes,
// slants and widths vary from mark to mark; each mark's truth is the box of
// its ink.

#include "net-samples/GlyphSources.h"

#include <QString>

#include <vector>

namespace ov::samples {

class CTrainingPage;
class CSampleRandom;

constexpr int kMarkTrill = 201;
constexpr int kMarkPedalPress = 158;
constexpr int kMarkPedalRelease = 159;

// Makes a page of up to `marks` marks: the classes of `codes` (201, 158,
// 159, 18 to 22; 171 for the other shapes) take turns from `first`, each drawn from a
// font of `musicFonts` or `textFonts` that has it.
CTrainingPage MakeMarkGlyphPage(const std::vector<const GlyphFont*>& musicFonts,
                                const std::vector<const GlyphFont*>& textFonts, const std::vector<int>& codes, int first,
                                int marks, CSampleRandom& random);

// An outline of the music fonts at 100 pixels: the Unicode character from
// a font that has it (the first tried chosen at random), or the notation
// font's glyph `notationId` (none when negative); empty when no font has it.
QPainterPath MarkMusicOutline(const std::vector<const GlyphFont*>& fonts, char32_t character, int notationId, CSampleRandom& random);

// Text in a text font at 100 pixels; `italic` picks an italic face (now and
// then another face) or slants a roman one; empty when no face has it.
QPainterPath WordOutline(const std::vector<const GlyphFont*>& fonts, const QString& text, bool italic, CSampleRandom& random);

// The outline of the text in the font at the pixel size, glyph after glyph
// by their advances, its origin on the baseline at (0, 0); empty when the
// font lacks one of its characters.
QPainterPath TextOutline(const GlyphFont& font, const QString& text, double pixelSize);

} // namespace ov::samples
