/*
 * Finds a small zigzag sign near a note group and tells whether a vertical stroke crosses it. The
 * two entry methods set m_box to a single start point and call SearchColumn, which steps outwards
 * from object to object. For each one, TraceSide fills m_trace with one ink run per column and
 * grows m_box, RemoveVerticalStroke levels a central stroke, and ScoreZigzag rates what is left.
 * These steps hand data on through m_box and m_trace, so their order matters. The result is left
 * in m_kind, m_above and m_box, while m_examined holds the boxes already scored so that none is
 * scored twice.
 */
#include "Recognition/locators/marks/MordentFinder.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

// Both pointers are kept but not deleted here, so the page and the parameters must outlive the
// finder. The page is dereferenced without a check and must not be null; the parameters may be.
CMordentFinder::CMordentFinder(const CRlePage* page, const CLocStaveParams* params)
    : m_pPage(page)
    , m_pParams(params)
{
}

int CMordentFinder::Space() const
{
    // Without parameters the spacing is 0, which gives SearchColumn a reach of 0. Its first step
    // then leaves the permitted rows, so the search ends with nothing found.
    return m_pParams != nullptr ? m_pParams->Spacing() : 0;
}

int CMordentFinder::LineThickness() const
{
    return m_pParams != nullptr ? m_pParams->OneLineThickness() : 0;
}

// Tries the three places in turn and stops at the first success. A caller should read m_box and
// m_above only after a true result, because a failed search leaves its last start point or
// candidate in m_box.
bool CMordentFinder::FindAroundGroup(const CRect& group, const CRect& stem, int stemSide)
{
    m_kind = kNothing;
    const int c = (group.left + group.right) / 2;
    // SearchColumn takes its start from the box's left and top, so an empty rectangle at one point
    // is enough to pass it.
    m_box = CRect(c, group.top, c, group.top);
    if (SearchColumn(-1)) {
        m_above = 1;
        m_examined.clear();
        return true;
    }
    m_box = CRect(c, group.bottom, c, group.bottom);
    if (SearchColumn(+1))
        m_above = 0;
    if (m_kind == kNothing) {
        // The stem's free end: the ink through its middle row, taken as
        // far as it goes in any of its columns.
        CRect work = stem;
        // Only the half of the stem towards its free end is remeasured: the edge is first pulled
        // back to the middle row, then pushed out again by the ink found there. With no ink it
        // stays at the middle row.
        const int middle = (stem.top + stem.bottom) / 2;
        if (stemSide < 0)
            work.top = middle;
        else
            work.bottom = middle;
        for (int x = stem.left; x < stem.right; ++x) {
            int first = middle;
            int end = 0;
            if (m_pPage->GetColumnRun(x, first, end) != kRleInkRun || end <= first)
                continue;
            if (stemSide < 0)
                work.top = std::min<int>(work.top, first);
            else
                work.bottom = std::max<int>(work.bottom, end);
        }
        // The measured ink ends exactly where the given stem rectangle does, and in that case no
        // search is made beyond the stem.
        if (work == stem) {
            m_examined.clear();
            return false;
        }
        const int x = (work.left + work.right) / 2;
        if (stemSide < 0) {
            m_box = CRect(x, work.top, x, work.top);
            if (SearchColumn(-1)) {
                m_above = 1;
                return true;
            }
        } else {
            m_box = CRect(x, work.bottom, x, work.bottom);
            if (SearchColumn(+1))
                m_above = 0;
        }
    }
    m_examined.clear();
    return m_kind < kNothing;
}

// With side 0 the search below runs only if the one above failed. Keeping the examined list lets a
// later call on the same finder pass over objects that were scored and refused in this one.
bool CMordentFinder::FindAroundStemless(const CRect& group, int side, bool keepList)
{
    m_kind = kNothing;
    const int c = (group.left + group.right) / 2;
    bool found = false;
    if (side < 1) {
        m_box = CRect(c, group.top, c, group.top);
        found = SearchColumn(-1);
        if (found)
            m_above = 1;
    }
    if (!found && side >= 0) {
        m_box = CRect(c, group.bottom, c, group.bottom);
        found = SearchColumn(+1);
        if (found)
            m_above = 0;
    }
    if (!keepList)
        m_examined.clear();
    return found;
}

bool CMordentFinder::SearchColumn(int direction)
{
    const int s = Space();
    // The start point is copied out because each candidate overwrites m_box, while the column and
    // the limits must stay the same for the whole walk. With a spacing of 20 the reach is 54 rows
    // to either side.
    const int x = m_box.left;
    const int y0 = m_box.top;
    const int reach = static_cast<int>(2.7 * s);
    const int lo = y0 - reach;
    const int hi = y0 + reach;
    const int height = m_pPage->GetHeight();
    const bool up = direction < 0;
    int y = y0;
    for (;;) {
        // After a refused candidate y still stands on that object's nearest row. The step goes
        // further into it, and the ink branch below then skips the rest of the run.
        y += direction;
        if (y < 0 || y >= height || y < lo || y > hi)
            return false;
        int first = y;
        int end = 0;
        // GetColumnRun takes a row in its second argument and replaces it with the first row of
        // the run holding it; the end is exclusive. That is why the next row is first - 1 going up
        // and end going down.
        int answer = m_pPage->GetColumnRun(x, first, end);
        if (end <= first)
            return false;
        if (answer == kRleInkRun) {
            // Past the group itself or the previous candidate.
            if (up ? first <= lo : end > hi)
                return false;
            y = up ? first - 1 : end;
            if (y < 0 || y >= height)
                return false;
            first = y;
            answer = m_pPage->GetColumnRun(x, first, end);
            if (end <= first)
                return false;
        }
        // Past the paper to the next object's first row.
        if (up ? first <= lo || first == 0 : end >= hi || end >= height)
            return false;
        y = up ? first - 1 : end;
        first = y;
        if (m_pPage->GetColumnRun(x, first, end) != kRleInkRun || end <= first)
            return false;
        // The trace starts with the run in the middle column, and the box's left and right both
        // name that column. Until the width is adjusted below, right is an inclusive column.
        m_trace.assign(1, TTraceRun{static_cast<std::int16_t>(first), static_cast<std::int16_t>(end)});
        m_box = CRect(x, first, x, end);
        // Both sides start from the same middle run. The right side is skipped once the left has
        // grown too large, and an object narrower than one staff space is refused as well.
        const bool left = TraceSide(-1, first, end);
        const bool right = left && TraceSide(+1, first, end);
        if (!left || !right || m_box.right - m_box.left < s) {
            m_trace.clear();
            continue;
        }
        // Makes the right edge exclusive, so the box width equals the number of runs in the trace.
        // The boxes in m_examined have this form too, which the comparison below relies on.
        m_box.right += 1;
        if (std::find(m_examined.begin(), m_examined.end(), m_box) != m_examined.end()) {
            m_trace.clear();
            continue;
        }
        m_examined.push_back(m_box);
        // The stroke has to go before scoring, because its tall columns would otherwise add a peak
        // and a valley of their own to the edges.
        const bool stroke = RemoveVerticalStroke();
        const double score = ScoreZigzag();
        m_trace.clear();
        if (score >= kAccept) {
            m_kind = stroke ? kMordent : kInvertedMordent;
            return true;
        }
    }
}

bool CMordentFinder::TraceSide(int direction, int first, int end)
{
    const int s = Space();
    // The greatest height at which a run may still be taken for a bare staff line: with a
    // thickness of 2 and a spacing of 20 it is 3 rows.
    const int thin = LineThickness() + static_cast<int>(0.05 * s);
    int x = direction < 0 ? m_box.left : m_box.right;
    int p0 = first;
    int p1 = end;
    for (;;) {
        const int next = x + direction;
        if (next < 0 || next >= m_pPage->GetWidth())
            return true;
        // The next column is entered at the middle row of the previous run, so the trace follows a
        // sloping stroke as long as neighbouring runs overlap.
        int top = (p0 + p1) / 2;
        int bottom = 0;
        int answer = m_pPage->GetColumnRun(next, top, bottom);
        if (bottom <= top)
            return true;
        if (answer != kRleInkRun) {
            // Paper at the middle: the ink just above or below it, within
            // the previous run.
            int probe = -1;
            // The row above the gap is preferred to the one below. If the previous run was 10 to
            // 20 and the next column has paper from 12 to 18, row 11 is probed; with paper from 9
            // to 18, row 8 lies outside the run and row 18 is taken.
            if (top - 1 >= p0 && top - 1 < p1)
                probe = top - 1;
            else if (bottom >= p0 && bottom < p1)
                probe = bottom;
            if (probe < 0)
                return true;
            top = probe;
            answer = m_pPage->GetColumnRun(next, top, bottom);
            if (answer != kRleInkRun || bottom <= top)
                return true;
        }
        // A thin run that holds the computed row of a staff line is taken as the line itself, so
        // the object has ended. Without this the trace would run on along the staff until it grew
        // too large.
        if (bottom - top <= thin && m_pParams != nullptr && m_pParams->m_pStaff != nullptr) {
            TStaffCrossSection section;
            section.x = next;
            GetStaffGeometryLinesAt(section, *m_pParams->m_pStaff);
            const int lines = std::clamp<int>(section.lineCount, 0, kMaxStaffLines);
            for (int i = 0; i < lines; ++i) {
                const int lineY = GetStaffLineY(section, i);
                if (lineY >= top && lineY < bottom)
                    return true;
            }
        }
        const TTraceRun run{static_cast<std::int16_t>(top), static_cast<std::int16_t>(bottom)};
        // Inserting at the front on the left keeps the trace in column order, so that run i
        // belongs to column m_box.left + i.
        if (direction < 0) {
            m_trace.insert(m_trace.begin(), run);
            m_box.left = next;
        } else {
            m_trace.push_back(run);
            m_box.right = next;
        }
        m_box.top = std::min<int>(m_box.top, top);
        m_box.bottom = std::max<int>(m_box.bottom, bottom);
        // With a spacing of 20 the object is refused once right - left exceeds 50 or its height
        // exceeds 42. The run is already stored by then, so the caller must clear the trace.
        if (m_box.right - m_box.left > static_cast<int>(2.5 * s) || m_box.bottom - m_box.top > static_cast<int>(2.1 * s))
            return false;
        x = next;
        p0 = top;
        p1 = bottom;
    }
}

bool CMordentFinder::RemoveVerticalStroke()
{
    const int n = static_cast<int>(m_trace.size());
    const int T = m_box.top;
    const int B = m_box.bottom;
    // The tolerance at the far end of the stroke is a twentieth of the object's height: 2 rows for
    // a height of 40.
    const int k = static_cast<int>(0.05 * (B - T));
    const auto touches = [&](int i) { return m_trace[std::size_t(i)].top == T || m_trace[std::size_t(i)].bottom == B; };
    int stroke = -1;
    // Only the middle part of the trace is searched; for 40 columns that is 14 to 23. The first
    // column that touches one edge of the box and comes within k rows of the other is taken as the
    // stroke.
    for (int i = static_cast<int>(0.35 * n); i < static_cast<int>(0.6 * n) && stroke < 0; ++i) {
        const TTraceRun& run = m_trace[std::size_t(i)];
        if ((run.top == T && run.bottom >= B - k) || (run.bottom == B && run.top <= T + k))
            stroke = i;
    }
    if (stroke < 0)
        return false;
    int left = stroke;
    // Goes left from the stroke while the top edge falls or stays level, or while a column still
    // touches the box's top or bottom. The loop after it comes back over a level stretch, so that
    // no more of the zigzag is replaced than needed.
    while (left > 0 && (touches(left - 1) || m_trace[std::size_t(left - 1)].top >= m_trace[std::size_t(left)].top))
        --left;
    while (left < stroke && m_trace[std::size_t(left + 1)].top == m_trace[std::size_t(left)].top && !touches(left + 1))
        ++left;
    int right = stroke;
    // The mirror of the left side, but judged on the bottom edge: it goes on while that edge rises
    // or stays level to the right.
    while (right + 1 < n
           && (touches(right + 1) || m_trace[std::size_t(right + 1)].bottom <= m_trace[std::size_t(right)].bottom))
        ++right;
    while (right > stroke && m_trace[std::size_t(right - 1)].bottom == m_trace[std::size_t(right)].bottom
           && !touches(right - 1))
        --right;
    const TTraceRun& a = m_trace[std::size_t(left)];
    const TTraceRun& b = m_trace[std::size_t(right)];
    // The columns strictly between the two borders get the mean of the border runs: 10 to 16 and
    // 14 to 20 give 12 to 18. The borders themselves and m_box stay unchanged.
    const TTraceRun mean{static_cast<std::int16_t>((a.top + b.top) / 2), static_cast<std::int16_t>((a.bottom + b.bottom) / 2)};
    for (int i = left + 1; i < right; ++i)
        m_trace[std::size_t(i)] = mean;
    return true;
}

void CMordentFinder::FindExtrema(bool top, TExtremumList& peaks, TExtremumList& valleys) const
{
    peaks.clear();
    valleys.clear();
    const int n = static_cast<int>(m_trace.size());
    const auto value = [&](int i) { return top ? m_trace[std::size_t(i)].top : m_trace[std::size_t(i)].bottom; };
    // Goes plateau by plateau, so equal neighbours form one extremum. Tops of 5, 4, 4, 6 give a
    // peak over columns [1, 3) and valleys at columns 0 and 3. A plateau at an end needs only its
    // one neighbour, and a wholly flat edge counts as both a peak and a valley.
    for (int a = 0; a < n;) {
        int b = a + 1;
        while (b < n && value(b) == value(a))
            ++b;
        const int v = value(a);
        // Peaks point up the page (smaller y than their neighbours).
        const bool peak = (a == 0 || value(a - 1) > v) && (b == n || value(b) > v);
        const bool valley = (a == 0 || value(a - 1) < v) && (b == n || value(b) < v);
        const TExtremum e{static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), v};
        if (peak)
            peaks.push_back(e);
        if (valley)
            valleys.push_back(e);
        a = b;
    }
}

void CMordentFinder::FindTopExtrema()
{
    FindExtrema(true, m_topPeaks, m_topValleys);
}

void CMordentFinder::FindBottomExtrema()
{
    FindExtrema(false, m_bottomPeaks, m_bottomValleys);
}

namespace {

// The last extremum of the list ending at or before `column`, -1 for none.
int MordentNeighbourBefore(const TExtremumList& list, int column)
{
    int found = -1;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        // The list runs from left to right, so the last match is the nearest neighbour.
        if (list[std::size_t(i)].end <= column)
            found = i;
    }
    return found;
}

// The first extremum starting at or after `column`, -1 for none.
int MordentNeighbourAfter(const TExtremumList& list, int column)
{
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (list[std::size_t(i)].first >= column)
            return i;
    }
    return -1;
}

} // namespace

bool CMordentFinder::DropExtrema(TExtremumList& a, TExtremumList& b, bool close)
{
    const int s = Space();
    // With a spacing of 40 the gap is 2 columns and the depth 2 rows. The gap is at least 1, so
    // touching neighbours always count as close, whereas a depth of 0 drops nothing.
    const int gap = std::max(1, static_cast<int>(0.05 * s));
    const int depth = static_cast<int>(0.05 * s);
    bool any = false;
    bool again = true;
    while (again) {
        again = false;
        for (int i = 0; i < static_cast<int>(a.size()); ++i) {
            const TExtremum e = a[std::size_t(i)];
            if (e.end - e.first > 1)
                continue;
            const int p = MordentNeighbourBefore(b, e.first);
            const int n = MordentNeighbourAfter(b, e.end);
            bool drop = false;
            if (close) {
                drop = (p >= 0 && e.first - b[std::size_t(p)].end < gap) || (n >= 0 && b[std::size_t(n)].first - e.end < gap);
            } else {
                drop = (p >= 0 && std::abs(b[std::size_t(p)].y - e.y) < depth)
                    || (n >= 0 && std::abs(b[std::size_t(n)].y - e.y) < depth);
            }
            if (drop) {
                // A removal shifts the indices and may widen or delete entries of either list, so
                // the scan starts afresh. It ends because each removal takes one entry out of the
                // two lists.
                RemoveExtremum(a, i, b);
                any = true;
                again = true;
                break;
            }
        }
    }
    return any;
}

bool CMordentFinder::DropCloseExtrema(TExtremumList& a, TExtremumList& b)
{
    return DropExtrema(a, b, true);
}

bool CMordentFinder::DropShallowExtrema(TExtremumList& a, TExtremumList& b)
{
    return DropExtrema(a, b, false);
}

void CMordentFinder::RemoveExtremum(TExtremumList& a, int i, TExtremumList& b)
{
    if (i < 0 || i >= static_cast<int>(a.size()))
        return;
    const TExtremum e = a[std::size_t(i)];
    const int lastColumn = static_cast<int>(m_trace.size()) - 1;
    // At the ends a neighbour that meets it is removed instead.
    if (i == 0 && e.first == 1 && !b.empty() && b.front().end == e.first) {
        RemoveExtremum(b, 0, a);
        return;
    }
    if (i == static_cast<int>(a.size()) - 1 && e.end == lastColumn && !b.empty() && b.back().first == e.end) {
        RemoveExtremum(b, static_cast<int>(b.size()) - 1, a);
        return;
    }
    const int p = MordentNeighbourBefore(b, e.first);
    const int n = MordentNeighbourAfter(b, e.end);
    int stay = p >= 0 ? p : n;
    int gone = -1;
    if (p >= 0 && n >= 0) {
        // Taking out a peak would leave two valleys side by side, or the reverse, so the neighbour
        // that differs more in height absorbs the other. With e at row 10 and neighbours at 15 and
        // 12, the one at 15 stays and keeps its row.
        const bool keepPrevious = std::abs(b[std::size_t(p)].y - e.y) > std::abs(b[std::size_t(n)].y - e.y);
        stay = keepPrevious ? p : n;
        gone = keepPrevious ? n : p;
    }
    if (stay >= 0) {
        TExtremum& kept = b[std::size_t(stay)];
        kept.first = std::min(kept.first, e.first);
        kept.end = std::max(kept.end, e.end);
        if (gone >= 0) {
            // The surviving entry must be widened before the erase, which may move it and make the
            // reference invalid.
            kept.first = std::min(kept.first, b[std::size_t(gone)].first);
            kept.end = std::max(kept.end, b[std::size_t(gone)].end);
            b.erase(b.begin() + gone);
        }
    }
    a.erase(a.begin() + i);
}

// Adds up points for the left-to-right order expected of a regular zigzag, starting with a valley
// on each edge. The full sum is 1.0, and a pair with a missing member adds nothing.
double CMordentFinder::ScoreOrder() const
{
    const TExtremumList& TP = m_topPeaks;
    const TExtremumList& TV = m_topValleys;
    const TExtremumList& BP = m_bottomPeaks;
    const TExtremumList& BV = m_bottomValleys;
    const auto has = [](const TExtremumList& list, std::size_t i) { return list.size() > i; };
    const auto before = [](const TExtremum& a, const TExtremum& b) { return a.Centre() < b.Centre(); };
    // A before B, or else overlapping it in the way the rule allows.
    const auto beforeOrOverlapping = [&](const TExtremum& a, const TExtremum& b) {
        if (before(a, b))
            return 0.1;
        const bool firstInside = a.first >= b.first && a.first < b.end;
        const bool endInside = a.end > b.first && a.end <= b.end;
        return firstInside || endInside ? 0.05 : 0.0;
    };
    double o = 0.0;
    if (has(TV, 0) && has(TP, 0) && before(TV[0], TP[0]))
        o += 0.05;
    if (has(BV, 0) && has(BP, 0) && before(BV[0], BP[0]))
        o += 0.1;
    if (has(BP, 0) && has(TP, 0) && before(BP[0], TP[0]))
        o += 0.1;
    if (has(TP, 0) && has(BV, 1))
        o += beforeOrOverlapping(TP[0], BV[1]);
    if (has(BV, 1) && has(TV, 1) && before(BV[1], TV[1]))
        o += 0.1;
    if (has(TV, 1) && has(BP, 1) && before(TV[1], BP[1]))
        o += 0.1;
    if (has(BP, 1) && has(TP, 1) && before(BP[1], TP[1]))
        o += 0.1;
    if (has(TP, 1) && has(BV, 2))
        o += beforeOrOverlapping(TP[1], BV[2]);
    if (has(BV, 2) && has(TV, 2) && before(BV[2], TV[2]))
        o += 0.1;
    if (BV.size() >= 3 && BP.size() >= 3 && before(BV.back(), BP.back()))
        o += 0.1;
    if (TV.size() >= 3 && TP.size() >= 3 && before(TV.back(), TP.back()))
        o += 0.05;
    return o;
}

double CMordentFinder::ScoreZigzag()
{
    FindTopExtrema();
    FindBottomExtrema();
    for (auto [a, b] : {std::pair<TExtremumList*, TExtremumList*>{&m_topPeaks, &m_topValleys},
                        std::pair<TExtremumList*, TExtremumList*>{&m_bottomPeaks, &m_bottomValleys}}) {
        // Works on the lists in place, close extrema before shallow ones, and from both sides,
        // since either kind may hold the spurious entry.
        DropCloseExtrema(*a, *b);
        DropCloseExtrema(*b, *a);
        DropShallowExtrema(*a, *b);
        DropShallowExtrema(*b, *a);
    }
    const auto countScore = [](const TExtremumList& list) {
        const std::size_t n = list.size();
        return n == 3 ? 1.0 : (n == 2 || n == 4 ? 0.5 : 0.0);
    };
    double e = 0.0;
    for (const TExtremumList* list : {&m_topPeaks, &m_topValleys, &m_bottomPeaks, &m_bottomValleys}) {
        const double score = countScore(*list);
        // One edge list with fewer than 2 or more than 4 entries refuses the whole object.
        if (score < 0.5)
            return 0.0;
        e += score / 4.0;
    }
    const double o = ScoreOrder();
    // With three entries in each list e is 1 and kAccept needs an order score of at least 0.78.
    // One list of 2 or 4 lowers e to 0.875 and asks for 0.905; with two such lists the threshold
    // is out of reach.
    return o < 0.5 ? 0.0 : 0.5 * o + 0.5 * e;
}

} // namespace ov
