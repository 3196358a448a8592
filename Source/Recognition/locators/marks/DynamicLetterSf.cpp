// The sf shape check: the s located in the left half (its top, bottom and
// the split from the f), its stroke followed down to see the narrow
// diagonal between two wider bars, then the f test over the whole mark.

#include "Recognition/page/RlePage.h"
#include "Recognition/locators/marks/DynamicSymbol.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/marks/SymbolVerifier.h"

#include <algorithm>

namespace ov {

namespace {

// The end of the white run from column x on row y, or x when x is black.
int WhiteEndSf(const CRlePage& page, int x, int y)
{
    int start = x;
    int end = x;
    return page.GetRowRun(start, end, y) == kRlePaperRun ? end : x;
}

// Whether column x has ink in the rows top .. bottom - 1.
bool ColumnHasInkSf(const CRlePage& page, int x, int top, int bottom)
{
    int start = top;
    int end = top;
    if (page.GetColumnRun(x, start, end) == kRleInkRun)
        return true;
    start = end;
    return end < bottom && page.GetColumnRun(x, start, end) == kRleInkRun && start < bottom;
}

} // namespace

int CDynamicSF::CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    if (space <= 0 || r.Width() < 2 * space || r.Height() < 2 * space)
        return -1;
    const double distance = FeatureDistance(verifier, GetReference());
    if (distance > GetMaxDistance())
        return -1;
    const CRlePage& page = *GetPage()->GetRlePage();
    const int cx = (r.left + r.right) / 2;
    const int mid = (r.left + cx) / 2;
    CRect s(r.left, r.top, cx, r.bottom);
    SProfile rows;
    if (!RowProfileOf(s, rows))
        return -1;
    // The s's top: a row with ink in the left half reaching its left part.
    int top = -1;
    for (int y = r.top; y < r.bottom && top < 0; ++y) {
        if (rows.counts[y - r.top] > 0.2 * space && WhiteEndSf(page, r.left, y) <= mid)
            top = y;
    }
    if (top < 0)
        return -1;
    s.top = top;
    // Its bottom: the first row left white past the left part.
    const int height = r.Height();
    int tracked = -1;
    int furthest = -1;
    for (int i = top - r.top + static_cast<int>(0.5 * space); i < height; ++i) {
        const int y = r.top + i;
        const int whiteEnd = WhiteEndSf(page, r.left, y);
        if (whiteEnd > r.left && whiteEnd > mid) {
            s.bottom = y;
            break;
        }
        if (whiteEnd > r.left && whiteEnd > furthest) {
            furthest = whiteEnd;
            tracked = y;
        }
        if (height - i < 0.2 * space) {
            s.bottom = tracked >= 0 ? tracked : r.top;
            break;
        }
    }
    // The split from the f: the thinnest column just left of the centre.
    SProfile columns;
    const int splitLeft = static_cast<int>(cx - 0.3 * space);
    if (s.top >= s.bottom || splitLeft >= cx || !ColumnProfileOf(CRect(splitLeft, s.top, cx, s.bottom), columns))
        return -1;
    int split = cx - 1;
    for (int i = cx - 1 - splitLeft; i >= 0; --i) {
        if (columns.counts[i] != columns.minimum)
            continue;
        split = splitLeft + i;
        if (i > 0 && columns.counts[i - 1] > columns.minimum)
            break;
    }
    s.right = split;
    const CRect rightPart((r.left + s.right) / 2, s.top, s.right, s.bottom);
    if (rightPart.Width() > 0 && ColumnProfileOf(rightPart, columns) && columns.minimum == 0) {
        for (int i = 0; i < rightPart.Width(); ++i) {
            if (columns.counts[i] == s.Height())
                return -1;
        }
        for (int i = 0; i < rightPart.Width(); ++i) {
            if (columns.counts[i] == 0) {
                s.right = rightPart.left + i;
                break;
            }
        }
    }
    while (s.left > 0 && s.right - (s.left - 1) <= 2 * space && ColumnHasInkSf(page, s.left - 1, s.top, s.bottom))
        --s.left;
    // Follow the stroke down: narrow in the middle, wider at both ends.
    int start = s.left;
    int end = s.left;
    if (page.GetRowRun(start, end, s.top) != kRleInkRun)
        start = end;
    int topMax = 0;
    int middleMax = 0;
    int bottomMax = 0;
    bool bottomSeen = false;
    for (int y = s.top; y < s.bottom; ++y) {
        int runStart = start;
        int runEnd = start;
        if (page.GetRowRun(runStart, runEnd, y) != kRleInkRun) {
            runStart = runEnd;
            if (page.GetRowRun(runStart, runEnd, y) != kRleInkRun || runEnd <= runStart)
                return -1;
            if (runEnd > s.right + 0.2 * space) {
                if (bottomSeen)
                    break;
                return -1;
            }
        }
        const int width = runEnd - runStart;
        if (y - s.top <= 0.3 * space) {
            topMax = std::max(topMax, width);
        } else if (s.bottom - y <= 0.3 * space) {
            bottomMax = std::max(bottomMax, width);
            bottomSeen = true;
        } else if (width > middleMax) {
            middleMax = width;
            if (middleMax >= topMax)
                return -1;
        }
        start = runStart;
    }
    if (middleMax >= bottomMax || !IsFShape(r, staff))
        return -1;
    if (s.Width() > 1.4 * space || s.Height() > 1.5 * space || s.Width() < 0.8 * space || s.Height() < 0.8 * space)
        return -1;
    return static_cast<int>(distance);
}

} // namespace ov
