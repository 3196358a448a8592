// The shape checks of the pedal marks: the press mark "Ped." (wide, its
// tallest column at the left, the letters ending in a dot) and the release
// star (dense, its full-width rows at the middle, no stem through it).

#include "Recognition/page/RlePage.h"
#include "Recognition/ShortRect.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/marks/PedalSymbol.h"
#include "Recognition/locators/marks/SymbolVerifier.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Narrows to 16 bits without a range check, so callers pass a rectangle already cut to the page.
CShortRect PedalShortRect(const CRect& rect)
{
    CShortRect shortRect;
    shortRect.left = static_cast<std::int16_t>(rect.left);
    shortRect.top = static_cast<std::int16_t>(rect.top);
    shortRect.right = static_cast<std::int16_t>(rect.right);
    shortRect.bottom = static_cast<std::int16_t>(rect.bottom);
    return shortRect;
}

} // namespace

CRect CPedalSymbol::ClipToPage(const CRect& rect) const
{
    // Without a page the empty rectangle fails the size tests in both CheckShape methods, which is
    // why they can use the page afterwards without testing it for null.
    const CRlePage* page = GetPage() != nullptr ? GetPage()->GetRlePage() : nullptr;
    if (page == nullptr)
        return CRect(0, 0, 0, 0);
    CRect clipped(std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                  std::min<LONG>(rect.right, page->GetWidth()), std::min<LONG>(rect.bottom, page->GetHeight()));
    if (clipped.left >= clipped.right || clipped.top >= clipped.bottom)
        return CRect(0, 0, 0, 0);
    return clipped;
}

bool CPedalSymbol::ReachesStaffTop(const CRect& rect, int staff) const
{
    int top = 0;
    // A staff that yields no top line at this column counts as not reached.
    return StaffTopLineAt(staff, (rect.left + rect.right) / 2, top) && rect.bottom >= top;
}

// Returns the feature distance cut to an integer, or -1 when a test fails. The size tests come
// first and reject most shapes before any profile is taken.
int CPedalPed::CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    const int width = r.Width();
    const int height = r.Height();
    // With a staff space of 10, widths of 29 to 38 and heights of 17 to 23 pass.
    if (space <= 0 || width < 2.9 * space || height < 1.62 * space || height > 2.3 * space || width > 3.8 * space)
        return -1;
    const double distance = FeatureDistance(verifier, GetReference());
    if (distance > GetMaxDistance() || !ReachesStaffTop(r, 0) || !ReachesStaffTop(r, staff))
        return -1;
    const CRlePage& page = *GetPage()->GetRlePage();
    // The buffer holds the row profile first and the column profile after it, so it needs the
    // larger of the two sizes.
    std::int16_t* counts = ColumnBuffer(std::max(width, height));
    if (counts == nullptr)
        return -1;
    int minimum = 0;
    int widest = 0;
    int mean = 0;
    page.RowProfile(PedalShortRect(r), minimum, widest, mean, counts);
    if (widest < 1.6 * space - 3)
        return -1;
    bool lowWide = false;
    // Some row in the bottom quarter must come within 3 pixels of the widest: with height 20, one
    // of rows 15 to 19.
    for (int i = static_cast<int>(0.75 * height); i < height; ++i)
        lowWide = lowWide || counts[i] >= widest - 3;
    if (!lowWide)
        return -1;
    int tallest = 0;
    // Overwrites the row counts, so the row tests must be finished by here.
    page.ColumnProfile(PedalShortRect(r), minimum, tallest, mean, counts);
    int lastTallest = 0;
    while (lastTallest < width && counts[lastTallest] != tallest)
        ++lastTallest;
    if (lastTallest >= width / 3)
        return -1;
    if (minimum == 0) {
        // Past the letters only the dot and the gaps around it.
        int limit = static_cast<int>(0.9 * height);
        int gaps = 0;
        bool inGap = false;
        for (int i = 0; i < width; ++i) {
            const int count = counts[i];
            if (count == tallest) {
                lastTallest = i;
                gaps = 0;
            }
            // A stretch of blank columns counts once, at its first column. After the first one
            // past the tallest column, a column may hold ink in at most half a staff space; a
            // second one rejects the mark.
            if (count == 0) {
                if (!inGap && i > lastTallest) {
                    limit = std::min(limit, static_cast<int>(0.5 * space));
                    if (++gaps > 1)
                        return -1;
                }
                inGap = true;
            } else {
                inGap = false;
            }
            if (count > limit)
                return -1;
        }
    }
    // The letters close off the lower left: a row left open past the centre
    // must lie near the bottom.
    const int cx = (r.left + r.right) / 2;
    for (int y = r.top + height / 3; y < r.bottom; ++y) {
        int start = r.left;
        int end = r.left;
        // The first such row decides. With a space of 10 and the bottom at 200, it must be row 198
        // or 199.
        if (page.GetRowRun(start, end, y) == kRlePaperRun && end > cx)
            return y < r.bottom - 0.2 * space ? -1 : static_cast<int>(distance);
    }
    return static_cast<int>(distance);
}

// Like the press mark's check, gives the distance or -1, but asks for density instead of a fixed
// width: at 20 by 20 pixels, at least 160 must be black.
int CPedalStar::CheckShape(const CRect& rect, int staff, const CSymbolVerifier& verifier) const
{
    const double space = StaffSpace(staff);
    const CRect r = ClipToPage(rect);
    const int width = r.Width();
    const int height = r.Height();
    if (space <= 0 || width < 0.7 * space || height < 0.7 * space)
        return -1;
    const double distance = FeatureDistance(verifier, GetReference());
    if (distance > GetMaxDistance() || double(verifier.GetBlackCount()) < 0.4 * double(width) * double(height) ||
        !ReachesStaffTop(r, 0))
        return -1;
    const CRlePage& page = *GetPage()->GetRlePage();
    std::int16_t* counts = ColumnBuffer(height);
    if (counts == nullptr)
        return -1;
    int minimum = 0;
    int widest = 0;
    int mean = 0;
    page.RowProfile(PedalShortRect(r), minimum, widest, mean, counts);
    // A blank row means the shape is in separate pieces.
    if (minimum == 0)
        return -1;
    if (widest == width) {
        for (int i = 0; i < height; ++i) {
            // The doubled form avoids halving the height: with height 20 and a space of 10, full
            // rows are allowed from 8 to 12.
            if (counts[i] == width && std::abs(height - 2 * i) > 0.4 * space)
                return -1;
        }
    }
    // No stem or barline runs through the star's centre row.
    const int cy = (r.top + r.bottom) / 2;
    int start = r.left;
    int end = r.left;
    // The row may start on paper at the left edge; the run after it must then be ink.
    if (page.GetRowRun(start, end, cy) != kRleInkRun) {
        start = end;
        if (page.GetRowRun(start, end, cy) != kRleInkRun)
            return -1;
    }
    // The run can begin left of the rectangle, so it is cut there; on the right it is followed to
    // its own end.
    for (int x = std::max<int>(start, r.left); x < end; ++x) {
        int top = cy;
        int bottom = cy;
        if (page.GetColumnRun(x, top, bottom) == kRleInkRun && bottom - top > 2 * space)
            return -1;
    }
    return static_cast<int>(distance);
}

} // namespace ov
