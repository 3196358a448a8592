// The hairpin tests of an arc record: where the wedge lies against the
// staves (and which staff takes it), and whether its inside is empty with
// its lines meeting near the apex.

#include "Recognition/locators/arcs/ArcheInfo.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"

#include <cstdlib>

namespace ov {

namespace arche_info_hairpin {

// Needs a non-null m_pStaff. The cast drops the fraction toward zero: 350 columns right of the
// staff's left edge at slope 0.01 is 3.5, so 3 rows lower.
int ParamsTopAt(const CLocStaveParams& params, int x)
{
    const TStaveRecord& staff = *params.m_pStaff;
    return staff.FirstSample().TopLine() + static_cast<int>((x - staff.left) * params.m_slope);
}

// Staff n's parameter record in the page store, null without one.
const CLocStaveParams* StaffParams(const CLocPage* store, int n)
{
    if (store == nullptr || n < 0 || n >= CLocPage::kMaxStaves)
        return nullptr;
    const CLocStave* stave = store->PeekStave(n);
    return stave != nullptr && stave->m_params.m_pStaff != nullptr ? &stave->m_params : nullptr;
}

} // namespace arche_info_hairpin

// Returns true when the wedge touches the current or adjacent staff or comes within a tenth of a
// space of it, and also without staff geometry. False means it lies clear in a gap, with the
// member staff set to the one that takes it.
bool CArcheInfo::CheckHairpinPlace(const CLocStaveParams& params, int current, int count)
{
    using namespace arche_info_hairpin;
    if (params.m_pStaff == nullptr)
        return true;
    const int c = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    const int s = static_cast<int>(0.1 * params.m_pStaff->spacing);
    const int top = ParamsTopAt(params, c);
    const int bottom = top + params.m_staffHeight;
    if (rect.bottom > bottom) {
        const CLocStaveParams* next = current + 1 < count ? StaffParams(store, current + 1) : nullptr;
        if (rect.top <= bottom + s)
            return true;
        // Set before the next staff is tested, so the member can change even when the result is
        // true.
        staff = current;
        if (next == nullptr)
            return false;
        const int nextTop = ParamsTopAt(*next, c);
        if (rect.bottom >= nextTop - s)
            return true;
        // A tie goes to the lower staff: with margins at 182 and 298, a middle row of 240 is 58
        // from both and takes current + 1. The strict comparison for a wedge above the staff
        // settles ties the same way.
        if (std::abs(bottom + s - cy) >= std::abs(nextTop - s - cy))
            staff = current + 1;
        return false;
    }
    if (rect.bottom >= top - s)
        return true;
    staff = current;
    const CLocStaveParams* previous = current > 0 ? StaffParams(store, current - 1) : nullptr;
    if (previous == nullptr)
        return false;
    const int previousBottom = ParamsTopAt(*previous, c) + previous->m_staffHeight;
    if (rect.top <= previousBottom + s)
        return true;
    if (std::abs(previousBottom + s - cy) < std::abs(top - s - cy))
        staff = current - 1;
    return false;
}

bool CArcheInfo::IsCrescendoInterior(const CLocStaveParams& params) const
{
    return IsWedgeInterior(params, true);
}

bool CArcheInfo::IsDecrescendoInterior(const CLocStaveParams& params) const
{
    return IsWedgeInterior(params, false);
}

// Probes the page halfway between the two lines in each column. Ink there is a bad column, and so
// is white that reaches more than half a beam past a line.
bool CArcheInfo::IsWedgeInterior(const CLocStaveParams& params, bool crescendo) const
{
    if (page == nullptr)
        return false;
    const int Wh = params.m_headB.mean;
    const int B = params.m_beamMean;
    const bool wide = rect.Width() > 3 * Wh;
    // The walk starts at the wedge's open end and goes toward its apex.
    const int step = crescendo ? -1 : 1;
    const int first = crescendo ? rect.right : rect.left;
    const int beyond = crescendo ? rect.left - 1 : rect.right + 1;
    const auto upper = [&](int x) { return crescendo ? FirstLineY(x) : SecondLineY(x); };
    const auto lower = [&](int x) { return crescendo ? SecondLineY(x) : FirstLineY(x); };
    // n and o count bad columns still pending, black and leaking; nb and no hold those already
    // closed off. A pending count above one head width rejects at once.
    int n = 0;
    int o = 0;
    int nb = 0;
    int no = 0;
    bool enclosed = false;
    bool stopped = false;
    int x = first;
    for (; x != beyond; x += step) {
        const int y1 = upper(x);
        const int y2 = lower(x);
        int start = (y1 + y2) / 2;
        int end = 0;
        const bool black = page->GetColumnRun(x, start, end) == kRleInkRun && end > start;
        // Near the apex the lines' ink merges and would count as bad, so a wide wedge ends the
        // walk there, once an enclosed white column has been seen. With B = 9 the gap must be at
        // most 6 rows.
        if (enclosed && wide && y2 - y1 <= 2.0 / 3.0 * B && black) {
            stopped = true;
            break;
        }
        if (black) {
            no += o;
            o = 0;
            if (++n > Wh)
                return false;
            continue;
        }
        nb += n;
        n = 0;
        if (start < y1 - B / 2 || end > y2 + B / 2) {
            if (++o > Wh)
                return false;
        } else {
            enclosed = true;
        }
    }
    // The last pending counts were never closed off, so they are added here. 30 bad columns of 100
    // pass as a crescendo but fail as a decrescendo.
    const int walked = std::abs(x - first);
    const double badShare = walked > 0 ? double(nb + no + n + o) / walked : 0.0;
    if (badShare > (crescendo ? 0.45 : 0.25))
        return false;
    if (!stopped)
        return true;
    // The lines must meet close to the apex.
    const int apex = crescendo ? rect.left : rect.right;
    // Only the line positions count from here, not the ink. Lines meeting 60 columns short of the
    // apex in a wedge 200 wide leave 0.30, enough for a decrescendo only.
    while (x != apex && lower(x) - upper(x) > 0)
        x += step;
    const int width = rect.Width();
    const double left = width > 0 ? double(std::abs(x - apex)) / width : 0.0;
    return left <= (crescendo ? 0.25 : 0.35);
}

} // namespace ov
