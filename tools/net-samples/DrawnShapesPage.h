#pragma once

// Pages of shapes drawn in code on staves: tilted filled and hollow
// elliptic heads with and without stems, whole notes, stems, sloped beams,
// ledger lines, dots, Bezier flags and ties, varied in weight as engravers
// vary them (staff lines 0.06 to 0.2 of a space, stems 0.08 to 0.2, beams
// 0.4 to 0.55, heads 1.1 to 1.45 spaces wide and slanted 5 to 35 degrees),
// and heads of the music faces among the drawn ones. Truth codes:
// hollow head 169, filled head 170, whole note 97, dot 15, stem 191, a stem's
// flags 201 + their count (202 to 206), a tie below its notes (opening
// upward) 207 and above them (opening downward) 208; beams and ledger lines
// are ink of no class (171).

#include <vector>

class QPainterPath;

namespace ov::samples {

class CTrainingPage;
class CSampleRandom;
struct GlyphFont;

// Class codes of the drawn shapes.
constexpr int kDrawnHollowHead = 169;
constexpr int kDrawnFilledHead = 170;
constexpr int kDrawnWholeNote = 97;
constexpr int kDrawnDot = 15;
constexpr int kDrawnStem = 191;
constexpr int kDrawnFlagBase = 201;
constexpr int kDrawnTieBelow = 207;
constexpr int kDrawnTieAbove = 208;

// Staff spacing bounds, pixels.
constexpr double kStaffMinSpacing = 8.0;
constexpr double kStaffMaxSpacing = 40.0;

// An ellipse head centred at (x, y), tilted by `tilt` degrees; a hollow
// head keeps an inner hole of `hole` times its size, tilted further.
QPainterPath DrawnHeadPath(double x, double y, double width, double height, double tilt, bool hollow, double hole);

// A page of `staves` staves filled with drawn shapes, some heads of which
// are those of the music faces `fonts` (none when it is empty).
CTrainingPage MakeDrawnShapesPage(const std::vector<const GlyphFont*>& fonts, int staves, CSampleRandom& random);

// Adds a staff at `top` to the page with random spacing, thickness, skew
// and bend (within the bounds above) and answers its index.
int AddRandomStaff(CTrainingPage& page, double top, double spacing, CSampleRandom& random);

} // namespace ov::samples
