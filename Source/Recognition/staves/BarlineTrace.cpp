// Each merged gap stroke of a group traced down through the group's staves:
// measured on every staff near where the skew puts it, checked for drift
// between the staves and for continuity through the gaps, and kept on all
// staves at one index of their barline lists, or on none.

#include "Recognition/staves/BarlineAnalysis.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// Carries each merged gap stroke down through a group of joined staves and records it on all of
// them or on none. TraceSystems splits the table into groups, TraceSystemBarlines feeds the
// strokes one by one to TraceBarline, then cuts joins that most barlines do not cross. The merged
// strokes must already stand in the list of the group's first staff, with skew mode, slopes and
// offsets set. Slot 0 of a list is a header and Count() includes it, so the entry at index Count()
// is the pending one, and raising the count accepts it.
int TracedGroupEnd(const TStaveTable& table, int first, int count)
{
    int end = first + 1;
    while (end < count && (table.staves[std::size_t(end)].links & kStaveLinkUp) != 0)
        ++end;
    return end;
}

// The slope is columns per row of drift, so dividing a drop by it gives a sideways shift: slope
// 200 and a drop of 500 give (500 + 100) / 200 = 3 columns. Slope 0 means no shift and must not
// reach the division; the 32767 stored for a level staff also gives 0 for drops up to 16383.
int SlopeTerm(const TStaveRecord& staff, int y, int yref)
{
    if (staff.slope == 0)
        return 0;
    const int h = std::abs(staff.slope) >> 1;
    return (y - yref + h) / staff.slope;
}

// Weights the two end offsets by the distance to the opposite end. For a staff from 100 to 1100
// with offsets 4 and 14, column 600 gives (500 * 4 + 500 * 14) / 1000 = 9.
int OffsetAt(const TStaveRecord& staff, int x)
{
    const int length = staff.right - staff.left;
    if (length <= 0)
        return 0;
    return (std::max(0, staff.right - x) * staff.leftOffset + std::max(0, x - staff.left) * staff.rightOffset)
           / length;
}

constexpr std::int32_t kGroupBits = 0x10 | 0x8 | 0x4;
// In both link fields 0x8 is the join to the staff above and 0x4 the join to the staff below, so
// one join is held by two staves and must be cleared on both.
constexpr std::int32_t kBarlineBits = 0x2 | 0x8 | 0x4;

// The header values of a staff's list kept by the trace: free above and
// below over the accepted barlines, and for the barline being traced.
std::int16_t& FreeAbove(TBarlineList& list) { return list.entries[0].y0; }
std::int16_t& FreeBelow(TBarlineList& list) { return list.entries[0].x1; }
// The traced pair holds 0 or 1 for the pending barline and is added to the free pair only on
// acceptance.
std::int16_t& TracedAbove(TBarlineList& list) { return list.entries[0].y1; }
// The header's kind is a counter here, so loops over barlines must start at index 1.
std::int16_t& TracedBelow(TBarlineList& list) { return list.entries[0].kind; }

} // namespace

void CBarlineAnalysis::TraceSystems()
{
    TStaveTable* table = m_pStaveTable.get();
    if (table == nullptr || m_pBarlinesOnPage == nullptr || m_pSpaceBarLines == nullptr)
        return;
    const int count = std::clamp(table->count, 0, kMaxStaves);
    for (int first = 0; first < count - 1;) {
        // The reset below runs one staff past the group because the outer loop stops before a
        // single staff at the end of the table. With groups {0, 1} and {2}, staff 2 is cleared
        // only here.
        const int end = TracedGroupEnd(*table, first, count);
        for (int t = first; t <= end && t < count; ++t)
            m_pBarlinesOnPage->lists[std::size_t(t)].SetCount(1);
        bool gapStrokes = false;
        // Starts at the second staff, since 0x8 points upward and the first staff has no gap above
        // it within the group.
        for (int t = first + 1; t < end; ++t)
            gapStrokes = gapStrokes || (table->staves[std::size_t(t)].barlineLinks & 0x8) != 0;
        if (gapStrokes) {
            TraceSystemBarlines(first, end, false);
            // Too few traced barlines: the staff searches its own.
            for (int t = first; t < end; ++t) {
                // The header is counted, so below 4 means fewer than three barlines.
                if (m_pBarlinesOnPage->lists[std::size_t(t)].Count() < 4)
                    table->staves[std::size_t(t)].barlineLinks &= ~0x2;
            }
            AddUnjoinedEndBarlines(first, end);
        } else {
            for (int t = first; t < end; ++t) {
                table->staves[std::size_t(t)].groupLinks &= ~kGroupBits;
                table->staves[std::size_t(t)].barlineLinks &= ~kBarlineBits;
            }
            // Passing true leaves the 0x2 bit cleared just above as it is; the other call lets the
            // trace set it on each staff it visits.
            if (end == count)
                TraceSystemBarlines(first, end, true);
        }
        first = end;
    }
}

// Traces all strokes of one group, then lets each staff's free counts vote on its joins. The width
// classification runs last, even when the group has no strokes.
void CBarlineAnalysis::TraceSystemBarlines(int first, int end, bool keep)
{
    TStaveTable* table = m_pStaveTable.get();
    if (table == nullptr || m_pBarlinesOnPage == nullptr || m_pSpaceBarLines == nullptr)
        return;
    first = std::clamp(first, 0, std::min<int>(table->count, kMaxStaves));
    end = std::clamp(end, first, std::min<int>(table->count, kMaxStaves));
    if (end == first)
        return;
    const TBarlineList& merged = m_pSpaceBarLines->lists[std::size_t(first)];
    const int strokes = std::clamp(merged.Count(), 0, kBarlineListEntries);
    if (strokes > 1) {
        table->SetCurrent(first);
        // GetCurrentStaffLinesAt works on the current staff, so SetCurrent has to come first, here
        // and in the loops below.
        TStaveSample section;
        section.x = merged.entries[1].x0;
        GetCurrentStaffLinesAt(*table, section);
        const int referenceRow = section.TopLine();
        for (int t = first; t < end; ++t) {
            TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
            // The free counts add up over all strokes of the group, so they are zeroed once here
            // and not per stroke.
            FreeAbove(list) = FreeBelow(list) = 0;
        }
        for (int j = 1; j < strokes; ++j) {
            if (merged.entries[std::size_t(j)].kind != 0)
                TraceBarline(j, first, end, referenceRow, keep);
        }
    }
    // The joins the traced barlines contradict are undone.
    if ((table->staves[std::size_t(first)].groupLinks & 0x10) != 0) {
        for (int t = first; t < end; ++t) {
            TStaveRecord& staff = table->staves[std::size_t(t)];
            TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
            // Starts from the count with its header slot and loses one for each kind of link
            // present: a count of 6 with both set leaves m = 4, and a join is cut at three or more
            // free ends.
            int m = list.Count();
            if (staff.links != 0) {
                staff.links |= 0x2;
                --m;
            }
            if (staff.groupLinks != 0) {
                staff.groupLinks |= 0x2;
                --m;
            }
            if (m < 1) {
                // Nothing left to vote with on one staff dissolves the joins of the whole group.
                for (int g = first; g < end; ++g) {
                    table->staves[std::size_t(g)].groupLinks &= ~kGroupBits;
                    table->staves[std::size_t(g)].barlineLinks &= ~kBarlineBits;
                }
                break;
            }
            if (FreeAbove(list) > m / 2) {
                staff.barlineLinks &= ~0x8;
                staff.groupLinks &= ~0x8;
                // The neighbour's matching bit goes too, or the two staves would disagree about
                // the same gap.
                if (t > first) {
                    table->staves[std::size_t(t - 1)].barlineLinks &= ~0x4;
                    table->staves[std::size_t(t - 1)].groupLinks &= ~0x4;
                }
            }
            if (FreeBelow(list) > m / 2) {
                staff.barlineLinks &= ~0x4;
                staff.groupLinks &= ~0x4;
                if (t + 1 < end) {
                    table->staves[std::size_t(t + 1)].barlineLinks &= ~0x8;
                    table->staves[std::size_t(t + 1)].groupLinks &= ~0x8;
                }
            }
        }
    }
    ClassifyBarlineWidths(first, end);
}

// Works in four steps: measure the stroke on each staff into the pending slot, compare the
// columns, check continuity, then accept or drop it for the group. No count is raised before the
// last loop, so an early return leaves the accepted barlines as they were.
void CBarlineAnalysis::TraceBarline(int j, int first, int end, int referenceRow, bool keep)
{
    TStaveTable* table = m_pStaveTable.get();
    const TBarlineList& merged = m_pSpaceBarLines->lists[std::size_t(first)];
    const int strokes = std::clamp(merged.Count(), 0, kBarlineListEntries);
    if (table == nullptr || j < 1 || j >= strokes)
        return;
    const int u = m_context.m_unit;
    const int width = m_context.GetPageWidth();
    const bool high = m_context.m_dpi > 192;
    const int n = end - first;
    const TBarline& stroke = merged.entries[std::size_t(j)];
    const bool hasNext = j + 1 < strokes;
    const bool hasPrevious = j > 1;
    const TBarline& nextStroke = merged.entries[std::size_t(hasNext ? j + 1 : j)];
    const TBarline& previousStroke = merged.entries[std::size_t(hasPrevious ? j - 1 : j)];
    // Neighbours closer than 2 * u would fall into the side bands of the neighbourhood check,
    // which is therefore skipped for crowded strokes.
    const bool crowded = (hasNext && nextStroke.x0 - stroke.x1 < 2 * u) || (hasPrevious && stroke.x0 - previousStroke.x1 < 2 * u);
    const bool slopeMode = table->staves[std::size_t(first)].skewMode == 1;
    std::array<int, kMaxStaves> drift{};
    std::vector<std::int16_t> profile;

    // 1. The barline measured on every staff.
    int d = 0;
    // The drift d of the last staff that gave a column carries over to the next, so the search
    // window follows a line that leans steadily.
    for (int t = first; t < end; ++t) {
        table->SetCurrent(t);
        TStaveRecord& staff = table->staves[std::size_t(t)];
        m_pCurrentBarlines = &m_pBarlinesOnPage->lists[std::size_t(t)];
        TBarlineList& list = *m_pCurrentBarlines;
        const int e = list.Count();
        if (e < 1 || e >= kBarlineListEntries)
            continue;
        TBarline& entry = list.entries[std::size_t(e)];
        // Cleared before any test, so a staff skipped below is left with kind 0 and can be filled
        // in from another staff in step 4.
        entry = TBarline();
        if (!keep)
            staff.barlineLinks |= 0x2;
        const int s = staff.spacing;
        const int L = staff.left;
        TStaveSample section;
        section.x = stroke.x0;
        GetCurrentStaffLinesAt(*table, section);
        // Three lines span only two spacings; one more at each end gives the four spacings the
        // height tests below are scaled to.
        const int reach = section.lineCount <= 3 ? s : 0;
        const int top = section.TopLine() - reach;
        const int bot = section.BottomLine() + reach;
        // Undoes the shift applied when the strokes were merged: that step added the slope term or
        // subtracted the offset to reach the first staff's frame, so the signs are reversed here.
        // A stroke within one spacing of the staff's start is expected exactly at the start.
        const int expected = stroke.x0 - L < s  ? L
                             : slopeMode        ? stroke.x0 - SlopeTerm(staff, section.TopLine(), referenceRow)
                                                : stroke.x0 + OffsetAt(staff, stroke.x0);
        // The window takes in both the stroke's own place and the expected one. A stroke at 400 to
        // 406 with expected 410, d = 2 and s = 16 gives left = min(400, 404) = 400 and right = 406
        // + 20 = 426.
        int left = std::max(0, std::min<int>(stroke.x0, expected + d - s / 2));
        int right = std::min(width, stroke.x1 + std::max(0, expected + d + s / 2 - stroke.x0));
        if (hasNext && nextStroke.x0 < right) {
            // Moves the window off the neighbour by half the overlap and keeps its width: right =
            // 426 against a next stroke at 420 shifts by 3, to 397 to 423.
            const int shift = (right - nextStroke.x0 + 1) / 2;
            left -= shift;
            right -= shift;
        } else if (hasPrevious && previousStroke.x1 > left) {
            const int shift = (previousStroke.x1 - left + 1) / 2;
            left += shift;
            right += shift;
        }
        const CShortRect window = m_context.ClipToPage(left, top - u, right, bot + u);
        const SProfileStats stats = m_context.ColumnStatsInPage(window.left, window.top, window.right, window.bottom, &profile);
        const int mx = stats.maximum;
        // A tall column sets its own level: above 192 dpi, with s = 16 and u = 4, mx = 64 gives 64
        // - 4 - 4 = 56, while mx = 40 is not above the limit and gets the fixed 24.
        const int level = mx > (high ? 2 * s + s / 2 : 2 * s - s / 2) ? mx - mx / 16 - u : s + s / 2;
        int x = 0;
        int w = 0;
        int kind = MeasureTracedBarline(window, level, x, w, profile.data());
        if (kind == 0)
            continue;
        // A thick line must be at least three and a half spacings tall, and a column within u / 2
        // of the last accepted barline would enter the same line twice.
        if ((kind == kBarlineThick && mx < 4 * s - s / 2) || (e > 1 && std::abs(x - list.entries[std::size_t(e - 1)].x0) <= u / 2))
            continue;
        // A column more than u before the staff's start is moved onto the start and given a
        // nominal width.
        if (x + u < L) {
            kind = kBarlineThin;
            x = L;
            w = std::max(3, u);
        }
        // Stored with kind 0 first: if the neighbourhood check refuses, the column still counts in
        // the comparison of step 2, but the staff is treated as unmeasured after that. The rows
        // include the margin of u at both ends, while the rectangle checked below does not.
        entry = {static_cast<std::int16_t>(x), window.top, static_cast<std::int16_t>(x + w), window.bottom, 0};
        if (x - L >= s && staff.right - x - w >= s && (staff.groupLinks & (0x4 | 0x8)) == 0 && !crowded) {
            const CShortRect rect{static_cast<std::int16_t>(x), static_cast<std::int16_t>(top),
                                  static_cast<std::int16_t>(x + w), static_cast<std::int16_t>(bot)};
            const int answer = CheckBarlineNeighbourhood(staff, rect);
            if (answer == -1 || answer == 0)
                continue;
            // -2 accepts a barline with one moderately inked side; as a
            // bit pattern it would set every kind bit above the first and
            // turn a thin line thick, so only a positive answer joins the
            // kind.
            if (answer > 0)
                kind |= answer;
        }
        if (x - 2 * u < L && kind != 0)
            kind = kBarlineSystemStart;
        entry.kind = static_cast<std::int16_t>(kind);
        // The expected column does not contain d, so this is the whole drift from the skew model
        // and not a step to be added to the previous one.
        drift[std::size_t(t)] = d = x - expected;
    }

    // 2. Straight through the group: no staff strays from the others.
    int sum = 0;
    for (int t = first + 1; t < end; ++t)
        sum += drift[std::size_t(t)];
    for (int t = first + 1; t < end; ++t)
        drift[std::size_t(t)] -= sum / n;
    const auto entryOf = [&](int t) -> TBarline& {
        TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
        // The clamp keeps the index inside the array even for a full list, which has no pending
        // slot.
        return list.entries[std::size_t(std::clamp(list.Count(), 1, kBarlineListEntries - 1))];
    };
    const auto reject = [&]() {
        // The counts stay as they are, so the next stroke simply overwrites the pending entries.
        for (int t = first; t < end; ++t) {
            TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
            TracedAbove(list) = TracedBelow(list) = 0;
        }
    };
    {
        const TBarline& head = entryOf(first);
        int deviation = 0;
        int s = table->staves[std::size_t(first)].spacing;
        for (int t = first; t < end; ++t) {
            const TBarline& entry = entryOf(t);
            if (entry.x0 == 0)
                continue;
            const TStaveRecord& staff = table->staves[std::size_t(t)];
            // Brings the column back into the first staff's frame, the reverse of the step that
            // gave the expected column.
            const int correction = slopeMode ? SlopeTerm(staff, entry.y0, head.y0) : -OffsetAt(staff, entry.x0);
            deviation = std::max(deviation, std::abs(entry.x0 + correction - drift[std::size_t(t)] - head.x0));
            s = staff.spacing;
        }
        // With a spacing of 16 the limit is 12 columns; the spacing is that of the last staff that
        // had a column.
        if (deviation >= s / 2 + s / 4) {
            reject();
            return;
        }
    }

    // 3. Continuity through the gaps and at the group's ends.
    int budget = n / 4;
    int spare = n / 4;
    bool allPassed = true;
    for (int t = first; t < end; ++t) {
        table->SetCurrent(t);
        const TStaveRecord& staff = table->staves[std::size_t(t)];
        TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
        const int e = list.Count();
        if (e < 1 || e >= kBarlineListEntries)
            continue;
        const TBarline& entry = list.entries[std::size_t(e)];
        if (entry.kind == 0)
            continue;
        const int s = staff.spacing;
        const int k = staff.lineInk;
        const int L = staff.left;
        const int x0 = entry.x0;
        const int x1 = entry.x1;
        const int y0 = entry.y0;
        const int y1 = entry.y1;
        const int links = staff.barlineLinks;
        // The line's profile over rows [top, bottom): its maximum, the
        // window's height and the line's width class.
        const auto measure = [&](int top, int bottom, int& maximum, int& height) {
            // The height is taken after clipping, so a line near the page edge is measured against
            // the rows that exist there.
            const CShortRect window = m_context.ClipToPage(x0 - s / 2, top, x1 + s / 2, bottom);
            maximum = m_context.ColumnStatsInPage(window.left, window.top, window.right, window.bottom, &profile).maximum;
            height = window.bottom - window.top;
            return MeasureLineWidths(window, k + k / 4, maximum, profile.data());
        };
        const auto continues = [&](int top, int bottom) {
            int maximum = 0;
            int height = 0;
            const int widths = measure(top, bottom, maximum, height);
            // At most about one and a half u of blank rows may break the line. A width class of 0
            // is excused near the staff's right end or right beside the previous barline.
            return maximum > height - u / 2 - u
                   && (widths != 0 || staff.right - x0 < 4 * s
                       || (e > 2 && x0 - list.entries[std::size_t(e - 1)].x1 <= u));
        };
        const auto bandEmpty = [&](int top, int bottom) { return m_context.ColumnStatsInPage(x0, top, x1, bottom).maximum < u; };
        if ((staff.groupLinks & 0x10) != 0) {
            spare = n / 4 + n / 2;
            int maximum = 0;
            int height = 0;
            if (measure(y0, y1, maximum, height) == 0 && maximum > y1 - 2 * u - y0)
                spare = n / 4 + n / 2 - 1;
        }
        // Lines near the staff's start skip the gap tests and leave the traced pair at 0, so they
        // never vote for cutting a join.
        if (x0 - L > 2 * s) {
            TracedAbove(list) = continues(y0 - s, y1) ? 0 : 1;
            TracedBelow(list) = continues(y0, y1 + s) ? 0 : 1;
            bool passed = false;
            // Joined on both sides, the line must run through both gaps in one piece, missing
            // fewer than u rows.
            if ((links & 0x4) != 0 && (links & 0x8) != 0) {
                int maximum = 0;
                int height = 0;
                const int widths = measure(y0 - u - s, y1 + u + s, maximum, height);
                passed = maximum > height - u && widths != 0;
            }
            const bool emptyAbove = bandEmpty(y0 - u - s, y0 - u);
            const bool emptyBelow = bandEmpty(y1 + u, y1 + u + s);
            // Without a join above, the band there must be blank, and continuity is asked only
            // toward a joined side, or just along the staff when there is none.
            if (!passed && (links & 0x8) == 0 && emptyAbove) {
                if ((links & 0x4) != 0)
                    passed = continues(y0, y1 + s);
                else if (emptyBelow)
                    passed = continues(y0 - u, y1 + u);
            }
            if (!passed && (links & 0x4) == 0 && emptyBelow) {
                if ((links & 0x8) != 0)
                    passed = continues(y0 - s, y1);
                else if (emptyAbove)
                    passed = continues(y0 - u, y1 + u);
            }
            if (!passed) {
                const CShortRect rect{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                                      static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1)};
                // A joined end counts as good here, so only open ends are examined, and a staff
                // joined both ways costs nothing from the budget.
                const bool topOk = (links & 0x8) != 0 || CheckTracedBarlineTop(rect) != 0;
                bool endsOk = topOk;
                if ((links & 0x4) == 0 && topOk)
                    endsOk = CheckTracedBarlineBottom(rect) != 0;
                if (!endsOk)
                    --budget;
                allPassed = allPassed && endsOk;
            }
        }
        if (high) {
            const int lines = staff.FirstSample().lineCount;
            // The limit shrinks with the number of lines: s = 16 and k = 3 give 35 for five lines
            // and 21 for three. This can cost a staff a second point.
            if (m_context.ColumnStatsInPage(x0 - u, y0, x1 + u, y1).maximum <= (k + 2 * s) * lines / 5)
                --budget;
        }
    }

    // 4. Kept on every staff, or on none.
    if (budget < 0 || (!allPassed && spare < 0)) {
        reject();
        return;
    }
    for (int t = first; t < end; ++t) {
        TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
        const int e = list.Count();
        if (e < 1 || e >= kBarlineListEntries)
            continue;
        TBarline& entry = list.entries[std::size_t(e)];
        if (entry.kind == 0) {
            // The column from the nearest staff that has it, the rows from
            // this staff's lines.
            for (int distance = 1; distance < n; ++distance) {
                // At equal distance the staff above wins.
                const int near[2] = {t - distance, t + distance};
                const TBarline* found = nullptr;
                for (const int other : near) {
                    if (other < first || other >= end)
                        continue;
                    const TBarlineList& otherList = m_pBarlinesOnPage->lists[std::size_t(other)];
                    // The same count on the other list ensures that index e holds this very stroke
                    // there.
                    if (otherList.Count() == e && otherList.entries[std::size_t(e)].kind != 0) {
                        found = &otherList.entries[std::size_t(e)];
                        break;
                    }
                }
                if (found != nullptr) {
                    table->SetCurrent(t);
                    TStaveSample section;
                    section.x = found->x0;
                    GetCurrentStaffLinesAt(*table, section);
                    // The kind stays 0, so a filled entry is never the source for another staff.
                    entry.x0 = found->x0;
                    entry.x1 = found->x1;
                    entry.y0 = static_cast<std::int16_t>(section.TopLine());
                    entry.y1 = static_cast<std::int16_t>(section.BottomLine());
                    break;
                }
            }
        }
    }
    for (int t = first; t < end; ++t) {
        TBarlineList& list = m_pBarlinesOnPage->lists[std::size_t(t)];
        const int e = list.Count();
        if (e < 1 || e >= kBarlineListEntries)
            continue;
        FreeAbove(list) = static_cast<std::int16_t>(FreeAbove(list) + TracedAbove(list));
        FreeBelow(list) = static_cast<std::int16_t>(FreeBelow(list) + TracedBelow(list));
        TracedAbove(list) = TracedBelow(list) = 0;
        // The count rises even on staves that were filled in, which keeps the stroke at one index
        // across the group.
        list.SetCount(e + 1);
    }
}

} // namespace ov
