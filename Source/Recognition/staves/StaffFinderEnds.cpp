// Staff finding, staff ends: a candidate's lines followed outwards run by run
// and the staff's ends placed from the profiles of a window around them.

#include "Recognition/staves/StaffFinder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ov {

namespace {

// dy / dx in 1/1024 pixel per pixel.
int Slope1024(int dy, int dx)
{
    // A dy of 1 over a dx of 64 gives 65536 / 64 = 1024, shifted to 16, which is 16/1024. A
    // vertical step counts as slope 0, and dy has to fit in 16 bits or the product overflows an
    // int.
    return dx == 0 ? 0 : (dy * 65536 / dx) >> 6;
}

} // namespace

// Each line is followed in at most nine steps, every step starting from the end the last one
// stored and stopping at the first FollowLine that returns 0. The valid points of a line are those
// from `first` up to but not including `end`; two are needed, as the slope comes from the end
// point and its neighbour.
void CStaffFinder::ExtendStaffLines(TStaffCandidate& candidate, const TLongRunTable&, int side) const
{
    const int margin = 3 * m_context.m_dpi / 128;
    for (int l = candidate.firstLine; l < candidate.endLine; ++l) {
        TCandidateLine& line = candidate.lines[l];
        if (line.PointCount() < 2)
            continue;
        if (side == 1) {
            if (line.LastX() >= 32767 - margin)
                continue;
            for (int i = 0; i < 9; ++i) {
                SLineProbe probe{line.FirstX(), line.FirstY(), line.LastX(), line.LastY(),
                                 line.points[line.end - 2][0], line.points[line.end - 2][1]};
                if (FollowLine(probe, 2, 1) == 0)
                    break;
                const std::array<std::int16_t, 2> point{static_cast<std::int16_t>(probe.rightX),
                                                         static_cast<std::int16_t>(probe.rightY)};
                // A step of at least m_unit becomes a new point while the array has room. A
                // shorter step, or any step once the array is full, moves the last point instead,
                // so the line still grows without using a slot.
                if (std::abs(probe.rightX - line.LastX()) >= m_context.m_unit && line.end < TCandidateLine::kPoints)
                    line.points[line.end++] = point;
                else
                    line.points[line.end - 1] = point;
            }
        } else {
            if (line.FirstX() <= margin)
                continue;
            for (int i = 0; i < 9; ++i) {
                const int x1 = line.FirstX();
                const int y1 = line.FirstY();
                const int x2 = line.points[line.first + 1][0];
                const int y2 = line.points[line.first + 1][1];
                SLineProbe probe{x1, y1, line.LastX(), line.LastY(), x2, y2};
                if (FollowLine(probe, 0, 1) == 0)
                    break;
                const double s = x2 != x1 ? double(y2 - y1) / double(x2 - x1) : 0.0;
                const double q = x2 != probe.leftX ? double(y1 - probe.leftY) / double(x2 - probe.leftX) : 0.0;
                const std::array<std::int16_t, 2> point{static_cast<std::int16_t>(probe.leftX),
                                                         static_cast<std::int16_t>(probe.leftY)};
                // A point goes in front only when a slot is free before `first`, the step is
                // longer than m_sixth and the slope test holds; otherwise the leftmost point
                // itself moves. A line whose first segment is level (s = 0) cannot pass the slope
                // test, so its end is always moved.
                if (line.first > 0 && std::abs(s - q) < std::abs(s) && x1 - probe.leftX > m_context.m_sixth)
                    line.points[--line.first] = point;
                else
                    line.points[line.first] = point;
            }
        }
    }
}

// Walks outwards twice from the end, once through the rows above and once through those below,
// both passes starting on the end's own row. Of the two points reached, one is taken only if its
// direction agrees with the line's last segment; on 0 the probe is left unchanged.
int CStaffFinder::FollowLine(SLineProbe& probe, int side, int) const
{
    const bool left = side == 0;
    const int ex = left ? probe.leftX : probe.rightX;
    const int ey = left ? probe.leftY : probe.rightY;
    const int dpi64 = m_context.m_dpi / 64;
    // At 300 dpi this is 9 - 2 = 7 rows for each pass, the end's own row included, and dpi64 is 4
    // columns.
    const int rows = m_context.m_dpi / 32 - m_context.m_dpi / 128;
    const int out = left ? -1 : 1;
    // Whether a run [start, end) reaches more than dpi/64 beyond x.
    auto reaches = [&](int start, int end, int x) { return left ? start < x - dpi64 : end > x + dpi64; };
    std::array<std::array<int, 2>, 2> ends{};
    for (int pass = 0; pass < 2; ++pass) {
        int x = ex;
        int y = ey;
        const int step = pass == 0 ? -1 : 1;
        for (int row = ey, n = 0; n < rows && row >= 0 && row < m_context.GetPageHeight(); ++n, row += step) {
            // The column reached is carried from row to row, so a sloping line is climbed like a
            // stair. The loop ends because every accepted move goes further out than the last x by
            // more than dpi64.
            for (;;) {
                bool moved = false;
                // The look-up starts two columns back inside the line, so that it meets the ink
                // the end belongs to; after the call start and end are used as the bounds of the
                // run.
                int start = x - 2 * out;
                int end = 0;
                if (m_context.m_rlePage.GetRowRun(start, end, row) == kRleInkRun && end - start > dpi64
                    && reaches(start, end, x)) {
                    x = left ? start : end;
                    moved = true;
                } else {
                    const std::uint16_t* record = m_context.m_rlePage.GetRowRecord(row);
                    // Pairs of distance outwards and length the bridged run must exceed, for ink
                    // that goes on after a break. With m_sixth at 16 they are 2 and 8, 8 and 8, 16
                    // and 16: the furthest jump asks for the longest run. A probe on paper has
                    // length 0 and fails.
                    const int probes[3][2] = {{m_context.m_sixth / 8, m_context.m_sixth / 2},
                                              {m_context.m_sixth / 2, m_context.m_sixth / 2},
                                              {m_context.m_sixth, m_context.m_sixth}};
                    for (const auto& p : probes) {
                        int runEnd = 0;
                        const int length = BridgedRunAt(record, x + out * p[0], runEnd);
                        if (length > p[1] && reaches(runEnd - length, runEnd, x)) {
                            x = left ? runEnd - length : runEnd;
                            moved = true;
                            break;
                        }
                    }
                }
                if (!moved)
                    break;
                // Only a row that carried the end further is recorded, so y is the row of the last
                // progress and not the last row looked at.
                y = row;
            }
        }
        ends[pass] = {x, y};
    }
    const bool movedUp = ends[0][0] != ex || ends[0][1] != ey;
    const bool movedDown = ends[1][0] != ex || ends[1][1] != ey;
    if (!movedUp && !movedDown)
        return 0;
    const int t = Slope1024(probe.nextY - ey, probe.nextX - ex);
    auto slope = [&](const std::array<int, 2>& end) {
        // An end that moved by no more than m_unit is too near to give a usable slope; 4095 stands
        // for a slope of about 4, far from that of a nearly level line.
        return std::abs(end[0] - ex) <= m_context.m_unit ? 4095 : Slope1024(end[1] - ey, end[0] - ex);
    };
    auto agrees = [&](const std::array<int, 2>& end) {
        // An end 40 columns out and 1 row lower has slope 25. Against a line slope of 10 the
        // difference is 15, which fails the first test and passes the looser one only if 40 is
        // more than twice m_sixth.
        const int difference = std::abs(slope(end) - t);
        return difference < 15 || (difference < 63 && std::abs(end[0] - ex) > 2 * m_context.m_sixth);
    };
    // How far out an end lies (larger is further).
    auto outward = [&](const std::array<int, 2>& end) { return end[0] * out; };
    const bool first = agrees(ends[0]);
    const bool second = agrees(ends[1]);
    // When both ends agree the further one wins, and a tie goes to the lower pass. An end that
    // agrees alone must also lie further out than the other: if it reached 30 columns and the
    // disagreeing one 50, there is no winner and the line stops here.
    const std::array<int, 2>* winner = nullptr;
    if (first && second)
        winner = outward(ends[0]) > outward(ends[1]) ? &ends[0] : &ends[1];
    else if (first && outward(ends[0]) > outward(ends[1]))
        winner = &ends[0];
    else if (second && outward(ends[1]) > outward(ends[0]))
        winner = &ends[1];
    if (winner == nullptr)
        return 0;
    if (left) {
        probe.leftX = (*winner)[0];
        probe.leftY = (*winner)[1];
    } else {
        probe.rightX = (*winner)[0];
        probe.rightY = (*winner)[1];
    }
    return 1;
}

// On entry `position` is the top of a band of g rows; on success it is the first row above the
// level met from the band's middle, and `peak` the highest value in the rows counted onwards from
// there. The level starts just under the maximum and sinks by g / 2, so strong rows are taken
// before faint ones.
int CStaffFinder::SeekLineRows(int& position, int& peak, int g, int maximum, int floor,
                                  const std::int16_t* profile, int rows) const
{
    int d = maximum - std::max(4, 2 * static_cast<int>(m_context.m_unit));
    const int reach = (g + 1) / 2;
    // With maximum 90, m_unit 3, g 12 and floor 20 the first level is 84, and the levels sink in
    // sixes to 30; 24 is no longer above 6 + 20. A first level above 8 * g searches nothing.
    while (d <= 8 * g && d > g / 2 + floor) {
        const int start = position + reach;
        const int lowest = std::min(position + g - 1, rows - 1);
        const int highest = std::max(position, 0);
        // Rows are tried alternately below and above the middle: for position 100 and g 12 that is
        // 106, 107, 105, 108, 104 and so on, within 100 to 111.
        for (int k = 0; k <= reach; ++k) {
            for (const int direction : {1, -1}) {
                if (k == 0 && direction < 0)
                    continue;
                const int r = start + direction * k;
                if (r < highest || r > lowest || profile[r] <= d)
                    continue;
                int count = 0;
                peak = 0;
                for (int q = r; q >= 0 && q < rows && profile[q] > d; q += direction) {
                    ++count;
                    peak = std::max<int>(peak, profile[q]);
                }
                position = r;
                return count;
            }
        }
        // With g at 1 the level would sink by 0 and the loop would not end.
        if (d <= g / 2 || g / 2 == 0)
            break;
        d -= g / 2;
    }
    position = 0;
    return 0;
}

// Profiles the columns across the staff's lines and walks outwards from just inside the present
// end to the first white column. It moves the candidate's end there and sets the window to
// surround the new end, ready for the row profile of ReachStaveEnds.
int CStaffFinder::ImproveEnds(TStaffCandidate& candidate, int& endX, CShortRect& window, int side)
{
    const bool left = side == 0;
    const int g = candidate.lineDistance;
    const int k0 = left ? candidate.leftLine : candidate.rightLine;
    const TCandidateLine& reference = candidate.lines[k0];
    const int ye = left ? reference.FirstY() : reference.LastY();
    const int width = m_context.GetPageWidth();
    const int height = m_context.GetPageHeight();
    const int top = std::max(0, ye - (k0 - candidate.firstLine) * g - g / 4);
    const int bottom = std::min(height, ye + (candidate.endLine - k0 - 1) * g + g / 4);
    const int columns = window.right - window.left;
    if (columns <= 0 || bottom <= top) {
        endX = window.right;
        return 0;
    }
    m_profileScratch.assign(std::size_t(columns), 0);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    const CShortRect band{window.left, static_cast<std::int16_t>(top), window.right, static_cast<std::int16_t>(bottom)};
    m_context.m_rlePage.ColumnProfile(band, minimum, maximum, mean, m_profileScratch.data());
    window.top = static_cast<std::int16_t>(std::max(0, top - g / 2));
    window.bottom = static_cast<std::int16_t>(std::min(height, bottom + g / 2));
    // Every column holds at least m_unit ink, so there is no gap to move to and the candidate
    // stays as it is. The window's top and bottom are already widened by then.
    if (minimum >= m_context.m_unit) {
        endX = window.right;
        return 0;
    }
    const int threshold = std::max<int>(2, m_context.m_unit);
    const int step = left ? -1 : 1;
    // Starts about one spacing inside the staff, so that a gap slightly inside the recorded end is
    // found too. The clamp keeps the index within the profile, which covers the window's columns
    // only.
    int x = std::clamp(left ? candidate.leftX + g - 1 : candidate.rightX - g, int(window.left), window.right - 1);
    auto count = [&](int column) { return m_profileScratch[std::size_t(column - window.left)]; };
    // Past the staff's ink to the first white column: the gap's column next
    // to the staff (the window's edge when there is none that way).
    while (x >= window.left && x < window.right && count(x) >= threshold)
        x += step;
    x = std::clamp(x, int(window.left), window.right - 1);
    if (left) {
        window.left = static_cast<std::int16_t>(x);
        // An end that falls inside the recorded one points to the second cluster of line ends. Its
        // column, count and line are swapped as one, so that the x written below goes to a point
        // of the line that now leads.
        if (x > candidate.leftX && candidate.leftCount2 > 0) {
            std::swap(candidate.leftX, candidate.leftX2);
            std::swap(candidate.leftCount, candidate.leftCount2);
            std::swap(candidate.leftLine, candidate.leftLine2);
        }
        candidate.leftX = static_cast<std::int16_t>(x);
        TCandidateLine& main = candidate.lines[candidate.leftLine];
        main.points[main.first][0] = static_cast<std::int16_t>(x);
        // The new window begins two spacings outside the end and is at least eight wide unless the
        // page edge cuts it. With g 12, x 100 and an old right edge of 148, it runs from 76 to
        // max(124, 172) = 172.
        const int right = window.right - 2 * g;
        const int newLeft = std::max(0, x - 2 * g);
        window.left = static_cast<std::int16_t>(newLeft);
        window.right = static_cast<std::int16_t>(std::min(width, std::max(right, newLeft + 8 * g)));
    } else {
        window.right = static_cast<std::int16_t>(x);
        if (x < candidate.rightX && candidate.rightCount2 > 0) {
            std::swap(candidate.rightX, candidate.rightX2);
            std::swap(candidate.rightCount, candidate.rightCount2);
            std::swap(candidate.rightLine, candidate.rightLine2);
        }
        candidate.rightX = static_cast<std::int16_t>(x);
        TCandidateLine& main = candidate.lines[candidate.rightLine];
        main.points[main.end - 1][0] = static_cast<std::int16_t>(x);
        const int newRight = std::min(width, x + 2 * g);
        const int newLeft = window.left + 2 * g;
        window.right = static_cast<std::int16_t>(newRight);
        window.left = static_cast<std::int16_t>(std::max(0, std::min(newLeft, newRight - 8 * g)));
    }
    endX = x;
    return 1;
}

// Takes a window around the end, optionally shifts it by ImproveEnds, finds the lines as peaks of
// its row profile and derives the end column from the shortest of them. If the lines pass the
// acceptance test, their end points are rewritten to that column and the rows found.
int CStaffFinder::ReachStaveEnds(TStaffCandidate& candidate, const TLongRunTable&, int improve, int side)
{
    const bool left = side == 0;
    const int g = candidate.lineDistance;
    const int k0 = left ? candidate.leftLine : candidate.rightLine;
    if (g < 1 || k0 < candidate.firstLine || k0 >= candidate.endLine)
        return 0;
    const int width = m_context.GetPageWidth();
    const int height = m_context.GetPageHeight();
    const TCandidateLine& reference = candidate.lines[k0];
    // These are copies, as is k0: ImproveEnds may swap the end clusters and move the end point,
    // while the search below still starts from the old row and line.
    const int xe = left ? reference.FirstX() : reference.LastX();
    const int ye = left ? reference.FirstY() : reference.LastY();
    int wl = std::max(0, xe - 4 * g);
    int wr = std::min(width, xe + 4 * g);
    int wt = std::max(0, ye - (k0 - candidate.firstLine + 2) * g);
    int wb = std::min(height, ye + (candidate.endLine - k0 + 1) * g);
    int improvedX = xe;
    int improved = 0;
    if (improve != 0) {
        CShortRect window{static_cast<std::int16_t>(wl), static_cast<std::int16_t>(wt), static_cast<std::int16_t>(wr),
                          static_cast<std::int16_t>(wb)};
        improved = ImproveEnds(candidate, improvedX, window, side);
        wl = window.left;
        wr = window.right;
        // Adds another half spacing to the window of ImproveEnds. With g 12 the rows then reach 3
        // + 6 + 6 = 15 beyond the outer lines, where the page allows.
        wt = std::max(0, int(window.top) - g / 2);
        wb = std::min(height, int(window.bottom) + g / 2);
    } else if (left) {
        // Without improvement the window slides inwards and keeps its width: with g 12 and the end
        // at 100, columns 52 to 148 become 76 to 172, so most of it lies over the staff.
        wr = std::min(width, wr + 2 * g);
        wl += 2 * g;
    } else {
        wl = std::max(0, wl - 2 * g);
        wr -= 2 * g;
    }
    const int rows = wb - wt;
    if (rows <= 0 || wr <= wl)
        return 0;
    // The scratch is shared with ImproveEnds, which fills it with columns, so the row profile may
    // only be made after that call.
    m_profileScratch.assign(std::size_t(rows), 0);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    const CShortRect window{static_cast<std::int16_t>(wl), static_cast<std::int16_t>(wt), static_cast<std::int16_t>(wr),
                            static_cast<std::int16_t>(wb)};
    m_context.m_rlePage.RowProfile(window, minimum, maximum, mean, m_profileScratch.data());
    const int floor = mean - minimum / 4;

    // The lines in the window: found row (-1 for a miss, -2 not searched)
    // and peak per slot.
    std::array<int, TStaffCandidate::kSlots> found;
    std::array<int, TStaffCandidate::kSlots> peaks{};
    found.fill(-2);
    int R = improve != 0 ? improvedX : xe;
    int smallest = 0;
    int foundCount = 0;
    // Rows in `found` are page rows, while `position` counts from the window's top and comes back
    // as 0 after a miss. The smallest peak is the ink length of the shortest line found.
    auto seek = [&](int slot, int& position) {
        int peak = 0;
        if (SeekLineRows(position, peak, g, maximum, floor, m_profileScratch.data(), rows) > 0) {
            found[slot] = wt + position;
            peaks[slot] = peak;
            smallest = foundCount == 0 ? peak : std::min(smallest, peak);
            ++foundCount;
        } else {
            found[slot] = -1;
        }
    };
    // Half a spacing above the reference, because SeekLineRows looks first at the middle of its
    // band: with ye 200, wt 150 and g 12, position 44 puts that middle at 50, which is row 200.
    int position = std::max(0, ye - g / 2 - wt);
    seek(k0, position);
    const int referencePosition = position;
    for (int slot = k0 - 1; slot >= candidate.firstLine; --slot) {
        if (position == 0 && found[slot + 1] < 0)
            break;
        // SeekLineRows adds half a spacing again, so this centres the search one spacing above the
        // line just found. The first miss ends the upward walk and leaves the slots above it at
        // -2.
        position = std::max(0, position - g - g / 2);
        seek(slot, position);
        if (found[slot] < 0)
            break;
    }
    position = referencePosition;
    for (int slot = k0 + 1; slot < candidate.endLine; ++slot) {
        position = std::min(position + g / 2, rows - g);
        if (position < 0 || position + (g + 1) / 2 >= rows)
            break;
        seek(slot, position);
    }
    if (improve != 0) {
        int columnMinimum = 0;
        int columnMaximum = 0;
        int columnMean = 0;
        m_context.m_rlePage.ColumnProfile(window, columnMinimum, columnMaximum, columnMean, nullptr);
        // When even the emptiest column holds this much ink, the staff fills the window, and the
        // full width puts S at its outer edge.
        if (columnMinimum > m_context.m_unit + m_context.m_unit / 2)
            smallest = wr - wl;
    }
    // The column where the shortest line ends if its ink runs unbroken from the window's inner
    // edge. With wr 172 and a peak of 80, S is 92; against R 100 and m_unit 3 the left end moves
    // out to 92. R never moves inwards here, and e = -1 records that the two disagreed.
    const int S = left ? wr - smallest : wl + smallest;
    int e = 0;
    if (std::abs(R - S) > m_context.m_unit) {
        R = left ? std::min(R, S) : std::max(R, S);
        e = -1;
    } else {
        e = improve != 0 ? improved : 0;
    }
    const int lines = candidate.LineCount();
    if (improve == 0 && foundCount > 5) {
        // Trim the longest run of consecutive found lines to five.
        int runFirst = candidate.firstLine;
        int runEnd = runFirst;
        for (int a = candidate.firstLine; a < candidate.endLine;) {
            int b = a;
            while (b < candidate.endLine && found[b] >= 0)
                ++b;
            if (b - a > runEnd - runFirst) {
                runFirst = a;
                runEnd = b;
            }
            a = b + 1;
        }
        // The outer line whose peak is weaker by at least m_unit is dropped, one at a time. When
        // the two outer peaks are closer than that neither is preferred, so more than five lines
        // can remain.
        while (runEnd - runFirst > 5) {
            if (peaks[runEnd - 1] <= peaks[runFirst] - m_context.m_unit) {
                found[--runEnd] = -1;
            } else if (peaks[runFirst] <= peaks[runEnd - 1] - m_context.m_unit) {
                found[runFirst++] = -1;
            } else {
                break;
            }
            --foundCount;
        }
    }
    if (improve != 0 && left && foundCount <= 4) {
        const TCandidateLine& line = candidate.lines[k0];
        const int segment = line.PointCount() >= 2 ? line.points[line.first + 1][0] - line.FirstX() : 0;
        // Too few lines at the end of a long first segment suggest that it overshoots the staff.
        // The ends are drawn in and 0 asks for a new search there: with g 12, a segment from (100,
        // 50) to (400, 56) now starts at (292, 53). A segment barely over the limit loses its
        // first point instead, if two remain.
        if (segment > 16 * g) {
            for (int slot = candidate.firstLine; slot < candidate.endLine; ++slot) {
                TCandidateLine& reached = candidate.lines[slot];
                if (found[slot] == -2 || reached.PointCount() < 2)
                    continue;
                const auto p0 = reached.points[reached.first];
                const auto p1 = reached.points[reached.first + 1];
                if (segment > 17 * g && p1[0] != p0[0]) {
                    const int x = p0[0] + 16 * g;
                    reached.points[reached.first] = {
                        static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(p0[1] + (p1[1] - p0[1]) * (x - p0[0]) / (p1[0] - p0[0]))};
                } else if (reached.PointCount() > 2) {
                    ++reached.first;
                }
            }
        }
        return 0;
    }
    int peakSum = 0;
    for (int slot = candidate.firstLine; slot < candidate.endLine; ++slot) {
        if (found[slot] >= 0)
            peakSum += peaks[slot];
    }
    const int A = lines > 0 ? peakSum / lines : 0;
    const int M = (std::min(8 * g, wr - wl) + 1) / 2;
    // Missed lines count as 0 in the mean peak A, and M is half the window's width, capped at 4 *
    // g. With g 12 and a window of 96, three of five lines at peak 90 give A = 54 against M = 48:
    // enough on the left, where two may be missing, but not on the right, which needs every line.
    const bool accepted = left ? A >= M && foundCount >= lines - 2 && (improve != 0 || wl > m_context.m_unit)
                               : A >= M && foundCount == lines && (improve != 0 || wr + m_context.m_unit > width);
    if (!accepted)
        return std::max(e + 1, 0);
    for (int slot = candidate.firstLine; slot < candidate.endLine; ++slot) {
        if (found[slot] < 0)
            continue;
        TCandidateLine& line = candidate.lines[slot];
        const std::array<std::int16_t, 2> point{static_cast<std::int16_t>(R), static_cast<std::int16_t>(found[slot])};
        const int currentY = left ? line.FirstY() : line.LastY();
        // With g 12 a row six or more away from the present end is not treated as a continuation
        // of the same points. The end index is reset to its constant first, and the point is then
        // written to the slot it selects.
        if (std::abs(currentY - found[slot]) > (g - 1) / 2) {
            if (left)
                line.first = TCandidateLine::kFirstNewPoint;
            else
                line.end = TCandidateLine::kEndNewPoint;
        }
        if (left)
            line.points[line.first] = point;
        else
            line.points[line.end - 1] = point;
    }
    // An accepted end returns 1 only if ImproveEnds moved it and the lines confirmed that column
    // within m_unit; otherwise the result is 0, though the points have been updated.
    return std::max(e, 0);
}

} // namespace ov
