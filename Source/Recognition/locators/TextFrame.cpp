#include "Recognition/locators/TextFrame.h"

#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <vector>

namespace ov {

namespace {

// The farthest a frame's side stands from the point, in spaces: a few
// letters of boxed text.
constexpr int kReachSpaces = 4;
// A side runs from one to this many spaces: one or two lines of text.
constexpr int kTallestSpaces = 6;

struct SSide {
    int x = 0;
    int top = 0;
    int bottom = 0;
};

// The length of the run of row y through x, 0 on paper.
int RowRunWidth(const CRlePage& page, int x, int y)
{
    int first = x;
    int end = 0;
    return page.GetRowRun(first, end, y) == kRleInkRun ? end - first : 0;
}

// Whether a row near `row` (from `row` on in the direction `step`, over
// `rows` rows) holds one run from the left side's column to just past the
// right side's, starting no farther left than `thin` and ending within
// twice that past the right side, and no taller than `thin` somewhere
// between them.
bool HasEdge(const CRlePage& page, const SSide& left, const SSide& right, int row, int step, int rows, int thin)
{
    for (int k = 0; k < rows; ++k) {
        const int y = row + k * step;
        int first = left.x;
        int end = 0;
        if (page.GetRowRun(first, end, y) != kRleInkRun || first < left.x - thin || end <= right.x
            || end > right.x + 2 * thin)
            continue;
        // Thin at a quarter, half or three quarters across: a letter inside
        // may touch the edge elsewhere.
        for (int q = 1; q <= 3; ++q) {
            int top = y;
            int bottom = 0;
            if (page.GetColumnRun(left.x + q * (right.x - left.x) / 4, top, bottom) == kRleInkRun
                && bottom - top <= thin)
                return true;
        }
    }
    return false;
}

} // namespace

bool IsInsideTextFrame(const CRlePage& page, int x, int y, int spacing, int lineThickness)
{
    const int s = spacing;
    if (s <= 0 || !page.IsBuilt() || y < 0 || y >= page.GetHeight())
        return false;
    const int thin = 2 * std::max(1, lineThickness) + 1;
    // The strokes crossing row y between the columns from .. to, each by
    // its first column.
    const auto sides = [&](int from, int to) {
        std::vector<SSide> found;
        for (int c = std::max(0, from); c < std::min(to, page.GetWidth()); ++c) {
            int top = y;
            int bottom = 0;
            if (page.GetColumnRun(c, top, bottom) != kRleInkRun || bottom - top < s
                || bottom - top > kTallestSpaces * s)
                continue;
            // Thin in one of the rows a quarter, half and three quarters
            // down: text inside may touch the side elsewhere.
            const int height = bottom - top;
            bool isThin = false;
            for (int q = 1; q <= 3 && !isThin; ++q) {
                const int width = RowRunWidth(page, c, top + q * height / 4);
                isThin = width > 0 && width <= thin;
            }
            if (isThin && (found.empty() || c > found.back().x + thin))
                found.push_back({c, top, bottom});
        }
        return found;
    };
    // The point may lie on a side or just past it: a rest's box takes in
    // the side it was cut with.
    const std::vector<SSide> found = sides(x - kReachSpaces * s, x + kReachSpaces * s + 1);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const SSide& left = found[i];
        if (left.x > x + thin)
            break;
        for (std::size_t j = i + 1; j < found.size(); ++j) {
            const SSide& right = found[j];
            if (right.x < x - thin)
                continue;
            if (std::abs(left.top - right.top) > thin || std::abs(left.bottom - right.bottom) > thin)
                continue;
            const int top = std::max(left.top, right.top);
            const int bottom = std::min(left.bottom, right.bottom) - 1;
            if (HasEdge(page, left, right, top, 1, thin, thin) && HasEdge(page, left, right, bottom, -1, thin, thin))
                return true;
        }
    }
    return false;
}

} // namespace ov
