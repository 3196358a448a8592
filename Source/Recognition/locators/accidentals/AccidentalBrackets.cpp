#include "Recognition/locators/accidentals/AccidentalBrackets.h"

#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

namespace ov {

namespace {

// One row's stroke of a bracket: its ink run.
struct SRowStroke {
    int y = 0;
    int left = -1;
    int right = -1;
};

// The ink run nearest left of column `from` that ends right of `reach`;
// left -1 for none.
SRowStroke StrokeLeftOf(const CRlePage& page, int from, int reach, int y)
{
    SRowStroke stroke;
    stroke.y = y;
    int x = from - 1;
    while (x >= reach) {
        int start = x;
        int end = 0;
        if (page.GetRowRun(start, end, y) == kRleInkRun) {
            if (end > reach) {
                stroke.left = start;
                stroke.right = end;
            }
            return stroke;
        }
        x = start - 1;
    }
    return stroke;
}

// The ink run nearest right of column `from` that starts left of `reach`;
// left -1 for none.
SRowStroke StrokeRightOf(const CRlePage& page, int from, int reach, int y)
{
    SRowStroke stroke;
    stroke.y = y;
    int x = std::max(0, from);
    while (x < reach && x < page.GetWidth()) {
        int start = x;
        int end = 0;
        if (page.GetRowRun(start, end, y) == kRleInkRun) {
            if (start < reach) {
                stroke.left = std::max(start, from);
                stroke.right = end;
            }
            return stroke;
        }
        x = std::max(end, x + 1);
    }
    return stroke;
}

// Whether the thin strokes of the rows make one bracket: rows a space apart
// at most (a staff line, or the accidental's bar the bracket touches, may
// hide it), each stroke's outer edge within a fifth of a space of the
// last's, reaching over a space and a half, centred within half a space on
// the row `middle`, its middle stroke's outer edge a sixth of a space
// further out than both ends' (right for a closing bracket, left for an
// opening one). `left` becomes its left edge.
bool StrokesMakeABracket(const std::vector<SRowStroke>& strokes, int middle, int space, bool closing, int& left)
{
    const auto edge = [closing](const SRowStroke& stroke) { return closing ? stroke.right : -stroke.left; };
    const int step = std::max(1, space / 5);
    std::size_t bestFirst = 0;
    std::size_t bestLast = 0;
    for (std::size_t first = 0; first < strokes.size();) {
        std::size_t last = first;
        while (last + 1 < strokes.size() && strokes[last + 1].y - strokes[last].y <= space
               && std::abs(edge(strokes[last + 1]) - edge(strokes[last])) <= step)
            ++last;
        if (strokes[last].y - strokes[first].y > strokes[bestLast].y - strokes[bestFirst].y)
            std::tie(bestFirst, bestLast) = std::make_pair(first, last);
        first = last + 1;
    }
    if (strokes.empty() || strokes[bestLast].y - strokes[bestFirst].y < 3 * space / 2
        || std::abs((strokes[bestFirst].y + strokes[bestLast].y) / 2 - middle) > space / 2)
        return false;
    const int bulge = edge(strokes[(bestFirst + bestLast) / 2]);
    if (bulge - edge(strokes[bestFirst]) < space / 6 || bulge - edge(strokes[bestLast]) < space / 6)
        return false;
    left = strokes[bestFirst].left;
    for (std::size_t i = bestFirst; i <= bestLast; ++i)
        left = std::min(left, strokes[i].left);
    return true;
}

} // namespace

int ClosingBracketLeft(const CRlePage& page, const CRect& head, int space)
{
    if (space <= 0 || head.IsRectEmpty())
        return head.left;
    const int middle = (head.top + head.bottom) / 2;
    const int thin = std::max(2, space * 2 / 5);
    const auto isThin = [thin](const SRowStroke& stroke) {
        return stroke.left >= 0 && stroke.right - stroke.left <= thin;
    };
    // A staff line's row (a long run) or a row without ink breaks nothing.
    std::vector<SRowStroke> closing;
    for (int y = middle - 5 * space / 4; y <= middle + 5 * space / 4; ++y) {
        const SRowStroke stroke = StrokeLeftOf(page, head.left, head.left - space, y);
        if (isThin(stroke))
            closing.push_back(stroke);
    }
    int closingLeft = head.left;
    if (!StrokesMakeABracket(closing, middle, space, true, closingLeft))
        return head.left;
    // Brackets come in pairs: the opening one stands from half a space to
    // two spaces further left, the accidental between them.
    const int from = closingLeft - 2 * space;
    const int reach = closingLeft - space / 2;
    std::vector<SRowStroke> opening;
    for (int y = middle - 5 * space / 4; y <= middle + 5 * space / 4; ++y) {
        const SRowStroke stroke = StrokeRightOf(page, from, reach, y);
        if (isThin(stroke) && stroke.left > from)
            opening.push_back(stroke);
    }
    int openingLeft = 0;
    return StrokesMakeABracket(opening, middle, space, false, openingLeft) ? closingLeft : head.left;
}

} // namespace ov
