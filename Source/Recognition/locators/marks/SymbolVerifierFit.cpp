// CSymbolVerifier::FitRect: a leftover object's rectangle fitted to its
// ink by run queries alone: empty columns dropped, grown sideways and down
// while the next column or row holds ink, grown up unless only a thin spike
// continues, cut at an empty row in its upper half (a mark above it is
// another object), trimmed and grown once more. Right and bottom are the
// last column and row.

#include "Recognition/page/RlePage.h"
#include "Recognition/ShortRect.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/locators/marks/SymbolVerifier.h"

#include <algorithm>

namespace ov {

namespace symbol_verifier_fit {

// One run query answered: its kind and its bounds. Outside the page the
// answer is empty (start = end) and counts as paper, so no loop of the fit
// steps off the page.
struct SRun {
    int kind = kRlePaperRun;
    int start = 0;
    int end = 0;
    bool Empty() const { return start == end; }
    // Paper from `first` to `last`.
    bool WhiteOver(int first, int last) const
    {
        return Empty() || (kind == kRlePaperRun && start <= first && end >= last);
    }
};

SRun ColumnRun(const CRlePage& page, int x, int y)
{
    SRun run;
    run.start = y;
    run.kind = page.GetColumnRun(x, run.start, run.end);
    return run;
}

SRun RowRun(const CRlePage& page, int x, int y)
{
    SRun run;
    run.start = x;
    run.kind = page.GetRowRun(run.start, run.end, y);
    return run;
}

class CFitter {
public:
    CFitter(const CRlePage& page, CRect& rect, int space)
        : m_page(page)
        , r(rect)
        , m_space(space)
        , m_limit(4.0 * space)
    {
    }

    // Column x paper over the rectangle's rows, by one query at its top.
    bool ColumnWhite(int x) const { return ColumnRun(m_page, x, r.top).WhiteOver(r.top, r.bottom); }
    bool RowWhite(int y) const { return RowRun(m_page, r.left, y).WhiteOver(r.left, r.right); }

    bool DropLeft()
    {
        while (ColumnWhite(r.left)) {
            if (++r.left >= r.right)
                return false;
        }
        return true;
    }
    bool DropRight()
    {
        while (ColumnWhite(r.right)) {
            if (--r.right <= r.left)
                return false;
        }
        return true;
    }
    bool GrowRight()
    {
        while (!ColumnWhite(r.right + 1)) {
            if (++r.right - r.left > m_limit)
                return false;
        }
        return true;
    }
    bool GrowLeft()
    {
        while (!ColumnWhite(r.left - 1)) {
            if (r.right - --r.left > m_limit)
                return false;
        }
        return true;
    }
    bool GrowDown()
    {
        while (!RowWhite(r.bottom + 1)) {
            if (++r.bottom - r.top > m_limit)
                return false;
        }
        return true;
    }
    // Up row by row unless the row above is paper, or holds at the left
    // only a run thinner than a fifth of a space with paper after it to the
    // right edge (a stem or a slur passing by).
    bool GrowUp()
    {
        for (;;) {
            const int y = r.top - 1;
            SRun run = RowRun(m_page, r.left, y);
            if (run.WhiteOver(r.left, r.right))
                return true;
            if (run.kind == kRlePaperRun)
                run = RowRun(m_page, run.end, y);
            const SRun after = RowRun(m_page, run.end, y);
            if (!run.Empty() && run.end - run.start < 0.2 * m_space && after.kind == kRlePaperRun
                && after.end >= r.right)
                return true;
            if (r.bottom - --r.top > m_limit)
                return false;
        }
    }
    // The top moved to the lowest empty row of the upper half.
    bool CutAtEmptyRow(std::int16_t* buffer, int entries)
    {
        CShortRect rows;
        rows.left = static_cast<std::int16_t>(std::max<LONG>(r.left, 0));
        rows.right = static_cast<std::int16_t>(std::min<LONG>(r.right + 1, m_page.GetWidth()));
        rows.top = static_cast<std::int16_t>(std::max<LONG>(r.top, 0));
        rows.bottom = static_cast<std::int16_t>(std::min<LONG>(r.bottom + 1, m_page.GetHeight()));
        const int count = rows.bottom - rows.top;
        if (rows.left >= rows.right || count <= 0)
            return true;
        if (buffer == nullptr || count > entries)
            return false;
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        m_page.RowProfile(rows, minimum, maximum, mean, buffer);
        if (minimum > 0)
            return true;
        const int half = (r.bottom - r.top) / 2;
        for (int i = half - 1; i >= 0; --i) {
            const int index = static_cast<int>(r.top) + i - rows.top;
            if (index >= 0 && index < count && buffer[index] == 0) {
                r.top += i;
                break;
            }
        }
        return true;
    }
    void Trim()
    {
        while (r.top < r.bottom - 1 && RowWhite(r.top))
            ++r.top;
        while (r.bottom > r.top + 1 && RowWhite(r.bottom))
            --r.bottom;
    }

private:
    const CRlePage& m_page;
    CRect& r;
    int m_space;
    double m_limit;
};

} // namespace symbol_verifier_fit

bool CSymbolVerifier::FitRect(CRect& rect, int staff) const
{
    using symbol_verifier_fit::CFitter;
    const int space = StaffSpace(staff);
    if (m_pPage == nullptr || space <= 0)
        return false;
    const int count = std::min(m_pStaves->count, kMaxStaves);
    TStaffCrossSection first;
    TStaffCrossSection last;
    TStaffCrossSection own;
    first.x = last.x = own.x = (rect.left + rect.right) / 2;
    GetStaffGeometryLinesAt(first, m_pStaves->staves[0]);
    GetStaffGeometryLinesAt(last, m_pStaves->staves[std::size_t(count - 1)]);
    GetStaffGeometryLinesAt(own, m_pStaves->staves[std::size_t(staff)]);
    if (rect.bottom < first.TopLine() - 4 * m_pStaves->staves[0].spacing
        || rect.top > last.BottomLine() + 4 * m_pStaves->staves[std::size_t(count - 1)].spacing)
        return false;

    CFitter fit(*m_pPage, rect, space);
    if (!fit.DropLeft() || !fit.GrowRight() || !fit.GrowLeft() || !fit.GrowDown() || !fit.GrowUp())
        return false;
    const int bottomLine = own.BottomLine();
    if (bottomLine > rect.top && bottomLine < rect.bottom)
        return false;
    if (!fit.CutAtEmptyRow(m_pColumns, m_nColumns))
        return false;
    fit.Trim();
    if (!fit.GrowRight() || !fit.DropRight() || !fit.GrowUp())
        return false;
    return rect.bottom - rect.top >= space;
}

} // namespace ov
