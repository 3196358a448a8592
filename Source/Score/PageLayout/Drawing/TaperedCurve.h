#pragma once

// The tapered band of slurs, ties and curved tuplet brackets: a cubic
// Bezier curve drawn as a band that is thin at both ends and full thickness
// in the middle, in the colour of the device context's current pen.

#include "Mac/MacMFC/WinTypes.h"

namespace ov {

class CDC;

// The band through the four control points (device pixels), thickness t
// pixels. Printing, or t of 1 or less, draws the plain curve with a pen of
// width t (the current pen for t <= 1). Nothing when the last point is the
// first. The band is stepped in at most kTaperedCurveMaxSteps steps.
void DrawTaperedCurve(CDC* dc, const POINT* points, double thickness, bool printing);

constexpr int kTaperedCurveMaxSteps = 4000;

} // namespace ov
