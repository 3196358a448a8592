// The shape checks of the dynamics letters: size gates in staff spaces, the
// distance of the moment features to the class's reference vector, then the
// letter's own profile tests. Size gates come first and the distance before
// any page reading, so most candidates are refused cheaply.

#include "Recognition/page/RlePage.h"
#include "Recognition/locators/marks/DynamicSymbol.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/marks/SymbolVerifier.h"

#include <algorithm>

namespace ov {

namespace {

// Rows of the profile holding fewer black pixels than the limit.
int CountThinDynamicsRows(const std::int16_t* counts, int rows, double limit)
{
    int thin = 0;
    for (int i = 0; i < rows; ++i) {
        if (counts[i] < limit)
            ++thin;
    }
    return thin;
}

} // namespace

int CDynamicF::CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    const int width = r.Width();
    const int height = r.Height();
    if (space <= 0 || width < space || height < 2 * space || height > 4 * space || width >= 1.5 * height)
        return -1;
    const double distance = FeatureDistance(verifier, GetReference());
    if (distance > GetMaxDistance())
        return -1;
    // A column black over the whole height is a stem or barline, not the f.
    SProfile columns;
    if (!ColumnProfileOf(r, columns) || columns.maximum == height)
        return -1;
    SProfile rows;
    if (!RowProfileOf(r, rows) || rows.minimum == 0 || rows.maximum < 0.5 * space)
        return -1;
    if (CountThinDynamicsRows(rows.counts, height, 0.2 * space) > space)
        return -1;
    return static_cast<int>(distance);
}

int CDynamicFF::CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    const int width = r.Width();
    const int height = r.Height();
    if (space <= 0 || width < 2 * space || height < 2.1 * space || width > 1.5 * height)
        return -1;
    const double distance =
        std::min(FeatureDistance(verifier, GetReference()), FeatureDistance(verifier, m_second));
    if (distance > GetMaxDistance())
        return -1;
    SProfile rows;
    if (!RowProfileOf(r, rows) || rows.minimum == 0)
        return -1;
    SProfile columns;
    if (!ColumnProfileOf(r, columns) || columns.minimum == 0 || columns.maximum >= height - 2)
        return -1;
    if (double(verifier.GetBlackCount()) < 0.2 * double(width) * double(height))
        return -1;
    return static_cast<int>(distance);
}

int CDynamicSFZ::CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    if (space <= 0 || r.Width() < 2.8 * space || r.Height() < 2.8 * space)
        return -1;
    const double distance = FeatureDistance(verifier, GetReference());
    if (distance > GetMaxDistance())
        return -1;
    return static_cast<int>(distance);
}

int CDynamicPP::CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    if (space <= 0 || r.Width() < 2.4 * space || r.Height() < 1.4 * space)
        return -1;
    const double distance = FeatureDistance(verifier, GetReference());
    if (distance > GetMaxDistance() || !IsPShapeRight(r, staff))
        return -1;
    // The left p ends at the thinnest column between the letters.
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    const CRect gap(cx, r.top, (cx + r.right) / 2, (cy + r.bottom) / 2);
    SProfile columns;
    if (!ColumnProfileOf(gap, columns))
        return -1;
    int x1 = gap.left;
    while (x1 < gap.right && columns.counts[x1 - gap.left] != columns.minimum)
        ++x1;
    if (!IsPShape(CRect(r.left, r.top, x1, r.bottom), staff))
        return -1;
    return static_cast<int>(distance);
}

int CDynamicP::CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    if (space <= 0 || r.Width() < space || r.Height() < 1.4 * space || r.Width() >= 2.8 * space)
        return -1;
    const double distance = FeatureDistance(verifier, GetReference());
    if (distance > GetMaxDistance() || verifier.GetFeatures()[5] == 0 || !IsPShape(r, staff))
        return -1;
    return static_cast<int>(distance);
}

int CDynamicMP::CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    if (space <= 0 || r.Width() < 2.6 * space || r.Height() < 1.5 * space || r.Width() > 3.8 * space)
        return -1;
    const double distance = FeatureDistance(verifier, GetReference());
    if (distance > GetMaxDistance() || !HasThreeLegs(r, staff) || !IsPShapeRight(r, staff))
        return -1;
    return static_cast<int>(distance);
}

int CDynamicFP::CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const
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
    const int lastColumn = r.right - 1;
    // The p starts where the white run right of the centre on the bottom
    // row ends (at the p's descending stem), else at the centre.
    CRect p = r;
    int start = cx;
    int end = cx;
    p.left = page.GetRowRun(start, end, r.bottom - 1) == kRlePaperRun && end < r.right ? end : cx;
    // Its top is the first row the bowl reaches the right edge.
    for (int y = r.top; y < r.bottom; ++y) {
        start = end = lastColumn;
        if (page.GetRowRun(start, end, y) == kRleInkRun || lastColumn - start < 0.1 * space) {
            p.top = y;
            break;
        }
    }
    while (p.bottom - 1 > p.top) {
        start = end = p.left;
        if (page.GetRowRun(start, end, p.bottom - 1) != kRlePaperRun || end < p.right)
            break;
        --p.bottom;
    }
    if (!IsPShape(p, staff))
        return -1;
    // The f's columns grow gradually, as a slanted stem's do.
    SProfile columns;
    if (!ColumnProfileOf(CRect(r.left, r.top, p.left, r.bottom), columns))
        return -1;
    for (int i = 1; i < p.left - r.left; ++i) {
        if (columns.counts[i] - columns.counts[i - 1] > space)
            return -1;
    }
    return static_cast<int>(distance);
}

int CDynamicMF::CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    if (space <= 0 || r.Width() < 2 * space || r.Height() < 2 * space)
        return -1;
    const double distance = FeatureDistance(verifier, GetReference());
    if (distance > GetMaxDistance() || !HasThreeLegs(r, staff) || !IsFShape(r, staff))
        return -1;
    return static_cast<int>(distance);
}

} // namespace ov
