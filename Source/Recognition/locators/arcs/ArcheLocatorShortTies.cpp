// Short ties: pairs of close note heads on one staff step, the strips
// above and below each pair scanned for a stroke, its ends traced column by
// column, its shape checked and a square around it confirmed by the
// short-tie network before it becomes a tie.

#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/RecognitionGeometry.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"
#include "Recognition/networks/Tarvix.h"

#include <algorithm>

namespace ov {

namespace arche_short_ties {

// The short-tie network's classes of a tie under and over its notes.
constexpr int kTieBelowClass = 207;
constexpr int kTieAboveClass = 208;

// Centre measured between first and last pixel, both inclusive: x = 10 and width = 5 cover columns
// 10 to 14 and give 12. With an even width the left one of the two middle columns is taken.
int CentreX(const CBox& box)
{
    return (2 * box.x + box.width - 1) / 2;
}

int CentreY(const CBox& box)
{
    return (2 * box.y + box.height - 1) / 2;
}

std::int64_t AreaOf(const CBox& box)
{
    // Widened before multiplying, so the product is formed in 64 bits.
    return std::int64_t(box.width) * box.height;
}

} // namespace arche_short_ties

// Relies on the stems being stored from right to left: the stem with the higher index supplies the
// left head, and index 0 is the rightmost. Each head is paired with at most one partner, and both
// sides of the pair are scanned, since either may carry the tie.
void CArcheLocator::FindShortTies()
{
    const CLocStave* stave = m_pStore != nullptr && m_current >= 0 ? m_pStore->PeekStave(m_current) : nullptr;
    if (stave == nullptr || m_pPage == nullptr)
        return;
    const int count = stave->GetStemCount();
    for (int k = count - 1; k >= 0; --k) {
        const CLocStem& stem = stave->GetStem(k);
        for (int t = 0; t < stem.noteCount; ++t) {
            const TLocNote& note = stem.GetNote(t);
            const CBox left = RectToBox(note.headRect);
            bool paired = false;
            // Walks from the nearest stem to the right outwards and stops at the first head that
            // fits, so a head is not paired across another one on the same step.
            for (int j = k - 1; j >= 0 && !paired; --j) {
                const CLocStem& other = stave->GetStem(j);
                for (int u = 0; u < other.noteCount && !paired; ++u) {
                    const TLocNote& partner = other.GetNote(u);
                    const CBox right = RectToBox(partner.headRect);
                    // The distance runs from the last column of the left head to the first of the
                    // right one. With H = 40 and S = 10, a left head ending at column 100 accepts
                    // a partner starting at 150 but not at 151.
                    if (partner.position != note.position || std::abs(left.x + left.width - 1 - right.x) > H + S)
                        continue;
                    ScanTieRegion(left, right, +1);
                    ScanTieRegion(left, right, -1);
                    paired = true;
                }
            }
        }
    }
    if (count <= 0)
        return;
    // The line's first and last heads against a head just beyond the line,
    // for ties running off it.
    const CLocStem& leftmost = stave->GetStem(count - 1);
    for (int t = 0; t < leftmost.noteCount; ++t) {
        const CBox head = RectToBox(leftmost.GetNote(t).headRect);
        // The missing partner is a copy of the real head moved sideways by H, with the same rows
        // and size, so the ordinary pair scan can be used unchanged.
        CBox partner = head;
        partner.x -= H;
        ScanTieRegion(partner, head, +1);
        ScanTieRegion(partner, head, -1);
    }
    const CLocStem& rightmost = stave->GetStem(0);
    for (int t = 0; t < rightmost.noteCount; ++t) {
        const CBox head = RectToBox(rightmost.GetNote(t).headRect);
        CBox partner = head;
        partner.x += H;
        ScanTieRegion(head, partner, +1);
        ScanTieRegion(head, partner, -1);
    }
}

// The sign a selects the side, +1 above the heads and -1 below, and keeps that meaning in the
// functions called from here. The strip runs from head centre to head centre and reaches b rows
// beyond the heads: 15 rows for S = 10.
void CArcheLocator::ScanTieRegion(const CBox& left, const CBox& right, int a)
{
    using namespace arche_short_ties;
    const int b = (3 * S + 1) / 2;
    CBox strip;
    strip.x = CentreX(left);
    strip.width = CentreX(right) - strip.x + 1;
    if (a > 0) {
        strip.y = left.y - b;
        strip.height = CentreY(right) - 1 - strip.y + 1;
    } else {
        strip.y = CentreY(left) + 1;
        strip.height = right.y + right.height - 1 + b - strip.y + 1;
    }
    // Checked before clipping as well as after: heads that overlap or stand in the wrong order can
    // give an empty strip from the start.
    if (strip.width <= 0 || strip.height <= 0)
        return;
    m_pStore->ClipRectToPage(strip);
    if (strip.width <= 0 || strip.height <= 0)
        return;
    // Lives for one strip. Several rows of the same stroke often trace to the same two ends, and
    // this list keeps such a pair from being examined again.
    std::vector<std::pair<CPoint, CPoint>> tried;
    const int stripRight = strip.x + strip.width;
    for (int k = 0; k < strip.height; ++k) {
        // Rows are taken from the outside towards the heads, so the crest of a tie is met before
        // its ends.
        const int row = a > 0 ? strip.y + k : strip.y + strip.height - 1 - k;
        for (int x = strip.x; x < stripRight;) {
            int start = x;
            int end = 0;
            const int kind = m_pPage->GetRowRun(start, end, row);
            if (end <= x)
                break;
            // GetRowRun reports the full run even when it begins left of x, so this drops strokes
            // that reach past the strip on either side.
            if (kind == kRleInkRun && start >= strip.x && end <= stripRight)
                TryShortTie(left, right, a, CBox{start, row, end - start, 1}, tried);
            x = end;
        }
    }
}

// Filters go from cheap to costly: thickness and length of the run, traced ends, shape, repeated
// ends, overlap with known arcs, and last the network. The tie enters m_arcs only when all have
// agreed.
void CArcheLocator::TryShortTie(const CBox& left, const CBox& right, int a, const CBox& run,
                                std::vector<std::pair<CPoint, CPoint>>& tried)
{
    using namespace arche_short_ties;
    // For S = 10 the limit is 43 / 6 = 7: the ink at both ends of the run must be less than 7 rows
    // thick, and the run at least 5 columns long.
    const int blob = (4 * S + 3) / 6;
    const int lastColumn = run.x + run.width - 1;
    int leftFirst = run.y;
    int leftEnd = 0;
    int rightFirst = run.y;
    int rightEnd = 0;
    m_pPage->GetColumnRun(run.x, leftFirst, leftEnd);
    m_pPage->GetColumnRun(lastColumn, rightFirst, rightEnd);
    if (leftEnd - leftFirst >= blob || rightEnd - rightFirst >= blob || run.width < (S + 1) / 2)
        return;
    const CPoint L = TraceTieEnd(TColumnRun{leftFirst, leftEnd - 1, run.x}, -1, a);
    const CPoint R = TraceTieEnd(TColumnRun{rightFirst, rightEnd - 1, lastColumn}, +1, a);
    if (!CheckShortTie(left, right, a, run, L, R))
        return;
    const std::pair<CPoint, CPoint> ends(L, R);
    if (std::find(tried.begin(), tried.end(), ends) != tried.end())
        return;
    // Recorded before the later tests, so ends that fail there are not tried again from another
    // row of this strip.
    tried.push_back(ends);

    CArcheInfo tie(m_pPage, m_pStore);
    tie.kind = kArcTie;
    tie.side = a < 0 ? kArcUnder : kArcOver;
    FitArcRect(tie.rect, CRect(run.x, run.y, run.x + run.width, run.y), a > 0);
    tie.leftEnd = L;
    tie.rightEnd = R;
    tie.netMark = 1;
    tie.UpdateBox();
    tie.staff = ChooseStaff(m_current, -a, tie.rect.left, (tie.rect.top + tie.rect.bottom) / 2);

    CBox rect = RectToBox(tie.rect);
    CBox box = RectToBox(tie.box);
    m_pStore->ClipRectToPage(rect);
    m_pStore->ClipRectToPage(box);
    if (rect.width > 0 && rect.height > 0 && box.width > 0 && box.height > 0) {
        for (int i = 0; i < m_arcs.GetSize(); ++i) {
            const CBox known = RectToBox(m_arcs[i]->box);
            const std::int64_t smaller = std::min(AreaOf(box), AreaOf(known));
            // Refused when the overlap covers at least half of the smaller box, in whole numbers.
            // A 20 by 10 box sharing 100 pixels with a known 30 by 20 box compares 100000 with 500
            // * 200 and is dropped.
            if (std::int64_t(RectOverlapArea(box, known)) * 1000 >= 500 * smaller)
                return;
        }
    }

    const int top = std::min({static_cast<int>(L.y), static_cast<int>(R.y), run.y});
    const int bottom = std::max({static_cast<int>(L.y), static_cast<int>(R.y), run.y});
    const CBox cut{L.x, top, R.x - L.x + 1, bottom - top + 1};
    if (!m_pStore->IsRectInPage(cut))
        return;
    // The network sees a square of side H centred on the stroke, whatever the stroke's own size.
    // If the square leaves the page, or no networks are loaded, no tie is added.
    const CBox square{CentreX(cut) - H / 2, CentreY(cut) - H / 2, H, H};
    tarvix::Tarvix* networks = m_pStore->m_pNetworks;
    if (networks == nullptr || !m_pStore->IsRectInPage(square))
        return;
    const int code = networks->RecognizeShortTie({square.x, square.y, square.width, square.height}).code;
    // The class has to agree with the side scanned: a stroke found above the heads but recognized
    // as a tie below them is rejected.
    if (code == (a < 0 ? kTieBelowClass : kTieAboveClass))
        m_arcs.Add(new CArcheInfo(tie));
}

// Walks from the start column in direction s, -1 left or +1 right, carrying the set of ink runs
// connected to the previous column. It ends where the ink stops, at the page edge, at a thick
// patch that cannot be skipped, where the stroke parts from a staff line, or where it no longer
// bends towards the heads. The point returned is the lower edge of the stroke for a tie above and
// the upper edge for one below.
CPoint CArcheLocator::TraceTieEnd(const TColumnRun& start, int s, int a)
{
    const int lineCount = m_pGeometry != nullptr ? m_pGeometry->FirstSample().lineCount : 0;
    const int l = lineCount > 0 ? T / lineCount : T;
    // How many columns back the bend is compared, never less than 3: S = 10 gives 3, S = 20 gives
    // 45 / 10 = 4.
    const int k = 2 * S + 5 < 40 ? 3 : (2 * S + 5) / 10;
    const int blob = (4 * S + 3) / 6;
    const int c0 = start.column;
    // Skipped columns hold an empty mark (0, -1).
    m_history.clear();
    std::vector<TRunSpan> current{TRunSpan{start.first, start.last}};
    std::vector<TRunSpan> previous;
    int c = c0;
    int previousColumn = c0;
    bool onLine = false;
    int endColumn = c0;
    const std::vector<TRunSpan>* endSet = &current;
    TRunSpan endRuns{};
    bool fromHistory = false;
    // Keeps a pointer to the set, not a copy, so the loop must be left right after each call,
    // before current or previous changes.
    const auto stopAt = [&](int column, const std::vector<TRunSpan>& set) {
        endColumn = column;
        endSet = &set;
    };
    while (!current.empty()) {
        TRunSpan extent{current.front().first, current.back().last};
        if (extent.last - extent.first + 1 >= blob) {
            const int beyond = previous.empty() ? -1 : SkipThickColumns(previous, previousColumn, s, m_runs);
            if (beyond < 0) {
                stopAt(previousColumn, previous);
                break;
            }
            current = m_runs;
            // One entry for each skipped column keeps entry i of m_history equal to column c0 + s
            // * i, which the comparison below depends on.
            for (int x = c; x != beyond; x += s)
                m_history.push_back(TColumnRun{0, -1, x});
            c = beyond;
            extent = TRunSpan{current.front().first, current.back().last};
        }
        const bool on = FindStaffLineInRun(extent, c) != -1;
        if (on && onLine && !previous.empty()) {
            const TRunSpan before{previous.front().first, previous.back().last};
            // Two neighbouring columns on a staff line, with the edge facing the heads jumping
            // back by l or more, mean that only the line goes on. With l = 4, a tie above whose
            // lower edge goes from row 57 to 53 ends at the previous column.
            if ((a > 0 && before.last - extent.last >= l) || (a < 0 && extent.first - before.first >= l)) {
                stopAt(previousColumn, previous);
                break;
            }
        }
        const int h = s * (c - c0);
        TColumnRun p{0, -1, c0};
        int pIndex = -1;
        for (int i = std::min<int>(h - k, int(m_history.size()) - 1); i >= 0; --i) {
            if (m_history[std::size_t(i)].last >= m_history[std::size_t(i)].first) {
                p = m_history[std::size_t(i)];
                pIndex = i;
                break;
            }
        }
        m_history.push_back(TColumnRun{extent.first, extent.last, c});
        // A tie above must keep descending as it leaves its crest. If neither edge is lower than
        // it was at least k columns ago, the stroke has levelled off or turned, and its end is put
        // back at that older column. With k = 3, rows 40 to 42 followed three columns later by 40
        // to 41 end the walk. For a tie below the comparison is mirrored.
        if (pIndex >= 0
            && (a > 0 ? p.first >= extent.first && p.last >= extent.last
                      : extent.first >= p.first && extent.last >= p.last)) {
            endColumn = c0 + s * pIndex;
            endRuns = TRunSpan{p.first, p.last};
            fromHistory = true;
            break;
        }
        onLine = on;
        const int next = c + s;
        if (next < 0 || next >= PageWidth()) {
            stopAt(c, current);
            break;
        }
        ConnectedRuns(current, next, m_nextRuns, CBox{});
        if (on && !m_nextRuns.empty())
            m_nextRuns.assign(1, a > 0 ? m_nextRuns.back() : m_nextRuns.front());
        if (m_nextRuns.empty()) {
            stopAt(c, current);
            break;
        }
        previous = current;
        previousColumn = c;
        current = m_nextRuns;
        c = next;
    }
    if (fromHistory)
        return CPoint(endColumn, a > 0 ? endRuns.last : endRuns.first);
    // Happens when the very first column was already too thick and there was no previous set to
    // fall back on; the start run then serves as the end.
    if (endSet->empty())
        return CPoint(c0, a > 0 ? start.last : start.first);
    return CPoint(endColumn, a > 0 ? endSet->back().last : endSet->front().first);
}

bool CArcheLocator::CheckShortTie(const CBox& left, const CBox& right, int a, const CBox& run, const CPoint& L,
                                  const CPoint& R) const
{
    // The tie may be no wider than H and must stay between the outer edges of the two heads.
    if (R.x - L.x > H || L.x < left.x || R.x > right.x + right.width - 1)
        return false;
    const int d = (2 * S + 5) / 10;
    // Both ends have to lie clear of the crest run, otherwise it is a flat dash. With S = 10, d is
    // 2, so a run over columns 100 to 109 needs L.x at most 98 and R.x at least 111.
    if (run.x - L.x < d || R.x - (run.x + run.width) + 1 < d)
        return false;
    const int middleX = (L.x + R.x) / 2;
    const int middleY = (std::max({static_cast<int>(L.y), run.y, static_cast<int>(R.y)})
                         + std::min({static_cast<int>(L.y), run.y, static_cast<int>(R.y)}))
        / 2;
    // Heads of every staff are searched, not just the current one, because the middle of the
    // stroke may fall on a note of a neighbouring staff.
    for (int n = 0; n < CLocPage::kMaxStaves; ++n) {
        const CLocStave* stave = m_pStore->PeekStave(n);
        if (stave == nullptr)
            continue;
        for (int m = 0; m < stave->GetStemCount(); ++m) {
            const CLocStem& stem = stave->GetStem(m);
            for (int t = 0; t < stem.noteCount; ++t) {
                const CRect& head = stem.GetNote(t).headRect;
                if (middleX >= head.left && middleX < head.right && middleY >= head.top && middleY < head.bottom)
                    return false;
            }
        }
    }
    // Multiplying by a makes the depth of each end positive for a proper tie on either side. With
    // S = 20, a depth under 4 is refused and 5 or more at both ends is accepted outright; in
    // between, the staff lines decide.
    const int u = (L.y - run.y) * a;
    const int v = (R.y - run.y) * a;
    if (u < S / 5 || v < S / 5)
        return false;
    if (u >= S / 4 && v >= S / 4)
        return true;
    const auto onLine = [&](const CPoint& end) {
        int first = end.y;
        int last = 0;
        if (m_pPage->GetColumnRun(end.x, first, last) != kRleInkRun || last <= first)
            return false;
        return FindStaffLineInRun(TRunSpan{first, last - 1}, end.x) != -1;
    };
    // A shallow curve with both ends on staff lines is probably line ink and is refused; one end
    // off the lines is enough to keep it.
    return !(onLine(L) && onLine(R));
}

} // namespace ov
