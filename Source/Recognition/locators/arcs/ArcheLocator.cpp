/*
 * Owns and frees the arc, tuplet and ending records, keeps the measures of one current staff, and
 * answers the geometric questions asked about a stroke near it. SetCurrentStaff copies a staff's
 * parameters out of the page store into members, and the staff lines, gap limits, rectangle
 * fitting and beam test all read those members, so it has to succeed first. Neighbouring staves
 * are looked up in the store on each call instead. The page, the store and the staff list are
 * borrowed pointers that must outlive their use here.
 */
#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/locators/LocPage.h"

#include <algorithm>

namespace ov {

namespace {

template <class TYPE>
void DeleteArcheRecords(CArray<TYPE*>& array)
{
    for (int i = 0; i < array.GetSize(); ++i)
        delete array[i];
    array.RemoveAll();
}

int ParamsTopLineAt(const CLocStaveParams& params, int x)
{
    const TStaveRecord& staff = *params.m_pStaff;
    return staff.FirstSample().TopLine() + static_cast<int>((x - staff.left) * params.m_slope);
}

} // namespace

int TStrokePiece::Top() const
{
    return std::min(left.first, right.first);
}

int TStrokePiece::Bottom() const
{
    return std::max(left.last, right.last);
}

CArcheLocator::CArcheLocator(const CRlePage* page, CLocPage* store)
    : m_pPage(page)
    , m_pStore(store)
{
}

CArcheLocator::~CArcheLocator()
{
    RemoveAll();
}

void CArcheLocator::RemoveAll()
{
    DeleteArcheRecords(m_arcs);
    DeleteArcheRecords(m_tuplets);
    DeleteArcheRecords(m_endings);
}

void CArcheLocator::SetStaffList(const TStaveTable* list)
{
    m_pStaffList = list;
    m_staffCount = list != nullptr ? list->count : 0;
}

// Every check comes before the first assignment, so a failed call leaves the previous staff fully
// in force. The measures are copies: a later change to the store's record is not seen until this
// is called again.
bool CArcheLocator::SetCurrentStaff(int n)
{
    if (m_pStore == nullptr || n < 0 || n >= CLocPage::kMaxStaves)
        return false;
    const CLocStave* stave = m_pStore->PeekStave(n);
    if (stave == nullptr || stave->m_params.m_pStaff == nullptr)
        return false;
    m_params = stave->m_params;
    m_pGeometry = m_params.m_pStaff;
    m_current = n;
    H = m_params.m_staffHeight;
    S = m_pGeometry->spacing;
    T = m_pGeometry->lineInk;
    // The staff's second head-width mean is that of the heads without the
    // flag.
    Wh = m_params.m_headB.mean;
    B = m_params.m_beamMean;
    m_slope = m_params.m_slope;
    m_x0 = m_pGeometry->left;
    m_y0 = m_pGeometry->FirstSample().TopLine();
    return true;
}

// Same formula as ParamsTopLineAt, but from the cached start and slope; the two must stay in step
// or the current staff and its neighbours would be measured differently.
int CArcheLocator::StaffTop(int x) const
{
    return m_y0 + static_cast<int>((x - m_x0) * m_slope);
}

int CArcheLocator::StaffBottom(int x) const
{
    return StaffTop(x) + H;
}

bool CArcheLocator::StaffLinesAt(int n, int x, int& top, int& bottom) const
{
    if (m_pStore == nullptr || n < 0 || n >= CLocPage::kMaxStaves)
        return false;
    const CLocStave* stave = m_pStore->PeekStave(n);
    if (stave == nullptr || stave->m_params.m_pStaff == nullptr)
        return false;
    top = ParamsTopLineAt(stave->m_params, x);
    bottom = top + stave->m_params.m_staffHeight;
    return true;
}

int CArcheLocator::PageWidth() const
{
    return m_pPage != nullptr ? m_pPage->GetWidth() : 0;
}

int CArcheLocator::PageHeight() const
{
    return m_pPage != nullptr ? m_pPage->GetHeight() : 0;
}

// A point inside the staff takes the branch for the gap above, so lower may then be smaller than
// point.y. For a point below, with S = 20, a bottom line at 180 and the next top line at 300, the
// limits are 182 and 298.
void CArcheLocator::GetGapLimits(const CPoint& point, int& upper, int& lower) const
{
    const int s = static_cast<int>(0.1 * S);
    const int top = StaffTop(point.x);
    const int bottom = top + H;
    int otherTop = 0;
    int otherBottom = 0;
    if (point.y > bottom) {
        upper = bottom + s;
        const bool last = m_current >= m_staffCount - 1;
        lower = !last && StaffLinesAt(m_current + 1, point.x, otherTop, otherBottom) ? otherTop - s : PageHeight();
    } else {
        lower = top - s;
        upper = m_current > 0 && StaffLinesAt(m_current - 1, point.x, otherTop, otherBottom) ? otherBottom + s : 0;
    }
}

// Columns as thick as a beam are passed over because other ink joined to the stroke would inflate
// the height. The larger growth of the two sides wins: an over-arc seeded at row 50 with thin runs
// ending at 54 and 57 gets bottom 57. Without a thin column the seed comes back unchanged.
CRect CArcheLocator::FitArcRect(CRect& out, const CRect& seed, bool over) const
{
    out = seed;
    const int y0 = seed.top;
    const int width = seed.right - seed.left;
    // The first column from each side where the stroke is thinner than a
    // beam gives its thickness.
    const auto thin = [&](int c, int& first, int& end) {
        // The query moves first to the start of the run it finds, so each column has to begin
        // again from the seed row.
        first = y0;
        return m_pPage->GetColumnRun(c, first, end) == kRleInkRun && end > first && end - first < B;
    };
    int first = 0;
    int end = 0;
    for (int i = 0; i < width; ++i) {
        if (thin(seed.left + i, first, end)) {
            if (over)
                out.bottom = end;
            else
                out.top = first;
            break;
        }
    }
    for (int i = 0; i < width; ++i) {
        if (thin(seed.right - 1 - i, first, end)) {
            if (over)
                out.bottom = std::max(out.bottom, end);
            else
                out.top = std::min(out.top, first);
            break;
        }
    }
    return out;
}

bool CArcheLocator::IsBeamRun(const CRect& rect) const
{
    const int w = rect.right - rect.left;
    if (w <= 0)
        return false;
    // With B = 10 a column needs more than 8 rows of ink; 25 such columns out of 50 make a beam,
    // 15 do not.
    const int thick = static_cast<int>(0.8 * B);
    double share = 0.0;
    for (int c = rect.left; c < rect.right; ++c) {
        int first = rect.top;
        int end = 0;
        if (m_pPage->GetColumnRun(c, first, end) == kRleInkRun && end - first > thick)
            share += 1.0 / w;
    }
    return share > 0.4;
}

int CArcheLocator::ChooseStaff(int s, int side, int x, int y) const
{
    const int n = m_pStore != nullptr ? m_pStore->GetStaveCount() : 0;
    // Without staff stores there is nothing to choose from.
    if (n <= 0)
        return s;
    int top = 0;
    int bottom = 0;
    int result = s;
    if (StaffLinesAt(s, x, top, bottom)) {
        int otherTop = 0;
        int otherBottom = 0;
        if (s > 0 && side > 0 && y < top && StaffLinesAt(s - 1, x, otherTop, otherBottom)) {
            // Comparing e with a quarter of the rest puts the border at about a fifth of the gap.
            // Between lines at 200 and 300, y = 275 gives 25 against 75 / 4 = 18 and moves up a
            // staff; y = 285 gives 15 against 21 and stays.
            const int e = top - y;
            const int g = y - otherBottom;
            result = e > g / 4 ? s - 1 : s;
        } else if (side < 0 && s < n - 1 && y > bottom && StaffLinesAt(s + 1, x, otherTop, otherBottom)) {
            const int f = y - bottom;
            const int g = otherTop - y;
            result = f > g / 4 ? s + 1 : s;
        }
    }
    // An s outside the store is pulled to the nearest valid staff; the early return for n <= 0
    // keeps the clamp's bounds in order.
    return std::clamp(result, 0, n - 1);
}

} // namespace ov
