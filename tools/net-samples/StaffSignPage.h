#pragma once

// Pages of signs that stand on a staff between barlines: one-bar repeat
// signs (193: the music fonts' sign, the notation font's, and a thick slash
// between two dots drawn in code), common and cut time signs (125, 126),
// and the ink of other shapes that the measure-repeat and time-signature
// checks meet there (other ink kInkMark): slashes, two-bar repeat signs,
// percent signs, accidentals, rests, clefs, the letters C and c, key
// signatures and brackets. Which other shapes a page holds follows from the
// classes asked for. Sizes, slants and widths vary from sign to sign; each
// sign's truth is the box of its ink, its related box the staff's lines
// (top line to bottom line) at the sign's middle column.
//
// For the dot class (15) the staves hold round dots drawn in code on every
// step among commas, pieces of letters and small heads.
//
// For the time-signature number classes (171 + n for n = 2 to 9 and 12,
// 173 to 180 and 183) the staves hold stacks of two numbers instead, from
// the notation font's time digits and bold (now and then other) faces of
// the text fonts, each number between two lines two staff spaces apart;
// numbers of no class (0, 1, 13, 16) and letters, accidentals and heads on
// a half of the staff are other ink. A number's related box spans its
// stack's columns and the staff's lines.

#include <vector>

class QPainterPath;

namespace ov::samples {

class CTrainingPage;
class CSampleRandom;
struct GlyphFont;

constexpr int kSignOneBarRepeat = 193;
constexpr int kSignCommonTime = 125;
constexpr int kSignCutTime = 126;
constexpr int kSignDot = 15;

// The path scaled to `height` pixels of ink, slanted, its ink box's left
// edge at x and its middle row at y; empty for an empty path.
QPainterPath PlaceSign(const QPainterPath& path, double height, double slant, double x, double y);

// A bracket: a thick bar from a space above the top line to a space below
// the bottom line, with a hook curling right at each end (s the staff
// space).
QPainterPath SignBracketPath(double s, CSampleRandom& random);

// A number of a time signature at 100 pixels: the notation font's time
// digits side by side, or the digits of a text face, bold most of the time;
// empty when no font has them.
QPainterPath TimeNumberOutline(int number, const std::vector<const GlyphFont*>& musicFonts, const std::vector<const GlyphFont*>& textFonts,
                               CSampleRandom& random);

// A page of `staves` staves of signs: the classes of `codes` (193, 125,
// 126, or the time-signature numbers) and the other shapes that go with
// them take turns, each drawn from a font of `musicFonts` or `textFonts`
// that has it, or in code. With `hands`, writers of those hands
// (HandDrawnSigns.h) write the common and cut time signs and the clefs
// among the others, each in a style of its own.
CTrainingPage MakeStaffSignPage(const std::vector<const GlyphFont*>& musicFonts,
                                const std::vector<const GlyphFont*>& textFonts, const std::vector<int>& codes, int staves,
                                CSampleRandom& random, const std::vector<int>& hands = {});

} // namespace ov::samples
