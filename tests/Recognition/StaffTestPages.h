#pragma once

// Pages for the recognition suites, drawn with QPainter from a description
// (staves with their spacing, line thickness, extent and gaps in their
// lines; lone rules and solid blocks; a black top border; skew and seeded
// noise) and returned as held bilevel pages (paper in set bits, as a
// recognition worker holds them), with the truth of what was drawn.

#include "ImageEditor/TestPages.h"

#include <QImage>
#include <QRect>

#include <vector>

namespace ov::test {

struct SDrawnStaff {
    // Top row of the top line at the page's left edge, before skew.
    int top = 0;
    int spacing = 20;
    int thickness = 2;
    int left = 0;
    int right = 0;
    int lines = 5;
    // Columns [first, end) where every line is broken.
    std::vector<std::pair<int, int>> gaps;
};

struct SStaffPageLayout {
    int dpi = 300;
    int width = 2480;
    int height = 3508;
    std::vector<SDrawnStaff> staves;
    // Filled rectangles: lone rules, black blocks.
    std::vector<QRect> blocks;
    // Rows of solid black at the top (a scanner border).
    int topBorder = 0;
    // Degrees, counter-clockwise on the screen, about the page's centre.
    double skewDegrees = 0.0;
    double noise = 0.0;
    unsigned seed = 1;
};

RecordPtr DrawStaffPage(const SStaffPageLayout& layout);
// A grey picture (ink dark) as a held bilevel page of the resolution.
RecordPtr HeldBilevelPage(const QImage& grey, int dpi);
// The top row of a staff's line at column x on the drawn (skewed) page.
double DrawnLineY(const SStaffPageLayout& layout, const SDrawnStaff& staff, int line, double x);
// Five-line staves of the spacing and thickness from `firstTop` down, each
// `distance` rows below the one before, spanning a tenth of the width from
// each side.
std::vector<SDrawnStaff> EvenStaves(const SStaffPageLayout& layout, int count, int firstTop, int distance,
                                    int spacing, int thickness);

} // namespace ov::test
