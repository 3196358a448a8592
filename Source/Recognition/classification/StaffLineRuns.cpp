/*
 * Traces each staff line through the page as a list of ink runs one column wide, then finds which
 * of those runs a box crosses. Build interpolates between neighbouring samples and stores, per
 * staff and line, the runs and their median thickness. The queries use binary search, so the runs
 * must ascend in x, which requires staff samples ordered by x. Results of CollectCrossingRuns are
 * indices into the stored lists and lose their meaning at the next Build.
 */
#include "Recognition/classification/StaffLineRuns.h"

#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace ov {

namespace {

// The median height of the runs, 0 without runs.
int MedianHeight(const std::vector<CBox>& runs)
{
    std::vector<int> heights;
    heights.reserve(runs.size());
    for (const CBox& run : runs)
        heights.push_back(run.height);
    if (heights.empty())
        return 0;
    // Only the middle element needs its sorted place. An even count takes the upper middle: 2, 3,
    // 5, 9 gives 5.
    const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
    std::nth_element(heights.begin(), middle, heights.end());
    return *middle;
}

} // namespace

void CStaffLineRuns::Build(const CRlePage& page, const TStaveTable& table)
{
    Clear();
    const int width = page.GetWidth();
    const int height = page.GetHeight();
    const int staves = std::clamp(table.count, 0, kMaxStaves);
    for (int n = 0; n < staves; ++n) {
        const TStaveRecord& staff = table.staves[std::size_t(n)];
        const int samples = staff.ValidSampleCount();
        const int lines = samples > 0 ? std::clamp(staff.FirstSample().lineCount, 0, kMaxStaffLines) : 0;
        // Here a is the tallest run accepted as line and reach the farthest a neighbouring run may
        // lie from the expected row. A spacing of 20 gives 10 and 6.
        const int a = staff.spacing / 2;
        const int reach = std::max(2, (2 * a) / 3);
        // A staff without valid samples still gets an entry with no lines, so that staff indices
        // keep matching the table.
        std::vector<std::vector<CBox>> lineRuns(static_cast<std::size_t>(lines));
        for (int j = 0; j < lines; ++j) {
            std::vector<CBox>& out = lineRuns[std::size_t(j)];
            for (int i = 0; i + 1 < samples; ++i) {
                const TStaveSample& p = staff.samples[std::size_t(i)];
                const TStaveSample& q = staff.samples[std::size_t(i + 1)];
                const int x0 = std::clamp(p.x, 0, width);
                const int y0 = std::clamp(p.lineY[std::size_t(j)], 0, height);
                const int x1 = std::clamp(q.x, 0, width);
                const int y1 = std::clamp(q.lineY[std::size_t(j)], 0, height);
                // The signed rise is one more than the difference, to match the + 1 in the divisor
                // below. From (100, 50) to (110, 54) d is 5, and column 109 gives 50 + 5 * 9 / 11
                // = 54.
                const int d = y1 >= y0 ? std::abs(y1 - y0) + 1 : -(std::abs(y1 - y0) + 1);
                // Column x1 is left to the next pair of samples, so that a shared column is not
                // stored twice.
                for (int k = x0; k < x1 && k < width; ++k) {
                    const int y = y0 + d * (k - x0) / (x1 - x0 + 1);
                    int top = y;
                    int bottom = 0;
                    bool found = page.GetColumnRun(k, top, bottom) == kRleInkRun;
                    if (!found) {
                        // The ink runs above and below the paper through y.
                        const int paperTop = top;
                        // Run ends are exclusive, so paperEnd is the first row below the paper and
                        // paperTop - 1 the last row above it.
                        const int paperEnd = bottom;
                        int aboveTop = paperTop - 1;
                        int aboveEnd = 0;
                        // The bounds test comes first, so the page is not asked for a row above 0.
                        const bool above = paperTop - 1 >= 0
                                           && page.GetColumnRun(k, aboveTop, aboveEnd) == kRleInkRun
                                           && aboveEnd - aboveTop < a && y - (aboveEnd - 1) <= reach;
                        int belowTop = paperEnd;
                        int belowEnd = 0;
                        const bool below = paperEnd < height
                                           && page.GetColumnRun(k, belowTop, belowEnd) == kRleInkRun
                                           && belowEnd - belowTop < a && belowTop - y <= reach;
                        // The nearer run wins and a tie goes to the upper one: with y = 50, ink
                        // ending on row 48 beats ink starting on row 52.
                        if (above && (!below || y - (aboveEnd - 1) <= belowTop - y)) {
                            top = aboveTop;
                            bottom = aboveEnd;
                            found = true;
                        } else if (below) {
                            top = belowTop;
                            bottom = belowEnd;
                            found = true;
                        }
                    }
                    // Ink found directly at y has its height tested only here, so a run exactly a
                    // tall passes, while a neighbouring run had to be shorter than a.
                    if (found && bottom - top <= a)
                        out.push_back(CBox{k, top, 1, bottom - top});
                }
            }
        }
        // Thicknesses are measured before lineRuns is moved away; both vectors grow together and
        // share the staff index.
        std::vector<int> thicknesses;
        thicknesses.reserve(lineRuns.size());
        for (const std::vector<CBox>& line : lineRuns)
            thicknesses.push_back(MedianHeight(line));
        m_thicknesses.push_back(std::move(thicknesses));
        m_staves.push_back(std::move(lineRuns));
    }
}

std::pair<int, int> CStaffLineRuns::RunsInColumns(const std::vector<CBox>& runs, const CBox& box) const
{
    auto byX = [](const CBox& run, int x) { return run.x < x; };
    const auto first = std::lower_bound(runs.begin(), runs.end(), box.x, byX);
    // The right edge is exclusive: x = 10 with width 5 covers columns 10 to 14.
    const auto last = std::lower_bound(first, runs.end(), box.x + box.width, byX);
    return {static_cast<int>(first - runs.begin()), static_cast<int>(last - runs.begin())};
}

std::pair<int, int> CStaffLineRuns::FindStaffRange(const CBox& box) const
{
    const int count = GetStaffCount();
    int first = -1;
    // Takes the lowest-numbered staff whose last line, within the box's columns, has a run ending
    // at or below the box's top row.
    for (int n = 0; n < count && first < 0; ++n) {
        const auto& lines = m_staves[std::size_t(n)];
        if (lines.empty())
            continue;
        const std::vector<CBox>& runs = lines.back();
        const auto range = RunsInColumns(runs, box);
        for (int i = range.first; i < range.second && first < 0; ++i) {
            if (runs[std::size_t(i)].y + runs[std::size_t(i)].height - 1 >= box.y)
                first = n;
        }
    }
    int last = -1;
    // The mirror search takes the highest-numbered staff whose first line has a run starting at or
    // above the box's bottom row. For a box in the gap between staves 0 and 1 this can give first
    // = 1 and last = 0, an empty range.
    for (int n = count - 1; n >= 0 && last < 0; --n) {
        const auto& lines = m_staves[std::size_t(n)];
        if (lines.empty())
            continue;
        const std::vector<CBox>& runs = lines.front();
        const auto range = RunsInColumns(runs, box);
        for (int i = range.first; i < range.second && last < 0; ++i) {
            if (runs[std::size_t(i)].y <= box.y + box.height - 1)
                last = n;
        }
    }
    if (first < 0 || last < 0)
        return {-1, -2};
    return {first, last};
}

void CStaffLineRuns::CollectCrossingRuns(const CBox& box, std::vector<TLineRunStretch>& out) const
{
    const auto staves = FindStaffRange(box);
    // The test n >= 0 makes the {-1, -2} answer skip the loop.
    for (int n = staves.first; n >= 0 && n <= staves.second; ++n) {
        const auto& lines = m_staves[std::size_t(n)];
        for (int j = 0; j < static_cast<int>(lines.size()); ++j) {
            const std::vector<CBox>& runs = lines[std::size_t(j)];
            const auto range = RunsInColumns(runs, box);
            int begin = -1;
            // One step past the range closes a stretch still open at its end; overlaps is then
            // false without reading a run. If runs 5, 6 and 8 of range 4 to 9 overlap, the
            // stretches are 5 to 7 and 8 to 9, ends exclusive.
            for (int i = range.first; i <= range.second; ++i) {
                const bool overlaps = i < range.second && runs[std::size_t(i)].VerticalOverlap(box) > 0;
                if (overlaps && begin < 0)
                    begin = i;
                if (!overlaps && begin >= 0) {
                    // Stretches are appended, so whatever out already held stays.
                    out.push_back({n, j, begin, i});
                    begin = -1;
                }
            }
        }
    }
}

} // namespace ov
