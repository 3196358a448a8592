#pragma once

// Drawn arcs for the arc suites: a stroke from (x0, y0) through the apex
// at the middle column to (x1, y1), each half a parabola, made of short
// straight pieces `width` wide. The apex row lies above both ends for an
// over-arc and below them for an under-arc.

#include "Recognition/StaffTestPages.h"

#include <cmath>
#include <vector>

namespace ov::test {

inline std::vector<SDrawnSymbol> DrawnArc(int x0, int y0, int x1, int y1, int apex, int width = 4)
{
    std::vector<SDrawnSymbol> pieces;
    const int cx = (x0 + x1) / 2;
    const auto yAt = [&](int x) {
        const int end = x < cx ? y0 : y1;
        const double half = x < cx ? cx - x0 : x1 - cx;
        const double t = (x - cx) / half;
        return apex + static_cast<int>(std::lround((end - apex) * t * t));
    };
    constexpr int kStep = 6;
    for (int x = x0; x < x1; x += kStep) {
        const int next = x + kStep < x1 ? x + kStep : x1;
        SDrawnSymbol piece;
        piece.kind = EDrawnSymbol::Stroke;
        piece.x = x;
        piece.y = yAt(x);
        piece.x2 = next;
        piece.y2 = yAt(next);
        piece.size = width;
        pieces.push_back(piece);
    }
    return pieces;
}

inline std::vector<SDrawnSymbol> JoinedArcs(std::vector<SDrawnSymbol> a, const std::vector<SDrawnSymbol>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace ov::test
