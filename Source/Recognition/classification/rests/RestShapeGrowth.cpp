// CRestShapeRecognizer: fitting an object's rectangle to its ink between
// the staff lines: rows stripped and grown, columns grown to white columns
// space by space, and columns holding only line ink shaved off.

#include "Recognition/classification/rests/RestShapeRecognizer.h"

#include "Recognition/page/RlePage.h"

#include <algorithm>

namespace ov {

void CRestShapeRecognizer::GrowBetweenLines(CRect& w)
{
    FitRows(w, w.left, w.right);
    const SLines lines = LinesAt((w.left + w.right) / 2);
    const int e = static_cast<int>(0.3 * m_staff.spacing);
    const bool belowTop = w.top >= lines(0) - e || w.bottom >= lines(0) - e;
    const bool aboveBottom = w.top <= lines(4) + e || w.bottom <= lines(4) + e;
    if (belowTop && aboveBottom) {
        if (w.top < lines(0))
            GrowToWhiteColumns(w, w.top, lines(0) - e);
        for (int i = 0; i < 4; ++i) {
            const int y0 = std::max(lines(i) + e, static_cast<int>(w.top));
            const int y1 = std::min(lines(i + 1) - e, static_cast<int>(w.bottom));
            GrowToWhiteColumns(w, y0, y1);
        }
        if (w.bottom > lines(4))
            GrowToWhiteColumns(w, lines(4) + e, w.bottom);
    } else {
        GrowToWhiteColumns(w, w.top, w.bottom);
    }
    w.left += 1;
}

void CRestShapeRecognizer::GrowToWhiteColumns(CRect& w, int y0, int y1)
{
    if (y0 >= y1)
        return;
    // A column stops the growth when its paper run through y0 reaches y1.
    auto holdsInk = [&](int x) {
        int y = y0;
        int end = 0;
        return ColumnRun(x, y, end) == kRleInkRun || end < y1;
    };
    const int left = w.left;
    int x = w.right;
    while (x < left + m_extent && x < m_pRle->GetWidth() && holdsInk(x))
        ++x;
    w.right = x;
    x = left;
    while (x > left - m_extent && x > 0 && holdsInk(x))
        --x;
    w.left = x;
}

void CRestShapeRecognizer::FitRows(CRect& w, int a, int b)
{
    const SLines lines = LinesAt((a + b) / 2);
    const double near = 0.3 * m_staff.spacing;
    // Whether the stripping goes past row y; the neighbour is the next row
    // inward, tested over the other pair of columns.
    auto strips = [&](int y, int first0, int first1, int next, int next0, int next1) {
        bool ink = false;
        if (!IsUniformRow(y, first0, first1, ink)) {
            bool nextInk = false;
            if (!IsUniformRow(next, next0, next1, nextInk))
                return false;
            return !nextInk || DistanceToLines(lines, next) < near;
        }
        return !ink || DistanceToLines(lines, y) < near;
    };
    int y = w.bottom;
    while (y > w.top && strips(y, a, b, y - 1, w.left, w.right))
        --y;
    w.bottom = y;
    y = w.top;
    while (y < w.bottom && strips(y, w.left, w.right, y + 1, a, b))
        ++y;
    w.top = y;
    bool ink = false;
    for (y = w.bottom + 1; y <= w.top + m_extent && y < m_pRle->GetHeight() && !IsUniformRow(y, a, b, ink); ++y)
        w.bottom = y;
    w.bottom += 1;
    for (y = w.top - 1; y >= w.bottom - m_extent && y >= 0 && !IsUniformRow(y, a, b, ink); --y)
        w.top = y;
}

bool CRestShapeRecognizer::OnlyLineInk(int x, const CRect& w, const SLines& lines, int e) const
{
    // The ranges between the line bands must be paper.
    int from = w.top;
    for (int i = 0; i <= 5; ++i) {
        const int to = i < 5 ? std::min(lines(i) - e, static_cast<int>(w.bottom)) : static_cast<int>(w.bottom);
        if (from < to) {
            int y = from;
            int end = 0;
            if (ColumnRun(x, y, end) != kRlePaperRun || end < to)
                return false;
        }
        if (i < 5)
            from = std::max(from, lines(i) + e + 1);
    }
    // Ink crossing a band is a line's only when it is short.
    for (int i = 0; i < 5; ++i) {
        const int bandTop = std::max(lines(i) - e, static_cast<int>(w.top));
        const int bandBottom = std::min(lines(i) + e, static_cast<int>(w.bottom) - 1);
        for (int y = bandTop; y <= bandBottom;) {
            int start = y;
            int end = 0;
            if (ColumnRun(x, start, end) == kRleInkRun && end - start > 10)
                return false;
            y = std::max(end, y + 1);
        }
    }
    return true;
}

void CRestShapeRecognizer::ShaveLineColumns(CRect& w)
{
    const SLines lines = LinesAt((w.left + w.right) / 2);
    const int e = static_cast<int>(0.35 * m_staff.spacing);
    while (w.left < w.right && OnlyLineInk(w.left, w, lines, e))
        ++w.left;
    while (w.right >= w.left && OnlyLineInk(w.right, w, lines, e))
        --w.right;
}

} // namespace ov
