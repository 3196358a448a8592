// The p test of the dynamics marks: the stem and bowl of a p found as the
// two peaks of the column profile, then the bowl, its counter and the stem
// checked along runs of the run-length page.

#include "Recognition/page/RlePage.h"
#include "Recognition/locators/marks/DynamicSymbol.h"
#include "Recognition/locators/LocPage.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Whether counts[j] is not below any of the given neighbours within two
// entries (to the right only when `right` is set).
bool IsDynamicsBowlPeak(const std::int16_t* counts, int size, int j, bool right)
{
    const int last = right ? std::min(size - 1, j + 2) : j;
    for (int k = std::max(0, j - 2); k <= last; ++k) {
        if (counts[k] > counts[j])
            return false;
    }
    return true;
}

// The stem and the bowl side of a p among the profile's columns; false
// unless exactly those two peaks are found.
bool FindDynamicsPPeaks(const std::int16_t* counts, int size, double space, int& stem, int& bowl)
{
    int maximum = 0;
    for (int j = 0; j < size; ++j)
        maximum = std::max<int>(maximum, counts[j]);
    int threshold = static_cast<int>(0.8 * space);
    int peaks = 0;
    int previous = 0;
    for (int j = 2; j < size; ++j) {
        const int count = counts[j];
        if (peaks == 0) {
            if (j <= size - 3 && count == maximum && count >= threshold) {
                stem = previous = j;
                peaks = 1;
                threshold = static_cast<int>(0.8 * threshold);
            }
            continue;
        }
        if (count < threshold || j - previous <= 0.5 * space || !IsDynamicsBowlPeak(counts, size, j, j <= size - 3))
            continue;
        if (count > counts[stem] || peaks == 2)
            return false;
        bowl = previous = j;
        peaks = 2;
    }
    return peaks == 2;
}

} // namespace

bool CDynamicSymbol::IsPShape(const CRect& rect, int staff) const
{
    const double space = StaffSpace(staff);
    CRect r = ClipToPage(rect);
    if (space <= 0 || r.Width() <= 4)
        return false;
    const int cy = (r.top + r.bottom) / 2;
    const int height = r.Height();
    SProfile profile;
    if (!ColumnProfileOf(r, profile))
        return false;
    // The letter ends at the first empty column after its ink; empty
    // columns before it (the gap left of a second letter) stay.
    bool inked = false;
    for (int i = 0; i < r.Width(); ++i) {
        if (profile.counts[i] != 0) {
            inked = true;
        } else if (inked) {
            r.right = r.left + i;
            break;
        }
    }
    int stem = 0;
    int bowl = 0;
    if (!FindDynamicsPPeaks(profile.counts, r.Width(), space, stem, bowl))
        return false;
    const CRlePage& page = *GetPage()->GetRlePage();
    // The bowl side closes above the centre's lower quarter.
    const int bowlColumn = r.left + bowl;
    int runStart = cy;
    int runEnd = cy;
    if (page.GetColumnRun(bowlColumn, runStart, runEnd) != kRleInkRun) {
        if (runStart <= r.top)
            return false;
        const int whiteStart = runStart;
        runStart = whiteStart - 1;
        if (page.GetColumnRun(bowlColumn, runStart, runEnd) != kRleInkRun)
            return false;
    }
    if (runEnd > cy + height / 4)
        return false;
    int whiteStart = runEnd;
    int whiteEnd = runEnd;
    if (page.GetColumnRun(bowlColumn, whiteStart, whiteEnd) != kRlePaperRun || whiteEnd < r.bottom - 0.3 * space)
        return false;
    // The counter lies between the stem and the bowl side.
    const int stemColumn = r.left + stem;
    const int counterRow = (r.top + runEnd) / 2;
    int x = r.left + (bowl + stem) / 2;
    int start = x;
    int end = x;
    if (page.GetRowRun(start, end, counterRow) == kRleInkRun) {
        const int middle = (start + end) / 2;
        x = std::abs(middle - stemColumn) < std::abs(middle - bowlColumn) ? end : start - 1;
        start = end = x;
        if (page.GetRowRun(start, end, counterRow) != kRlePaperRun)
            return false;
    }
    if (start <= stemColumn || end > r.right)
        return false;
    // Follow the counter upward: it keeps its width and closes.
    const int counterColumn = (start + end) / 2;
    int measured = 0;
    long widths = 0;
    int containing = 0;
    int previousStart = 0;
    int previousEnd = 0;
    for (int y = runEnd; y >= r.top; --y) {
        start = end = counterColumn;
        if (page.GetRowRun(start, end, y) != kRlePaperRun) {
            if (measured > 2)
                break;
            measured = 0;
            widths = 0;
            containing = 0;
            continue;
        }
        if (start < r.left)
            return false;
        if (measured > 0 && start <= previousStart && end >= previousEnd && ++containing > 0.6 * space)
            return false;
        const int width = end - start;
        if (measured > 3 && width > double(widths) / measured + 3.3)
            return false;
        widths += width;
        ++measured;
        previousStart = start;
        previousEnd = end;
        if (measured > 0.8 * space)
            break;
    }
    if (measured <= 3 || widths <= 0)
        return false;
    // A straight stem below the centre.
    int moved = 0;
    int previousFirst = r.left;
    for (int y = cy; y < r.bottom; ++y) {
        start = end = r.left;
        const int first = page.GetRowRun(start, end, y) == kRleInkRun ? r.left : end;
        if (first > previousFirst && ++moved > 0.2 * space)
            return false;
        previousFirst = first;
    }
    return true;
}

bool CDynamicSymbol::IsPShapeRight(const CRect& rect, int staff) const
{
    return IsPShape(CRect((rect.left + rect.right) / 2, rect.top, rect.right, rect.bottom), staff);
}

} // namespace ov
