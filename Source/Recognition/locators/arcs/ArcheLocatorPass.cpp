// The arc pass over a page: the band around every staff scanned row by row
// for long runs, each run offered as the top of an over-arc (downward
// sweep) and as the bottom of an under-arc (upward sweep) to the ending,
// tuplet and hairpin searches and the tracers; then the short ties, the
// clean-up of closed figures and the tuplet steps. Also the two measuring
// services of the tuplet search.

#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/ShortRect.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ov {

namespace {

// A staff whose band above is not shared with the staff above it.
bool HasSeparationMark(const TStaveRecord& staff)
{
    return staff.ossiaMark != 0;
}

double Distance(const CPoint& a, const CPoint& b)
{
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

} // namespace

// Only a reachable recognizer can switch tuplets off: with no store, or a store without a
// recognizer, the answer is true.
bool CArcheLocator::TupletsOn() const
{
    const CPageRecognizer* recognizer = m_pStore != nullptr ? m_pStore->GetRecognizer() : nullptr;
    return recognizer == nullptr || recognizer->GetOptions().recognizeTuplets;
}

// Works in two stages. Each staff first gets its own band, scanned for arcs and then for short
// ties, so the ties can be tested against arcs already found. The steps after the loop need the
// arcs of all staves. A staff that SetCurrentStaff refuses is passed over, yet its neighbours
// still ask StaffLinesAt for its lines when they set their own bands.
void CArcheLocator::RunPass(const TStaveTable* list)
{
    SetStaffList(list);
    if (m_pStore == nullptr || m_pPage == nullptr || list == nullptr)
        return;
    const bool tuplets = TupletsOn();
    if (tuplets)
        FindBeamTuplets();
    const int count = std::min(m_staffCount, CLocPage::kMaxStaves);
    for (int i = 0; i < count; ++i) {
        if (!SetCurrentStaff(i))
            continue;
        const TStaveRecord& staff = *m_pGeometry;
        const int x0 = staff.left;
        const int y0 = StaffTop(x0);
        CRect band(x0, 0, staff.right, 0);
        int top = 0;
        int bottom = 0;
        // StaffLinesAt fills top and bottom for the staff above, so it has to stay last in the
        // condition: the else branch reads bottom and is reached only when the call succeeded. The
        // shared edge is the midpoint between the two staves: with bottom = 100 and y0 = 160 the
        // band starts at row 130.
        if (i == 0 || HasSeparationMark(staff) || !StaffLinesAt(i - 1, x0, top, bottom))
            band.top = std::max(0, y0 - 2 * H);
        else
            band.top = (bottom + y0) / 2;
        // The mark tested is that of the next staff, because a mark describes the space above its
        // own staff. The index test comes first and keeps i + 1 inside the counted staves.
        const bool lastBand = i == count - 1 || HasSeparationMark(list->staves[std::size_t(i + 1)]);
        if (lastBand || !StaffLinesAt(i + 1, x0, top, bottom))
            band.bottom = std::min(PageHeight(), y0 + 3 * H);
        else
            band.bottom = (top + y0 + H) / 2;
        ScanBand(band);
        FindShortTies();
    }
    if (tuplets)
        FindTupletsFromNumbers();
    CleanUpArcs();
    if (tuplets) {
        // Runs after the clean-up, over every tuplet still incomplete. Each is completed with the
        // parameters of its own staff, not those of the staff the loop above ended on; one whose
        // staff has no stave is left as it is.
        for (int t = 0; t < m_tuplets.GetSize(); ++t) {
            CTuplet& tuplet = *m_tuplets[t];
            if (tuplet.IsComplete())
                continue;
            const CLocStave* stave = m_pStore->PeekStave(tuplet.staff);
            if (stave != nullptr)
                tuplet.Complete(*this, stave->m_params);
        }
    }
    DropArcsOnTupletHooks();
}

// Rows are visited twice, top to bottom for over-arcs and then bottom to top for under-arcs. The
// order matters: arcs added by the first sweep are in m_arcs when the second one starts, and
// DispatchRun turns down runs that touch them.
void CArcheLocator::ScanBand(const CRect& band)
{
    const int height = band.bottom - band.top;
    if (height <= 0 || band.right <= band.left || m_pPage == nullptr)
        return;
    CShortRect rect;
    rect.left = static_cast<std::int16_t>(std::clamp<int>(band.left, 0, PageWidth()));
    rect.right = static_cast<std::int16_t>(std::clamp<int>(band.right, 0, PageWidth()));
    rect.top = static_cast<std::int16_t>(band.top);
    rect.bottom = static_cast<std::int16_t>(band.bottom);
    // A copy of the rows' ink: the tracers reuse the staff's work buffers.
    m_rowInk.assign(std::size_t(height), 0);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    m_pPage->RowProfile(rect, minimum, maximum, mean, m_rowInk.data());

    const auto sweep = [&](int k, bool downward) {
        // A cheap rejection: a row with no more than Wh ink pixels inside the band cannot hold a
        // run with more than Wh of them there.
        if (m_rowInk[std::size_t(k)] <= Wh)
            return;
        const int y = band.top + k;
        for (int x = band.left; x < band.right;) {
            // GetRowRun moves start back to the true beginning of the run, so a run crossing the
            // band's left edge is handed on whole, and one crossing the right edge keeps its full
            // length too.
            int start = x;
            int end = 0;
            const int kind = m_pPage->GetRowRun(start, end, y);
            // Without progress to the right the loop would never finish, so the row is given up.
            if (end <= x)
                break;
            if (kind == kRleInkRun && end - start > Wh) {
                if (downward)
                    m_halfHeadWidth = Wh / 2;
                // The run travels as a rectangle of no height: top and bottom both hold the row,
                // and right is one past the last ink column.
                DispatchRun(CRect(start, y, end, y), downward);
            }
            x = end;
        }
    };
    for (int k = 0; k < height; ++k)
        sweep(k, true);
    // Row 0 is never the bottom of an under-arc.
    for (int k = height - 1; k >= 1; --k)
        sweep(k, false);
}

// The result tells whether the run was offered to the searches, not whether anything was found:
// false means it lies on a staff line or on a known arc, true is returned even when the tracer
// refuses it.
bool CArcheLocator::DispatchRun(const CRect& run, bool downward)
{
    const int y = run.top;
    const int c = (run.left + run.right) / 2;
    TStaffCrossSection section;
    section.x = c;
    section.lineCount = 5;
    GetStaffGeometryLinesAt(section, *m_pGeometry);
    // Tolerance around each line, in rows. With T = 20 it is (4 + 2) / 2 = 3, so a run up to three
    // rows from a line's centre is taken as part of that line and dropped.
    const int t = (T / 5 + 2) / 2;
    for (int n = 0; n < std::min<int>(5, kMaxStaffLines); ++n) {
        if (std::abs(section.lineY[std::size_t(n)] - y) <= t)
            return false;
    }
    // Both bounds are inclusive, so a run that merely touches the rectangle of a known arc is
    // refused. This stops the lower rows of one stroke from being traced again as new arcs.
    // Hairpins in the list block runs in the same way.
    for (int i = 0; i < m_arcs.GetSize(); ++i) {
        const CRect& a = m_arcs[i]->rect;
        if (a.top <= y && y <= a.bottom && run.left <= a.right && run.right >= a.left)
            return false;
    }
    // Nearly every row comes by in both sweeps, so these two searches are tied to the downward one
    // to avoid doing them twice. Their outcome is not looked at: the run still goes on to the
    // hairpins and the tracers. Tuplet lines are sought only outside the staff.
    if (downward) {
        FindEnding(run);
        if (TupletsOn() && (y < StaffTop(c) || y > StaffTop(c) + H))
            FindTupletAtLine(run);
    }
    // The first hairpin search that succeeds claims the run, and no tracer sees it.
    if (TryCrescendo(run) || TryDecrescendo(run))
        return true;
    SelectTracer(run, downward);
    return true;
}

// Picks one of four tracers by two questions: is the row inside the staff at the run's middle
// column, and which sweep is running. Rows equal to StaffTop(c) or StaffTop(c) + H count as
// inside. The clef test guards only the inside tracers and the beam test only the outside ones.
bool CArcheLocator::SelectTracer(const CRect& run, bool downward)
{
    if (IsNearTuplet(run))
        return false;
    const int c = (run.left + run.right) / 2;
    const int y = run.top;
    if (StaffTop(c) <= y && y <= StaffTop(c) + H) {
        CRect clef = run;
        if (m_pStore->FindClefAt(clef))
            return false;
        return downward ? TraceOverArcInStaff(run) : TraceUnderArcInStaff(run);
    }
    if (IsBeamRun(run))
        return false;
    return downward ? TraceOverArc(run) : TraceUnderArc(run);
}

// Returns true when at least one arc was removed. The index moves on only when the entry at i
// stays, since a removal brings the next entry to the same place.
bool CArcheLocator::CleanUpArcs()
{
    bool removed = false;
    for (int i = 0; i < m_arcs.GetSize();) {
        const CArcheInfo& q = *m_arcs[i];
        if (q.IsHairpin()) {
            ++i;
            continue;
        }
        int top = 0;
        int bottom = 0;
        if (q.staff == 0 && q.side == kArcUnder && StaffLinesAt(0, q.rect.left, top, bottom) && q.rect.bottom < top) {
            // An under-arc above the first staff closes a figure with the
            // over-arcs inside it.
            for (int j = i + 1; j < m_arcs.GetSize();) {
                const CArcheInfo& p = *m_arcs[j];
                if (!p.IsHairpin() && p.side == kArcOver && p.rect.bottom < q.rect.bottom && p.rect.left > q.leftEnd.x
                    && p.rect.right < q.rightEnd.x)
                    RemoveArc(j);
                else
                    ++j;
            }
            RemoveArc(i);
            removed = true;
            continue;
        }
        // Two arcs of opposite side whose left ends, or right ends, nearly meet outline one closed
        // shape, so neither is kept. Ends at (100, 50) and (106, 57) are about 9.2 apart and
        // match; at (106, 58) the distance is exactly 10 and they do not.
        bool pair = false;
        for (int j = i + 1; j < m_arcs.GetSize(); ++j) {
            const CArcheInfo& p = *m_arcs[j];
            if (p.IsHairpin() || p.side == q.side)
                continue;
            if (Distance(q.leftEnd, p.leftEnd) < 10 || Distance(q.rightEnd, p.rightEnd) < 10) {
                // The higher index goes first; removing i before j would shift j to another arc. q
                // and p must not be read after this.
                RemoveArc(j);
                RemoveArc(i);
                pair = true;
                break;
            }
        }
        if (pair) {
            removed = true;
            continue;
        }
        ++i;
    }
    return removed;
}

// Supplies the usual thickness limit: with T = 20 it is 40 / 5 + 2 = 10 rows.
void CArcheLocator::ExtendLineEnds(CRect& rect, bool bridge, CPoint* leftEnd, CPoint* rightEnd) const
{
    WalkLineEnds(rect, bridge, (2 * T) / 5 + 2, leftEnd, rightEnd);
}

// Follows a thin line outwards from both ends of rect, starting on row rect.bottom. At each step
// it takes the column's ink run, looks along every row of it, and jumps to the row whose ink
// reaches furthest. This lets it follow a sloping line. Only rect.left and rect.right are
// rewritten; the rows reached are reported through the optional end points.
void CArcheLocator::WalkLineEnds(CRect& rect, bool bridge, int m, CPoint* leftEnd, CPoint* rightEnd) const
{
    const CRlePage& page = *m_pPage;
    const auto columnInk = [&](int x, int y, int& first, int& end) {
        first = y;
        return page.GetColumnRun(x, first, end) == kRleInkRun && end > first;
    };

    int x = rect.left;
    int row = rect.bottom;
    int a = 0;
    int b = 0;
    if (columnInk(x, row, a, b)) {
        for (;;) {
            columnInk(x, row, a, b);
            // A column run of m rows or more means that the line has met something thicker, such
            // as a stem or hook, and the walk stops there.
            if (b - a >= m)
                break;
            int best = x;
            int bestRow = row;
            for (int i = a; i < b; ++i) {
                int start = x;
                int end = 0;
                const int kind = page.GetRowRun(start, end, i);
                if (kind == kRleInkRun && start < best) {
                    best = start;
                    bestRow = i;
                } else if (bridge) {
                    // The gap just left of the run, or around the pixel.
                    int gapStart = kind == kRleInkRun ? start - 1 : start;
                    int gapEnd = 0;
                    if (kind == kRleInkRun) {
                        if (gapStart < 0)
                            continue;
                        if (page.GetRowRun(gapStart, gapEnd, i) == kRleInkRun)
                            continue;
                    } else {
                        gapEnd = end;
                    }
                    // Gaps of one or two pixels are crossed, landing on the pixel beyond. Ink
                    // starting at 50 with a gap over 48 and 49 gives gapStart = 48 and gapEnd =
                    // 50, so best becomes 47.
                    if (gapEnd - gapStart < 3 && gapStart - 1 < best) {
                        best = gapStart - 1;
                        bestRow = i;
                    }
                }
            }
            // A thin line on a page turned and set straight again steps a
            // row at a time, its pieces touching only at their corners. A
            // stroke standing at the corner (a hook meeting the line there)
            // ends the line as before.
            if (best >= x && x > 0) {
                for (const int i : {a - 1, b}) {
                    int start = x - 1;
                    int end = 0;
                    int first = 0;
                    int last = 0;
                    if (i >= 0 && i < page.GetHeight() && columnInk(x - 1, i, first, last) && last - first < m
                        && page.GetRowRun(start, end, i) == kRleInkRun && start < best) {
                        best = start;
                        bestRow = i;
                    }
                }
            }
            row = bestRow;
            int first = 0;
            int last = 0;
            // Each step moves left, so the walk ends.
            if (best >= x || best < 0 || !columnInk(best, row, first, last)) {
                x = std::max(0, std::min(x, best));
                break;
            }
            x = best;
        }
    }
    if (leftEnd != nullptr)
        *leftEnd = CPoint(x, row);

    int xr = rect.right;
    int rowR = rect.bottom;
    // On this side xr is one past the last column, so the column examined is xr - 1. A start pixel
    // without ink leaves the end where it was.
    if (xr > 0 && columnInk(xr - 1, rowR, a, b)) {
        for (;;) {
            columnInk(xr - 1, rowR, a, b);
            if (b - a >= m)
                break;
            int best = xr;
            int bestRow = rowR;
            for (int i = a; i < b; ++i) {
                int start = xr - 1;
                int end = 0;
                const int kind = page.GetRowRun(start, end, i);
                if (kind == kRleInkRun && end > best) {
                    best = end;
                    bestRow = i;
                } else if (bridge) {
                    // The gap just right of the run, or around the pixel.
                    int gapStart = kind == kRleInkRun ? end : start;
                    int gapEnd = kind == kRleInkRun ? 0 : end;
                    if (kind == kRleInkRun) {
                        if (gapStart >= PageWidth())
                            continue;
                        if (page.GetRowRun(gapStart, gapEnd, i) == kRleInkRun)
                            continue;
                    }
                    // The right side crosses gaps of up to four pixels. Ink ending before 80 with
                    // a gap over 80 to 83 has gapEnd = 84, so best = 85 and column 84 is read
                    // next.
                    if (gapEnd - gapStart < 5 && gapEnd + 1 > best) {
                        best = gapEnd + 1;
                        bestRow = i;
                    }
                }
            }
            if (best <= xr && xr < PageWidth()) {
                for (const int i : {a - 1, b}) {
                    int start = xr;
                    int end = 0;
                    int first = 0;
                    int last = 0;
                    if (i >= 0 && i < page.GetHeight() && columnInk(xr, i, first, last) && last - first < m
                        && page.GetRowRun(start, end, i) == kRleInkRun && end > best) {
                        best = end;
                        bestRow = i;
                    }
                }
            }
            rowR = bestRow;
            int first = 0;
            int last = 0;
            if (best <= xr || best > PageWidth() || !columnInk(best - 1, rowR, first, last)) {
                xr = std::min(PageWidth(), std::max(xr, best));
                break;
            }
            xr = best;
        }
    }
    // The right end is exclusive in both directions, one past the last column and one below the
    // row, whereas the left end names the pixel itself.
    if (rightEnd != nullptr)
        *rightEnd = CPoint(xr, rowR + 1);
    rect.left = x;
    rect.right = xr;
}

// Uses rect.left and rect.right as input and writes only top and bottom: the strip beside the
// beam's stems in which a number may stand. Stems with an edge inside that range set its position;
// if there are none, all stems of the beam do. A beam without stems leaves rect unchanged.
void CArcheLocator::GetBeamNumberBand(CRect& rect, int k) const
{
    const CLocBeamPage& beam = m_pStore->m_beams.GetBeam(k);
    const int count = beam.GetStemCount();
    if (count <= 0)
        return;
    bool overlapped = false;
    int up = 0;
    int down = 0;
    int upAll = 0;
    int downAll = 0;
    for (int i = 0; i < count; ++i) {
        int staff = 0;
        int stem = 0;
        int mark = 0;
        beam.GetStem(i, staff, stem, mark);
        const CRect& r = m_pStore->GetStem(staff, stem).stemRect;
        upAll = i == 0 ? r.top : std::min<int>(upAll, r.top);
        downAll = i == 0 ? r.bottom : std::max<int>(downAll, r.bottom);
        const bool inside = (r.left >= rect.left && r.left < rect.right) || (r.right > rect.left && r.right <= rect.right);
        if (!inside)
            continue;
        up = overlapped ? std::min<int>(up, r.top) : r.top;
        down = overlapped ? std::max<int>(down, r.bottom) : r.bottom;
        overlapped = true;
    }
    int staff = 0;
    int stem = 0;
    int mark = 0;
    // The last stem decides the side for the whole beam. With mark 1, stem tops at 120 and 112 and
    // a spacing of 10, the band runs from 92 to 112; otherwise it hangs below the lowest stem
    // bottom.
    beam.GetStem(count - 1, staff, stem, mark);
    const CLocStave* stave = m_pStore->PeekStave(staff);
    const int s2 = 2 * (stave != nullptr ? stave->m_params.Spacing() : S);
    if (mark == 1) {
        rect.bottom = overlapped ? up : upAll;
        rect.top = rect.bottom - s2;
    } else {
        rect.top = overlapped ? down : downAll;
        rect.bottom = rect.top + s2;
    }
}

} // namespace ov
