/*
 * Turns rows around a staff into position codes and lays out the places where a stem's note heads
 * may lie. Codes rise by one per half space, and n staff lines take every second code from 133 - n
 * to 131 + n. FindLineRows walks outward from the staff over ledger lines and returns the rows
 * with their codes; LayOutHeadTries runs it on both sides of a stem, picks one result and steps
 * down its rows to fill the stem's list of tries. The row profiles live in work buffers of the
 * staff parameters, so each call overwrites those of the last.
 */
#include "Recognition/locators/stems/HeadPositions.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocExc.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RleGeometry.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/ShortRect.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/stems/LocStem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ov {

int GetStaffPositionCode(const CLocStaveParams& params, int x, int y)
{
    if (params.m_pStaff == nullptr)
        return 0;
    TStaveSample section;
    section.x = x;
    StaffLinesAt(*params.m_pStaff, section);
    const int n = section.lineCount;
    if (n < 1 || n > kMaxStaffLines)
        return 0;
    const int y0 = section.TopLine();
    const int yL = section.BottomLine();
    // The line spacing; a staff of one line carries it in its last value.
    const int spacing = n >= 2 ? (yL - y0 + 2) / (n - 1) : section.extra;
    const double f = spacing / 2.0;
    // With five lines, a top line at 100 and f = 10, row 85 gives 135 + 2 = 137, the space above
    // the staff, and row 80 gives 138, the first ledger line.
    if (y < y0 - f)
        return n + 130 + static_cast<int>((y0 + f - y) / f);
    // The middle of the space below the bottom line is that space: the walk
    // below would call it the line.
    if (y >= yL + f)
        return 132 - n - static_cast<int>((y - yL - f / 2) / f);
    // The walk climbs from the space below the bottom line, comparing the distances to
    // neighbouring lines and space middles, and stops as soon as the next one is farther away.
    // Falling out of the loop leaves the space above the top line.
    int code = 132 - n;
    double h = std::abs(y - yL);
    for (int i = n - 1; i >= 0; --i) {
        const int line = section.lineY[std::size_t(i)];
        const double m = std::abs(y - line);
        if (h < m)
            return code;
        // The middle of the space above the line.
        h = std::abs(y - line + f);
        code += 2;
        if (m < h)
            return code - 1;
    }
    return code;
}

int GetStaffPositionCode(const CLocStaveParams& params, const CRect& rect)
{
    return GetStaffPositionCode(params, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

namespace {

// The line spacing at the cross-section; a staff of one line carries it in
// its last value.
int LineSpacing(const TStaveSample& section)
{
    const int n = section.lineCount;
    // The 2 added rounds to the nearest row for five lines: a span of 82 gives 84 / 4 = 21.
    return n >= 2 ? (section.BottomLine() - section.TopLine() + 2) / (n - 1) : section.extra;
}

// Clamps, since a plain cast would wrap a large coordinate to a negative one.
std::int16_t Short16(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// Collects rows in the order found; Finish hands them over top to bottom.
struct SLineRowList {
    std::array<int, kMaxLineRows> rows{};
    std::array<int, kMaxLineRows> codes{};
    int count = 0;

    bool Add(int row, int code)
    {
        if (count >= kMaxLineRows)
            return false;
        rows[std::size_t(count)] = row;
        codes[std::size_t(count)] = code;
        ++count;
        return true;
    }
};

} // namespace

// The window includes its right and bottom edges. Rows come out top to bottom, their codes falling
// by 2 from one to the next, which LayOutSide relies on. The return value is the number of ledger
// lines seen, which may include some between the staff and a window lying clear of it.
int FindLineRows(const CRlePage& rle, const CRect& window, const TStaveSample& section, int beamTop, int beamBottom,
                 const CLocStaveParams& params, TLineRows& out)
{
    out = TLineRows();
    const int u = window.right - window.left + 1;
    const int n = section.lineCount;
    if (u < 4 || window.bottom - window.top + 1 < 4 || n < 1 || n > kMaxStaffLines)
        return 0;
    const int F = LineSpacing(section);
    if (F <= 0)
        return 0;
    const int first = section.TopLine();
    const int last = section.BottomLine();
    int scanTop = window.top;
    int scanBottom = window.bottom;
    // A window clear of the staff has its scan stretched back to a quarter space from the nearest
    // line, so that the walk can follow the ledger lines out to it. Rows outside the window are
    // still not recorded.
    if (last + F / 4 < window.top)
        scanTop = last + F / 4;
    if (window.bottom < first - F / 4)
        scanBottom = first - F / 4;
    scanTop = std::max(scanTop, 0);
    scanBottom = std::min(scanBottom, rle.GetHeight() - 1);
    const int rows = scanBottom - scanTop + 1;
    if (rows < 1)
        return 0;

    // Both arrays are in use at once, so they must be two different buffers.
    std::int16_t* profile = params.GetWorkBuffer(kStaveWorkBufferProfile);
    std::int16_t* dense = params.GetWorkBuffer(kStaveWorkBufferSecondProfile);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    std::fill(profile, profile + rows, std::int16_t(0));
    rle.RowProfile(CShortRect{Short16(window.left), Short16(scanTop), Short16(window.right + 1), Short16(scanBottom + 1)},
                   minimum, maximum, mean, profile);

    // Each row of a run of rows more than half black gets the run's length;
    // a run still open at the last row gets 0.
    std::fill(dense, dense + rows, std::int16_t(0));
    for (int r = 0; r < rows;) {
        if (2 * profile[r] <= u) {
            ++r;
            continue;
        }
        int end = r;
        while (end < rows && 2 * profile[end] > u)
            ++end;
        // The 0 of an open run is below the thin limit, so a line cut off by the end of the scan
        // can still get the bonus.
        const std::int16_t length = end < rows ? Short16(end - r) : std::int16_t(0);
        std::fill(dense + r, dense + end, length);
        r = end;
    }

    // Peaks: rows higher than the rows around them, a plateau's on its
    // middle row, kept when dark enough (thin lines get a bonus).
    std::vector<int> peaks(std::size_t(rows), 0);
    const int thin = (2 * params.LineThickness() + 6) / 5;
    // For a window 30 columns wide 25 black columns are needed, or 20 with the bonus of 5. Rows at
    // most half black carry length 0 and get the bonus too, but it cannot lift them to the limit.
    const int needed = (5 * u + 3) / 6;
    for (int r = 0; r < rows; ++r) {
        const int before = r > 0 ? profile[r - 1] : 0;
        if (profile[r] <= before)
            continue;
        int end = r;
        while (end + 1 < rows && profile[end + 1] == profile[r])
            ++end;
        const int after = end + 1 < rows ? profile[end + 1] : 0;
        if (after < profile[r]) {
            const int middle = (r + end) / 2;
            const int bonus = dense[middle] < thin ? (u + 3) / 6 : 0;
            if (profile[middle] + bonus >= needed)
                peaks[std::size_t(middle)] = profile[middle];
        }
        r = end;
    }
    // The row of the highest peak of rows from .. to (clipped to the scan),
    // the first on ties; -1 for none, -2 for an empty range.
    const auto highestPeak = [&](int from, int to) {
        // The two negative results differ for the walks: after -1 they go on from the expected
        // row, after -2 they stop.
        from = std::max(from, scanTop);
        to = std::min(to, scanBottom);
        if (from > to)
            return -2;
        int best = -1;
        for (int y = from; y <= to; ++y) {
            if (peaks[std::size_t(y - scanTop)] > 0
                && (best < 0 || peaks[std::size_t(y - scanTop)] > peaks[std::size_t(best - scanTop)]))
                best = y;
        }
        return best;
    };
    // Beam rows are left out, as a beam is as dark as a ledger line. Bounds given with top below
    // bottom exclude nothing.
    const auto countLedger = [&](int y) {
        if (y >= beamTop && y <= beamBottom)
            return;
        if (out.ledgerCount == 0) {
            out.ledgerTop = out.ledgerBottom = y;
        } else {
            out.ledgerTop = std::min(out.ledgerTop, y);
            out.ledgerBottom = std::max(out.ledgerBottom, y);
        }
        ++out.ledgerCount;
    };
    const auto inWindow = [&](int y) { return y >= window.top && y <= window.bottom; };

    SLineRowList above;
    SLineRowList staff;
    SLineRowList below;
    bool full = false;
    int recorded = 0;
    // The limit holds for the three lists together, so joining them at the end cannot exceed
    // kMaxLineRows.
    const auto record = [&](SLineRowList& list, int row, int code) {
        if (full || !list.Add(row, code))
            return;
        if (++recorded >= kMaxLineRows)
            full = true;
    };

    int code = n + 133;
    for (int c = first; !full;) {
        const int expected = c - F;
        if (expected < scanTop)
            break;
        // With F = 20 the next line is sought 14 to 27 rows above the last one.
        const int peak = highestPeak(c - (4 * F / 3 + 1), c - ((3 * F + 2) / 4 - 1));
        if (peak == -2)
            break;
        // A missing ledger line is bridged by its expected row, which is recorded but not counted.
        // Starting the next step from a found peak keeps spacing errors from adding up.
        const int row = peak >= 0 ? peak : expected;
        if (peak >= 0)
            countLedger(row);
        if (inWindow(row))
            record(above, row, code);
        // The code moves on even when the row was outside the window, so later rows keep their
        // right codes.
        code += 2;
        c = row;
    }
    code = n + 131;
    // Staff lines come straight from the cross-section, with no peak asked for, and do not count
    // as ledger lines.
    const int lowest = std::min(window.bottom - 1, last + 2);
    for (int i = 0; i < n && !full; ++i, code -= 2) {
        const int y = section.lineY[std::size_t(i)];
        if (inWindow(y) && y <= lowest)
            record(staff, y, code);
    }
    code = 131 - n;
    for (int c = last; !full;) {
        const int expected = c + F;
        if (expected > scanBottom)
            break;
        // The same distances as in the walk above, turned downward: 14 to 27 rows for F = 20.
        const int peak = highestPeak(c + (3 * F + 2) / 4 - 1, c + 4 * F / 3 + 1);
        if (peak == -2)
            break;
        const int row = peak >= 0 ? peak : expected;
        if (peak >= 0)
            countLedger(row);
        if (inWindow(row))
            record(below, row, code);
        code -= 2;
        c = row;
    }

    // These rows were collected from the staff outward, so they are read backwards to put the
    // highest first.
    for (int i = above.count - 1; i >= 0; --i) {
        out.rows[std::size_t(out.count)] = above.rows[std::size_t(i)];
        out.codes[std::size_t(out.count++)] = above.codes[std::size_t(i)];
    }
    for (const SLineRowList* list : {&staff, &below}) {
        for (int i = 0; i < list->count; ++i) {
            out.rows[std::size_t(out.count)] = list->rows[std::size_t(i)];
            out.codes[std::size_t(out.count++)] = list->codes[std::size_t(i)];
        }
    }
    out.highestCode = out.count > 0 ? out.codes[0] : 0;
    return out.ledgerCount;
}

int CountLedgerLines(const CRlePage& rle, const CRect& box, const TStaveSample& section, int maximum,
                     const CLocStaveParams& params)
{
    TLineRows rows;
    // The box excludes its right and bottom edges, hence the 1 taken off each. Beam rows 1 to 0
    // form an empty range, so no peak is passed over.
    const int count = FindLineRows(rle, CRect(box.left, box.top, box.right - 1, box.bottom - 1), section, 1, 0,
                                   params, rows);
    return std::min(count, maximum);
}

int CountLedgerLinesToStaff(const CRlePage& rle, const CLocStaveParams& params, int position, const CRect& head,
                            int maximum)
{
    constexpr int kBottomLine = 128;
    constexpr int kAboveStaff = 137;
    // Codes 128 to 136 lie on a five-line staff and need no ledger lines.
    if ((position >= kBottomLine && position < kAboveStaff) || params.m_pStaff == nullptr)
        return 0;
    TStaveSample section;
    section.x = (head.left + head.right) / 2;
    StaffLinesAt(*params.m_pStaff, section);
    CRect window = head;
    window.left -= window.Width() / 10;
    window.right += window.Width() / 10;
    const int space = params.Spacing();
    if (position >= kAboveStaff) {
        // The window runs from just inside the head's outer edge to half a space off the staff.
        // With the top line at 200, a space of 20 and a head from row 170, it covers 176 to 190
        // and takes in the ledger line at 180.
        window.bottom = section.TopLine() - static_cast<int>(0.5 * space);
        window.top += static_cast<int>(0.3 * space);
    } else {
        window.top = section.BottomLine() + static_cast<int>(0.5 * space);
        window.bottom -= static_cast<int>(0.3 * space);
    }
    return CountLedgerLines(rle, window, section, maximum, params);
}

namespace {

// The beam rows of the stem's summaries that have lines; inverted (top
// below bottom) when none has.
void WidenBeamRows(const CLocStem& stem, int& top, int& bottom)
{
    const auto cover = [&](int a, int b) {
        top = std::min({top, a, b});
        bottom = std::max({bottom, a, b});
    };
    if (stem.topBeams.leftCount != 0)
        cover(stem.topBeams.firstY, stem.topBeams.leftLastY);
    if (stem.topBeams.rightCount != 0)
        cover(stem.topBeams.firstY, stem.topBeams.rightLastY);
    if (stem.bottomBeams.leftCount != 0)
        cover(stem.bottomBeams.leftLastY, stem.bottomBeams.firstY);
    if (stem.bottomBeams.rightCount != 0)
        cover(stem.bottomBeams.rightLastY, stem.bottomBeams.firstY);
}

void AddTry(CLocStem& stem, const CRect& rect, int side, int code)
{
    // The throw ends the layout of both sides at once; LayOutHeadTries catches it and keeps what
    // is already in the list.
    if (stem.headTryCount >= kStemNoteTries)
        throw CLocExc_NoEmptyNoteTry();
    TLocNoteTry& entry = stem.headTries[std::size_t(stem.headTryCount++)];
    entry.rect = rect;
    entry.side = side;
    entry.position = code;
}

// The tries of one side along the recorded rows.
void LayOutSide(CLocStem& stem, const TLineRows& lines, int side, int columnLeft, int columnRight, int searchTop,
                int searchBottom, int F, int hh, int pageHeight)
{
    // M is the middle row of the next try, K the distance between lines there, L the height of a
    // try and k its code. Skipping a line lowers k by 2.
    int k = lines.highestCode;
    int i = 0;
    while (i < lines.count && lines.rows[std::size_t(i)] < searchTop) {
        ++i;
        k -= 2;
    }
    if (i >= lines.count)
        return;
    const auto rect = [&](int top, int bottom) { return CRect(columnLeft, top, columnRight, bottom); };
    int M = lines.rows[std::size_t(i)];
    int K = i > 0 ? M - lines.rows[std::size_t(i - 1)] : F;
    int L = i > 0 ? K - 2 : hh;
    // There is room for a head in the space above the first line. With M = 100, searchTop = 80, K
    // = 20 and L = 18 the try covers rows 81 to 99 and gets the code above the line's.
    if (M - searchTop > 3 * F / 4) {
        const int top = M - K / 2 - L / 2;
        AddTry(stem, rect(top, top + L), side, k + 1);
    }
    // The line is too close to the search limit for a head centred on it, so the tries begin in
    // the space below it.
    if (M - searchTop < F / 4) {
        k -= 1;
        if (i + 1 < lines.count) {
            K = lines.rows[std::size_t(i + 1)] - M;
            L = (7 * K + 4) / 8;
        }
        M += K / 2;
    }
    // The middle of a try must stay at least a quarter of its height above the lower limit.
    while (i < lines.count && M < searchBottom - L / 4) {
        const int top = M - L / 2;
        // Subtracting L / 2 instead of adding it keeps the full height when L is odd.
        const int bottom = M + L - L / 2;
        if (bottom >= pageHeight)
            return;
        AddTry(stem, rect(top, bottom), side, k);
        // Lines have even codes when the staff has an odd number of them. Tries alternate: a line,
        // then the space below it, and only after the space does i move on.
        const bool line = k % 2 == 0;
        --k;
        if (line) {
            M = lines.rows[std::size_t(i)] + K / 2;
            continue;
        }
        ++i;
        if (i >= lines.count)
            return;
        M = lines.rows[std::size_t(i)];
        // The last row has no line below it and keeps the previous spacing and height, so the
        // space under it is still tried.
        if (i + 1 < lines.count) {
            K = lines.rows[std::size_t(i + 1)] - M;
            L = (7 * K + 4) / 8;
        }
    }
}

} // namespace

// Fills the stem's tries and also sets chordValue and chordRect from the ledger lines found.
// Returns the number of tries, 0 when the page or the staff is missing.
int LayOutHeadTries(CLocStem& stem, const CLocStaveParams& params)
{
    // Tries already laid out are kept as they are; a new layout needs the count set back to 0
    // first.
    if (stem.headTryCount > 0)
        return stem.headTryCount;
    const CRlePage* rle = stem.page != nullptr ? stem.page->GetRlePage() : nullptr;
    if (rle == nullptr || params.m_pStaff == nullptr)
        return 0;
    try {
        const int x = (stem.stemRect.left + stem.stemRect.right + 1) / 2;
        TStaveSample section;
        section.x = x;
        StaffLinesAt(*params.m_pStaff, section);
        const int F = LineSpacing(section);
        const int t = 9 * params.m_headA.mean / 8;
        const int hh = F - 2;
        // An eighth of the staff height, rounded, is half a space on five lines: 80 rows give 10.
        // The search reaches that far past both ends of the stem, for a head centred on an end
        // sticks out beyond it.
        const int c = (params.m_staffHeight + 4) / 8;
        const int width = rle->GetWidth();
        const int pageHeight = rle->GetHeight();
        int searchTop = std::max(0, stem.stemRect.top - c);
        int searchBottom = std::min(pageHeight - 1, stem.stemRect.bottom + c);

        // Starts inverted, so a stem without beams excludes no rows.
        int beamTop = searchBottom;
        int beamBottom = searchTop;
        WidenBeamRows(stem, beamTop, beamBottom);

        // The left and the right window, each reaching about a quarter of t across the stem. With
        // t = 27 the left one runs from x - 33 to x + 5, the right one from x - 7 to x + 34.
        const CRect windows[2] = {
            CRect(std::max(0, x - (5 * t + 2) / 4 + 1), searchTop, std::min(width - 1, x + (t + 2) / 4 - 2),
                  searchBottom),
            CRect(std::max(0, x - (t + 2) / 4), searchTop, std::min(width - 1, x + (5 * t + 2) / 4), searchBottom)};
        TLineRows found[2];
        for (int side = 0; side < 2; ++side)
            FindLineRows(*rle, windows[side], section, beamTop, beamBottom, params, found[side]);
        // The side with more ledger lines wins; on a tie the one with fewer rows, and the left one
        // if those are equal too.
        int winner = found[1].ledgerCount > found[0].ledgerCount ? 1 : 0;
        if (found[1].ledgerCount == found[0].ledgerCount)
            winner = found[1].count < found[0].count ? 1 : 0;
        const TLineRows& lines = found[winner];
        const CRect& window = windows[winner];
        stem.chordValue = lines.ledgerCount;
        // Without ledger lines the rectangle gets its left and right edges swapped, which marks it
        // as empty.
        stem.chordRect = lines.ledgerCount > 0
                             ? CRect(window.left, lines.ledgerTop, window.right, lines.ledgerBottom + 1)
                             : CRect(window.right, 0, window.left, 0);
        if (lines.count == 0)
            return 0;

        // The beams keep the heads away from their rows.
        const auto lastY = [](const TLocStemBeams& beams) {
            return beams.leftCount != 0 ? beams.leftLastY : beams.rightLastY;
        };
        // The search starts half a beam step below the last of the top beams, so no try is centred
        // on a beam.
        if (stem.topBeams.HasLines())
            searchTop = std::max(searchTop, lastY(stem.topBeams) + stem.topBeams.lineStep / 2);
        if (stem.bottomBeams.HasLines())
            searchBottom = std::min(searchBottom, lastY(stem.bottomBeams) + stem.bottomBeams.lineStep / 2);

        // Both sides use the winner's rows, so their tries match in height and code. Each column
        // is t wide, unless the page edge cuts it, and begins at the stem's edge. The left side
        // goes first and has first claim on the list's room.
        LayOutSide(stem, lines, 0, std::max(0, stem.stemRect.left - t), stem.stemRect.left, searchTop, searchBottom,
                   F, hh, pageHeight);
        LayOutSide(stem, lines, 1, stem.stemRect.right, std::min(width, stem.stemRect.right + t), searchTop,
                   searchBottom, F, hh, pageHeight);
    } catch (const CLocExc&) {
        // A full list or a failed query: the tries made so far stay.
    }
    return stem.headTryCount;
}

} // namespace ov
