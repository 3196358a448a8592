// The page store's staves by position and its page geometry.

#include "Recognition/locators/LocPage.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocExc.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/staves/StaffCrossSection.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Uses the row where the top line starts, so a staff's slope plays no part in its centre.
int StaffCentre(const CLocStave& stave)
{
    return stave.m_params.GetTopLineStart().y + stave.m_params.m_staffHeight / 2;
}

// The walk of FindNearestStave over staves 0 .. count - 1: stops at the
// first staff farther than the one before; -1 without staves.
template <typename Get> int NearestStave(const CRect& rect, int count, Get get)
{
    // Relies on the staves being in order down the page, since distances must fall and then rise.
    // With centres 100, 300 and 500 and y = 320 the distances are 220, 20 and 180, so the third
    // staff stops the walk and 1 is returned.
    const int y = (rect.top + rect.bottom) / 2;
    int previous = 0;
    for (int n = 0; n < count; ++n) {
        // Only a strictly greater distance stops the walk, so of two equally near staves the later
        // one wins.
        const int distance = std::abs(StaffCentre(*get(n)) - y);
        if (n > 0 && distance > previous)
            return n - 1;
        previous = distance;
    }
    return count - 1;
}

const TStaveRecord& StaffOf(const CLocStave& stave)
{
    if (stave.m_params.m_pStaff == nullptr)
        throw CLocExc_BadStaveParamsCut();
    return *stave.m_params.m_pStaff;
}

} // namespace

// Without staves the result is null and index is left as it was.
CLocStave* CLocPage::FindNearestStave(const CRect& rect, int* index)
{
    const int found = NearestStave(rect, GetStaveCount(), [this](int n) { return GetStave(n); });
    if (found < 0)
        return nullptr;
    if (index != nullptr)
        *index = found;
    return GetStave(found);
}

// The const counterpart, which reaches the staves through PeekStave.
CLocStave* CLocPage::FindStaveNearRect(const CRect& rect, int* index) const
{
    const int found = NearestStave(rect, GetStaveCount(), [this](int n) { return PeekStave(n); });
    if (found < 0)
        return nullptr;
    if (index != nullptr)
        *index = found;
    return PeekStave(found);
}

// Indices are written in ascending order; entries past the returned count keep their old contents.
int CLocPage::FindStavesContaining(const CRect& rect, std::array<int, kMaxStaves>& staves)
{
    const CBox box = RectToBox(rect);
    const int count = GetStaveCount();
    int written = 0;
    for (int n = 0; n < count && written < kMaxStaves; ++n) {
        if (GetStave(n)->OverlapsStaffArea(box))
            staves[std::size_t(written++)] = n;
    }
    return written;
}

// Gives the row halfway between the bottom of staff n and the top of the next one, both measured
// at column x.
int CLocPage::GetGapBetweenStaves(int n, int x)
{
    // The unsigned cast turns a negative index into a huge one, so a single comparison rejects
    // both ends of the range.
    if (static_cast<unsigned>(n) >= static_cast<unsigned>(kMaxStaves))
        throw CLocExc_BadNumStave(n);
    if (static_cast<unsigned>(n + 1) >= static_cast<unsigned>(kMaxStaves))
        throw CLocExc_BadNumStave(n + 1);
    // Below the last staff there is no neighbour, so the page's last row serves as the boundary.
    if (n + 1 == GetStaveCount())
        return GetPageHeight() - 1;
    const CLocStave* upper = PeekStave(n);
    const CLocStave* lower = PeekStave(n + 1);
    if (upper == nullptr)
        throw CLocExc_BadNumStave(n);
    if (lower == nullptr)
        throw CLocExc_BadNumStave(n + 1);
    // The column has to be set first, as StaffLinesAt fills in the lines for the x it finds in the
    // sample.
    TStaveSample above;
    above.x = x;
    StaffLinesAt(StaffOf(*upper), above);
    TStaveSample below;
    below.x = x;
    StaffLinesAt(StaffOf(*lower), below);
    int bottom = above.BottomLine();
    // A staff of fewer than four lines is widened by its extra before the middle is taken. With a
    // bottom line at 200, an extra of 10 and an unwidened top line at 300 below, the result is
    // (210 + 300) / 2 = 255.
    if (above.lineCount < 4)
        bottom += above.extra;
    int top = below.TopLine();
    if (below.lineCount < 4)
        top -= below.extra;
    return (bottom + top) / 2;
}

int CLocPage::GetPageWidth() const
{
    return m_pOwner != nullptr ? m_pOwner->GetPageWidth() : 0;
}

int CLocPage::GetPageHeight() const
{
    return m_pOwner != nullptr ? m_pOwner->GetPageHeight() : 0;
}

void CLocPage::ClipRectToPage(CBox& box) const
{
    box.x = std::max(box.x, 0);
    box.y = std::max(box.y, 0);
    box.width = std::min(box.width, GetPageWidth() - box.x);
    box.height = std::min(box.height, GetPageHeight() - box.y);
    // A box beyond the right or bottom edge ends up with a size of zero or less and becomes the
    // default box.
    if (box.width <= 0 || box.height <= 0)
        box = CBox{};
}

bool CLocPage::IsRectInPage(const CBox& box) const
{
    // The last column and row are what must lie on the page: x = 90 with width 10 ends at 99 and
    // fits a page 100 wide. The sums are 64-bit so that a huge box cannot wrap round and pass.
    return box.width > 0 && box.height > 0 && box.x >= 0 && box.y >= 0
        && static_cast<long long>(box.x) + box.width - 1 < GetPageWidth()
        && static_cast<long long>(box.y) + box.height - 1 < GetPageHeight();
}

// Without a recogniser the page counts as 0 by 0, so whatever rectangle comes in leaves empty.
void ClipCRectToPage(const CPageRecognizer* recognizer, CRect& rect)
{
    const int width = recognizer != nullptr ? recognizer->GetPageWidth() : 0;
    const int height = recognizer != nullptr ? recognizer->GetPageHeight() : 0;
    rect.left = std::max<int>(rect.left, 0);
    rect.top = std::max<int>(rect.top, 0);
    rect.right = std::min<int>(rect.right, width);
    rect.bottom = std::min<int>(rect.bottom, height);
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        rect.SetRectEmpty();
}

} // namespace ov
