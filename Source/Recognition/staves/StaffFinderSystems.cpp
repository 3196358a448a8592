// Staff finding, the systems: strokes at the staves' left ends and the
// joins they make between neighbouring staves, with the group flags that
// the barline analysis reads.

#include "Recognition/staves/StaffFinder.h"

#include "Recognition/page/ProfileHistogram.h"
#include "Recognition/staves/GapStrokeShape.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov {

namespace {

// Bits of groupLinks.
constexpr std::int32_t kGroupConfirmed = 0x2;
// JoinPairAtRight sets this bit on the upper staff of a pair when the stroke is confirmed on both
// staves.
constexpr std::int32_t kGroupPairUpper = 0x4;
constexpr std::int32_t kGroupFlag = 0x10;

int LineAt(const TStaveSample& sample, int line)
{
    return sample.lineY[std::clamp(std::min(line, sample.lineCount - 1), 0, kMaxStaffLines - 1)];
}

// Per column of the window, the rows whose ink covers that column or the
// next one, into `profile`; the largest count is returned. A stroke that a
// turned and straightened page leaves jogging a pixel sideways every few
// dozen rows still counts its whole height in one column.
int JoggedColumnProfile(const CRlePage& page, const CShortRect& window, std::int16_t* profile)
{
    // The caller's profile must hold one entry for each column of the window.
    const int width = window.right - window.left;
    std::fill(profile, profile + width, std::int16_t(0));
    // One mark per column and row, so that two runs touching the same column in a row add only one
    // to its count.
    std::vector<char> covered(static_cast<std::size_t>(width));
    for (int y = window.top; y < window.bottom; ++y) {
        std::fill(covered.begin(), covered.end(), 0);
        for (int x = window.left; x < window.right;) {
            int start = x;
            int end = x;
            const int kind = page.GetRowRun(start, end, y);
            if (end <= x)
                break;
            if (kind == kRleInkRun) {
                // The marks start one column left of the ink. A stroke at column 10 for 30 rows
                // and at column 11 for the next 30 therefore counts 60 in column 10.
                for (int c = std::max<int>(window.left, start - 1); c < std::min<int>(window.right, end); ++c)
                    covered[std::size_t(c - window.left)] = 1;
            }
            x = end;
        }
        for (int c = 0; c < width; ++c)
            profile[c] = static_cast<std::int16_t>(profile[c] + covered[std::size_t(c)]);
    }
    return width > 0 ? *std::max_element(profile, profile + width) : 0;
}

} // namespace

// Works in four passes that build on each other: strokes at each staff's left end, joins between
// neighbours at the left, joins at the right, which need the left links, and the group flags read
// from both. It always returns 1.
int CStaffFinder::GetSystems(TStaveTable& table)
{
    const int u = m_context.m_unit;
    const int width = m_context.GetPageWidth();
    const int height = m_context.GetPageHeight();
    const int staves = std::clamp(table.count, 0, kMaxStaves);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    // The window's column profile into the scratch; false for an empty one.
    auto profileOf = [&](int left, int top, int right, int bottom, CShortRect& window) {
        window = {static_cast<std::int16_t>(std::max(0, left)), static_cast<std::int16_t>(std::max(0, top)),
                  static_cast<std::int16_t>(std::min(width, right)), static_cast<std::int16_t>(std::min(height, bottom))};
        // On an empty window the scratch and the maximum keep the values of the window before, so
        // callers must test the result before reading either.
        if (window.IsEmpty())
            return false;
        m_profileScratch.assign(std::size_t(window.right - window.left), 0);
        m_context.m_rlePage.ColumnProfile(window, minimum, maximum, mean, m_profileScratch.data());
        return true;
    };
    // Reads the scratch as the latest profile left it, so the window passed must be the one just
    // profiled. The result is a page column.
    auto lastAtLeast = [&](int level, const CShortRect& window) {
        return LastIndexAtLeast(level, window.left, window.right, m_profileScratch.data());
    };

    // 1. Strokes at each staff's left end.
    for (int i = 0; i < staves; ++i) {
        table.SetCurrent(i);
        TStaveRecord& staff = table.staves[i];
        staff.links = staff.groupLinks = staff.barlineLinks = 0;
        const int n = staff.spacing;
        const TStaveSample& first = staff.samples[0];
        CShortRect window;
        // The window runs from two spaces above the staff to its fourth line, so only a stroke,
        // not the lines alone, can fill a column for 2.5 spaces. With a spacing of 20 that takes
        // 50 rows, and more than 80 gives the stronger link value.
        if (!profileOf(first.x - n, first.TopLine() - 2 * n, first.x + n, LineAt(first, 3), window))
            continue;
        if (maximum < 2 * n + n / 2) {
            staff.left = LastIndexBelow(std::max(2, u), window.left, window.right, m_profileScratch.data());
        } else {
            staff.links = maximum > 4 * n ? 10 : 2;
            staff.left = staff.samples[0].x = lastAtLeast(2 * n + n / 2, window) - u;
        }
        if (profileOf(staff.left - n, LineAt(first, 1), staff.left + n, first.BottomLine() + 2 * n, window)
            && maximum > 4 * n) {
            // The stroke found at the top of the staff has the last word on the left end; the
            // lower window sets it only when the upper one found none.
            const bool none = staff.links == 0;
            staff.links |= kStaveLinkDown;
            if (none)
                staff.left = staff.samples[0].x = lastAtLeast(4 * n, window) - u;
        }
    }
    if (staves > 0) {
        // The first staff has no neighbour above and the last none below, so links towards the
        // page edge are cleared.
        table.staves[0].links &= ~kStaveLinkUp;
        table.staves[staves - 1].links &= ~kStaveLinkDown;
    }

    // 2. Joins at the left ends, pair by pair down the page.
    int chain = 1;
    int previousA = 0;
    int earlierA = 0;
    for (int i = 0; i + 1 < staves; ++i) {
        TStaveRecord& P = table.staves[i];
        TStaveRecord& Q = table.staves[i + 1];
        const int n = std::max(P.spacing, Q.spacing);
        const int pBottom = P.samples[0].BottomLine();
        const int qTop = Q.samples[0].TopLine();
        // Two spaces are taken off the gap, and a quarter of the rest is trimmed at each side of
        // it. From row 300 to 420 with n = 20, r is 80 and the window covers rows 320 to 400.
        const int r = std::max(0, qTop - pBottom - 2 * n);
        CShortRect window;
        const bool profiled = profileOf(std::max<int>(u, std::min(P.left, Q.left) - 2 * n), pBottom + r / 4,
                                        std::max(P.left, Q.left) + 2 * n, qTop - r / 4, window);
        // Replaces both the scratch and the maximum with the jogged counts, so the tests below see
        // a slightly stepped stroke at its full height.
        if (profiled)
            maximum = JoggedColumnProfile(m_context.m_rlePage, window, m_profileScratch.data());
        const int H = window.bottom - window.top;
        int a = profiled ? lastAtLeast(H / 2 + H / 4, window) - u : 0;
        // The pair is joined only by a column filled for more than five eighths of the window, 50
        // of 80 rows, that lies neither at the window's left edge nor four heights or more away
        // from it.
        if (!profiled || maximum <= H / 8 + H / 2 || a - window.left <= u || a - window.left >= 4 * H) {
            P.links &= ~kStaveLinkDown;
            Q.links &= ~kStaveLinkUp;
            chain = 1;
            continue;
        }
        // A stroke well left of both staves is looked for again at half height, which can find a
        // fainter one nearer to them. One well to their right must instead show a column of seven
        // eighths of the height.
        if (a + 2 * u < P.left && a + 2 * u < Q.left) {
            const int half = lastAtLeast(H / 2, window) - u;
            if (window.right - half > 2 * u)
                a = half;
        } else if (a - 2 * u > P.left && a - 2 * u > Q.left) {
            const int tall = lastAtLeast(H - H / 8, window) - u;
            if (tall - window.left > 2 * u)
                a = tall;
        }
        // Marks the pair when a staff begins well to the right of the stroke: by more than 10
        // pixels for a window of 80 rows.
        if (P.left > a + (H + 4) / 8 || Q.left > a + (H + 4) / 8) {
            P.joinMarks += 8;
            Q.joinMarks += 4;
        }
        P.left = P.samples[0].x = a;
        Q.left = Q.samples[0].x = a;
        ++chain;
        const int tolerance = std::max(4, 2 * u);
        // Corrects the staff above when the join before this one is out of line. Joins at 100, 120
        // and 100 with a tolerance of 6 move it to 100. earlierA is read only from the fourth
        // staff of a chain on, so a value left by an earlier chain plays no part.
        if (chain >= 3 && std::abs(a - previousA) > tolerance
            && (chain == 3 || std::abs(a - earlierA) <= tolerance) && i >= 1) {
            TStaveRecord& above = table.staves[i - 1];
            if (above.left >= a - 2 * u) {
                above.left = above.samples[0].x = a;
                above.joinMarks = 4;
            }
        }
        earlierA = previousA;
        previousA = a;
        P.links |= kStaveLinkDown;
        Q.links |= kStaveLinkUp;
        // Each staff's own start near the stroke.
        table.SetCurrent(i);
        // The shared stroke position may be a little off at each staff, so a tall column beside it
        // replaces it, but only within two units.
        if (profileOf(a - P.spacing / 2, LineAt(P.samples[0], 2), a + P.spacing / 2, pBottom + 2 * P.spacing, window)) {
            const int start = lastAtLeast(3 * P.spacing, window) - u;
            if (std::abs(start - P.left) <= 2 * u)
                P.left = P.samples[0].x = start;
        }
        table.SetCurrent(i + 1);
        if (profileOf(P.left - Q.spacing / 2, qTop - 2 * Q.spacing, P.left + Q.spacing / 2,
                      LineAt(Q.samples[0], 2), window)) {
            const int start = lastAtLeast(3 * Q.spacing, window) - u;
            if (std::abs(start - Q.left) <= 2 * u)
                Q.left = Q.samples[0].x = start;
        }
    }

    // 3. Joins at the right ends, confirmed by the gap stroke's shape.
    for (int i = 0; i + 1 < staves; ++i)
        JoinPairAtRight(table, i);

    // 4. Group flags of each chain of joined staves.
    for (int first = 0; first < staves;) {
        int last = first;
        while (last + 1 < staves && (table.staves[last].links & kStaveLinkDown) != 0)
            ++last;
        if (last > first) {
            bool unconfirmed = false;
            bool pairsConfirmed = true;
            // Both facts are gathered before any flag is written, since the values 0x14 and 0x18
            // below contain the very bits tested here.
            for (int k = first; k < last; ++k) {
                unconfirmed = unconfirmed || (table.staves[k].groupLinks & kGroupConfirmed) == 0;
                pairsConfirmed = pairsConfirmed && (table.staves[k].groupLinks & kGroupPairUpper) != 0;
            }
            // One unconfirmed staff above the last is enough to mark the whole chain by its left
            // joins alone. A chain of three receives 0x14, 0x1c and 0x18 from top to bottom.
            if (unconfirmed) {
                for (int k = first; k < last; ++k)
                    table.staves[k].groupLinks |= 0x14;
                for (int k = first + 1; k <= last; ++k)
                    table.staves[k].groupLinks |= 0x18;
            }
            if (last - first + 1 >= 3 && pairsConfirmed) {
                for (int k = first; k <= last; ++k)
                    table.staves[k].groupLinks |= kGroupFlag;
            }
        }
        first = last + 1;
    }
    if (staves % 2 == 0)
        CompletePairGroups(table);
    return 1;
}

// Looks for a stroke in the gap between two staves near their right ends, checks its shape on each
// staff, sets the group bits and moves right ends to the stroke. Without a stroke it changes
// nothing.
void CStaffFinder::JoinPairAtRight(TStaveTable& table, int upper)
{
    const int u = m_context.m_unit;
    const int width = m_context.GetPageWidth();
    const int height = m_context.GetPageHeight();
    TStaveRecord& P = table.staves[upper];
    TStaveRecord& Q = table.staves[upper + 1];
    const int n = std::max(P.spacing, Q.spacing);
    const TStaveSample& pLast = P.LastSample();
    const TStaveSample& qLast = Q.LastSample();
    int columnsLeft = std::min(P.right, Q.right) - 4 * n;
    int columnsRight = std::max(P.right, Q.right) + n / 2;
    for (const TStaveRecord* staff : {&P, &Q}) {
        // A nonzero end block limits the search to the middle of the block: edges at 900 and 940
        // stop it at 920.
        if (staff->endBlockInner != 0)
            columnsRight = std::min(columnsRight, (staff->endBlockInner + staff->endBlockOuter) / 2);
    }
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    auto window = [&](int left, int top, int right, int bottom) {
        return CShortRect{static_cast<std::int16_t>(std::max(0, left)), static_cast<std::int16_t>(std::max(0, top)),
                          static_cast<std::int16_t>(std::min(width, right)),
                          static_cast<std::int16_t>(std::min(height, bottom))};
    };
    // Whether the window's column maximum passes half its height.
    auto counts = [&](const CShortRect& w) {
        if (w.IsEmpty())
            return false;
        m_context.m_rlePage.ColumnProfile(w, minimum, maximum, mean, nullptr);
        return maximum > (w.bottom - w.top) / 2;
    };
    const int pFourth = pLast.lineY[std::clamp(std::min(3, pLast.lineCount - 1), 0, kMaxStaffLines - 1)];
    const int qSecond = qLast.lineY[std::clamp(std::min(1, qLast.lineCount - 1), 0, kMaxStaffLines - 1)];
    // The stroke's left and right edges, or none.
    int strokeLeft = -1;
    int strokeRight = -1;
    // The second attempt starts eight spaces further left and uses another height limit. A failed
    // test in the first goes on to the second.
    for (int attempt = 0; attempt < 2 && strokeLeft < 0; ++attempt) {
        const int from = attempt == 0 ? columnsLeft : columnsLeft - 8 * n;
        // A stroke that joins the staves must also run into both of them, so a column must fill
        // more than half of a window of three spaces at each staff.
        if (!counts(window(from, pFourth, columnsRight, pFourth + 3 * P.spacing))
            || !counts(window(from, qSecond - 3 * Q.spacing, columnsRight, qSecond)))
            continue;
        const CShortRect gap = window(from, pLast.BottomLine(), columnsRight, qLast.TopLine());
        if (gap.IsEmpty())
            continue;
        const int h = gap.bottom - gap.top;
        // For a gap of 80 rows above 192 dpi the first attempt asks for more than 40 + 5 = 45 rows
        // of ink, the second for more than 60.
        int level = h / 2 + (m_context.m_dpi > 192 ? h / 16 : 0);
        if (attempt == 1)
            level = m_context.m_dpi <= 192 ? h - h / 2 : h - h / 4;
        m_profileScratch.assign(std::size_t(gap.right - gap.left), 0);
        m_context.m_rlePage.ColumnProfile(gap, minimum, maximum, mean, m_profileScratch.data());
        if (maximum <= level || (P.links & kStaveLinkDown) == 0)
            continue;
        const std::vector<std::int16_t>& profile = m_profileScratch;
        const int columns = gap.right - gap.left;
        // The bounds start at 0, so a is an index into the profile; gap.left is added when the
        // stroke is stored.
        const int a = LastIndexAtLeast(3 * level / 4, 0, columns, profile.data());
        if (a < 0)
            continue;
        const int rightLevel = Q.spacing;
        // The left edge is held to a higher level than the right in the first attempt. With a
        // maximum of 80, a mean of 5 and a spacing of 20, the left needs 80 - 25 = 55 rows, the
        // right only 20.
        const int leftLevel = attempt == 0 ? std::max(2 * Q.spacing, maximum - (maximum - mean) / 3) : 2 * Q.spacing;
        int right = a;
        while (right + 1 < columns && profile[std::size_t(right + 1)] >= rightLevel)
            ++right;
        int left = a;
        // A single weak column is stepped over if the one beyond it is tall enough, so a broken
        // stroke keeps its width.
        while (left > 0
               && (profile[std::size_t(left - 1)] >= leftLevel
                   || (left >= 2 && profile[std::size_t(left - 2)] >= leftLevel)))
            --left;
        // Something this wide is a block of ink, not a stroke.
        if (right - left + 1 >= u + Q.spacing)
            continue;
        strokeLeft = gap.left + left;
        strokeRight = gap.left + right + 1;
    }
    if (strokeLeft < 0)
        return;
    if (Q.right - strokeRight >= u && Q.right - strokeRight <= u + Q.spacing)
        Q.right = Q.LastSample().x = strokeRight;

    // Verified on each staff's own cross-section at the stroke.
    bool confirmed[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
        TStaveRecord& staff = k == 0 ? P : Q;
        // The call below takes no staff index, so the staff is made current first.
        table.SetCurrent(upper + k);
        TStaveSample section;
        section.x = (strokeLeft + strokeRight) / 2;
        GetCurrentStaffLinesAt(table, section);
        if (section.lineCount < 1)
            continue;
        const CShortRect across = window(strokeLeft - 2 * u, section.TopLine(), strokeRight + 2 * u,
                                         section.BottomLine());
        if (CheckGapStrokeShape(m_context, staff, across, staff.lineInk / 8 + staff.spacing) > 0) {
            staff.groupLinks |= 0x2;
            confirmed[k] = true;
        }
    }
    if (confirmed[0] && confirmed[1]) {
        P.groupLinks |= 0x4;
        Q.groupLinks |= 0x8;
    }
    // Ends the stroke lies beyond are pushed to it.
    for (int k = upper == 0 ? 0 : 1; k < 2; ++k) {
        TStaveRecord& staff = k == 0 ? P : Q;
        if (strokeLeft <= staff.right)
            continue;
        const TStaveSample& last = staff.LastSample();
        const CShortRect end = window(staff.right - u, last.TopLine(), staff.right + 2 * n, last.BottomLine());
        if (end.IsEmpty())
            continue;
        m_profileScratch.assign(std::size_t(end.right - end.left), 0);
        m_context.m_rlePage.ColumnProfile(end, minimum, maximum, mean, m_profileScratch.data());
        const int staffHeight = last.BottomLine() - last.TopLine();
        // The end moves only outwards, to the last column with ink over seven eighths of the
        // staff's height: 70 of 80 rows.
        const int pushed = LastIndexAtLeast(staffHeight * 7 / 8, end.left, end.right, m_profileScratch.data());
        if (pushed > staff.right)
            staff.right = staff.LastSample().x = pushed;
    }
}

// Finds a white gap through all the staves of a linked group and cuts the group there into a left
// and a right one. It needs the links from GetSystems and samples in rising order.
int CStaffFinder::SplitStavesAtGaps(TStaveTable& table)
{
    const int u = m_context.m_unit;
    const int s = m_context.m_sixth;
    const int staves = std::clamp(table.count, 0, kMaxStaves);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    for (int first = 0; first < staves;) {
        int last = first;
        while (last + 1 < staves && (table.staves[last].links & kStaveLinkDown) != 0)
            ++last;
        const int size = last - first + 1;
        const TStaveRecord& F = table.staves[first];
        const TStaveRecord& L = table.staves[last];
        const int commonLeft = std::max(F.left, L.left);
        const int commonRight = std::min(F.right, L.right);
        int top = m_context.GetPageHeight();
        int bottom = 0;
        // The height covers the group from its first staff's top line to its last staff's bottom
        // line at their furthest, with a unit to spare, so a slanting staff stays inside.
        for (int k = 0; k < F.ValidSampleCount(); ++k)
            top = std::min(top, F.samples[k].TopLine() - u);
        for (int k = 0; k < L.ValidSampleCount(); ++k)
            bottom = std::max(bottom, L.samples[k].BottomLine() + u);
        top = std::max(0, top);
        bottom = std::min<int>(m_context.GetPageHeight(), bottom);
        const int step = 4 * s;
        int gapStart = -1;
        int gapEnd = -1;
        auto white = [&](int x) {
            const CShortRect window{static_cast<std::int16_t>(x), static_cast<std::int16_t>(top),
                                    static_cast<std::int16_t>(std::min(x + step, commonRight)),
                                    static_cast<std::int16_t>(bottom)};
            if (window.IsEmpty())
                return -1;
            m_context.m_rlePage.RowProfile(window, minimum, maximum, mean, nullptr);
            // The white left in the fullest row. Staff lines fill a row from side to side, so this
            // is near 0 where they run on; a window of 200 columns whose fullest row has 150 of
            // ink gives 50.
            return (window.right - window.left) - maximum;
        };
        for (int x = commonLeft; x + 2 * step <= commonRight && gapStart < 0 && bottom > top; x += step) {
            const int here = white(x);
            // A gap may straddle two windows, so the first needs just one unit of white and both
            // together eight.
            if (here < u)
                continue;
            const int next = white(x + step);
            if (next < 0 || here + next < 8 * u)
                continue;
            // The candidate region's first empty columns.
            const CShortRect region{static_cast<std::int16_t>(x), static_cast<std::int16_t>(top),
                                    static_cast<std::int16_t>(x + 2 * step), static_cast<std::int16_t>(bottom)};
            m_profileScratch.assign(std::size_t(2 * step), 0);
            m_context.m_rlePage.ColumnProfile(region, minimum, maximum, mean, m_profileScratch.data());
            const std::vector<std::int16_t>& profile = m_profileScratch;
            const int columns = 2 * step;
            for (int c = 0; c < columns;) {
                if (profile[std::size_t(c)] != 0) {
                    ++c;
                    continue;
                }
                const int start = c;
                while (c < columns && profile[std::size_t(c)] == 0)
                    ++c;
                int end = c;
                // The gap may hold some ink before the stroke that opens the right part. If a
                // column over three quarters of the maximum follows within 16 units, the gap ends
                // at that stroke's left edge, where the columns first pass half the maximum.
                for (int t = c; t < columns && t <= c + 16 * u; ++t) {
                    if (4 * profile[std::size_t(t)] > 3 * maximum) {
                        end = t;
                        while (end > c && 2 * profile[std::size_t(end - 1)] > maximum)
                            --end;
                        break;
                    }
                }
                if (end - start >= 2 * u) {
                    gapStart = x + start;
                    gapEnd = x + end;
                    break;
                }
            }
        }
        // Both parts must keep four sixths of an inch, the gap must measure two, and the table
        // must have room for one more record per staff. If not, the group stays whole and the next
        // one is tried.
        const bool splits = gapStart >= 0 && gapStart - commonLeft >= 4 * s && commonRight - gapEnd >= 4 * s
                            && gapEnd - gapStart >= 2 * s && table.count + size <= kMaxStaves;
        if (!splits) {
            first = last + 1;
            continue;
        }
        // The records after the group move down; the copies follow it.
        std::copy_backward(table.staves.begin() + last + 1, table.staves.begin() + table.count,
                           table.staves.begin() + table.count + size);
        for (int k = 0; k < size; ++k) {
            TStaveRecord& leftPart = table.staves[first + k];
            // Taken before the left part is cut, so the right part still has all the samples, and
            // it keeps the links that hold its group together.
            TStaveRecord rightPart = leftPart;
            const int samples = leftPart.ValidSampleCount();
            int cut = 0;
            while (cut < samples && leftPart.samples[cut].x < gapStart)
                ++cut;
            leftPart.right = gapStart;
            if (cut < samples) {
                // The first sample at or past the gap becomes the left part's new end: it keeps
                // its line heights and takes the gap's x.
                leftPart.samples[cut].x = gapStart;
                for (int d = cut + 1; d < samples; ++d)
                    leftPart.samples[d] = TStaveSample();
                leftPart.sampleCount = cut + 1;
            }
            // A group of two gets 0x3 and 0x5 on its left parts, and 0x30 and 0x50 on its right
            // parts.
            leftPart.splitFlags |= 0x1 | (k == 0 ? 0x2 : 0) | (k == size - 1 ? 0x4 : 0);
            int from = 0;
            while (from < samples && rightPart.samples[from].x < gapEnd)
                ++from;
            TStaveRecord& copy = table.staves[last + 1 + k];
            copy = rightPart;
            copy.left = gapEnd;
            copy.samples = {};
            int kept = 0;
            if (from < samples) {
                // The first sample past the gap is stored twice, once moved to the gap's end and
                // once at its own place, so the lines run level between the two.
                copy.samples[kept] = rightPart.samples[from];
                copy.samples[kept++].x = gapEnd;
            }
            for (int d = from; d < samples && kept < kMaxStaveSamples; ++d)
                copy.samples[kept++] = rightPart.samples[d];
            copy.sampleCount = kept;
            copy.splitFlags |= 0x10 | (k == 0 ? 0x20 : 0) | (k == size - 1 ? 0x40 : 0);
        }
        table.count += size;
        // At most one group is split in a call, since the number of staves and the group's indices
        // were taken before the records moved.
        break;
    }
    return 1;
}

} // namespace ov
