// Staff finding, the staves' refinement: lines centred at every sample, the
// left and right ends settled behind strokes and blocks, and the page's
// skew measured from the staves' drift.

#include "Recognition/staves/StaffFinder.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Rectangles store 16-bit coordinates, so callers clip to the page before they build one.
CShortRect Window(int left, int top, int right, int bottom)
{
    return {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
            static_cast<std::int16_t>(bottom)};
}

} // namespace

// Moves the lines of a sample to the middle of the ink bands in a row profile whose first entry
// belongs to window.top. A line without a fitting band keeps its old row, and the search for the
// next starts from there.
void CStaffFinder::CentreStaffLines(const CShortRect& window, int maximum, int spacing, TStaveSample& sample,
                                       const std::int16_t* profile) const
{
    const int level = maximum - 4 * m_context.m_unit;
    const int rows = window.bottom - window.top;
    const int lines = std::min(5, std::clamp(sample.lineCount, 0, kMaxStaffLines));
    int previous = 0;
    for (int l = 0; l < lines; ++l) {
        // From the second line on, the start is one spacing below the line just settled, so a
        // correction to one line carries over to those below it.
        const int y = l == 0 ? sample.lineY[0] : previous + spacing;
        int hit = -1;
        // Searches outwards, downwards first at equal distance, and stops short of half a spacing
        // so as not to take the neighbouring line: with a spacing of 20, at most 9 rows.
        for (int step = 0; step <= spacing / 2 - 1 && hit < 0; ++step) {
            for (const int direction : {1, -1}) {
                const int row = y + direction * step - window.top;
                if (row >= 0 && row < rows && profile[row] > level) {
                    hit = row;
                    break;
                }
            }
        }
        if (hit >= 0) {
            int low = hit;
            int high = hit;
            while (low > 0 && profile[low - 1] >= level)
                --low;
            while (high + 1 < rows && profile[high + 1] >= level)
                ++high;
            const int band = high - low + 1;
            // A band of two units or more is too thick for a line and is ignored. Rows 41 to 44 of
            // a window that starts at 100 put the line at 142.
            if (band > 0 && band < 2 * m_context.m_unit)
                sample.lineY[l] = window.top + (low + high) / 2;
        }
        previous = sample.lineY[l];
    }
}

// Looks from the left for a tall stroke, less inked columns, an empty gap and then ink again, and
// sets the staff's left end where that ink begins. If a part of this pattern is lacking, the staff
// stays as it was.
void CStaffFinder::FindLeftEnd(const CShortRect& window, int maximum, TStaveRecord& staff,
                                  const std::int16_t* profile) const
{
    const int level = maximum - (m_context.m_unit + 1) / 2;
    const int columns = window.right - window.left;
    auto below = [&](int i) { return i >= columns || profile[i] < level; };
    int i = 0;
    while (i < columns && profile[i] < level)
        ++i;
    if (i >= columns)
        return;
    // Three low columns in a row end the stroke, so a thin break in it does not; columns past the
    // window count as low.
    while (i < columns && !(below(i) && below(i + 1) && below(i + 2)))
        ++i;
    if (i >= columns)
        return;
    const int inked = i;
    while (i < columns && profile[i] > 0)
        ++i;
    if (i == inked || i >= columns)
        return;
    const int empty = i;
    while (i < columns && profile[i] == 0)
        ++i;
    if (i == empty || i >= columns - 1)
        return;
    // With the window at 100, a stroke in columns 5 to 8, thin ink to 11 and blank to 19, the
    // staff begins at 120. The first sample moves along so that both agree.
    staff.left = staff.samples[0].x = window.left + i;
}

// Works from the right: the tall stroke, then thinner ink, then an empty gap and the staff beyond
// it. If the column beside the stroke is already empty, neither case below applies and the right
// end stays.
void CStaffFinder::FindRightEnd(const CShortRect& window, int maximum, TStaveRecord& staff,
                                   const std::int16_t* profile) const
{
    const int level = maximum + (m_context.m_unit + 2) / 4 - m_context.m_unit;
    const int columns = window.right - window.left;
    auto below = [&](int i) { return i < 0 || profile[i] < level; };
    int i = columns - 1;
    while (i >= 0 && profile[i] < level)
        --i;
    if (i < 0)
        return;
    const int strokeRight = i;
    // Four low columns are needed here to leave the stroke, one more than at the left end.
    while (i >= 0 && !(below(i) && below(i - 1) && below(i - 2) && below(i - 3)))
        --i;
    if (i < 0)
        return;
    TStaveSample& last = staff.LastSample();
    const int inked = i;
    while (i >= 0 && profile[i] > 0)
        --i;
    const int empty = i;
    while (i >= 0 && profile[i] == 0)
        --i;
    if (inked != empty && empty >= 0 && i != empty) {
        const int counted = std::max(1, (m_context.m_unit + 1) / 2);
        int sum = 0;
        for (; i >= 0; --i) {
            if (profile[i] > counted)
                sum += profile[i];
            // Faint columns are not added, and the end is set only once enough ink has gathered,
            // so specks in the gap do not pass for the staff. With a unit of 4, columns of 1 or 2
            // are ignored and two columns of 5 exceed the limit of 8.
            if (sum > 2 * m_context.m_unit) {
                staff.right = last.x = window.left + i;
                return;
            }
        }
        return;
    }
    if (empty < 0 || i == empty) {
        // No empty column between the stroke and the staff: where two
        // columns of little ink follow each other, from the left.
        const int little = std::max<int>(m_context.m_unit, (staff.spacing + 2) / 4);
        int x = strokeRight;
        for (int c = 0; c + 1 < columns; ++c) {
            if (profile[c] <= little && profile[c + 1] <= little) {
                // The end is not placed left of the stroke's right column, which also serves if no
                // such pair of columns is found.
                x = std::max(c, strokeRight);
                break;
            }
        }
        staff.right = last.x = window.left + x;
    }
}

// Looks for a solid block or an end barline at the staff's right end and returns 1 if the end
// fields were set. A nonzero extra widens the window to the right and makes the answer 1 even
// without a block, with the staff's present end as its limit.
int CStaffFinder::FindEndBlock(TStaveRecord& staff, int extra)
{
    const int g = staff.spacing;
    const int s = m_context.m_sixth;
    const int width = m_context.GetPageWidth();
    const int height = m_context.GetPageHeight();
    const TStaveSample& last = staff.LastSample();
    const int x = last.x;
    int left = std::max(0, x) - 4 * s;
    int right = std::min(width, x);
    const int top = std::max(0, last.TopLine() - 2 * g);
    const int bottom = std::min(height, last.BottomLine() + 2 * g);
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    for (int i = 0; i < 2; ++i) {
        m_profileScratch.assign(std::size_t(std::max(1, bottom - top)), 0);
        m_context.m_rlePage.RowProfile(Window(std::max(0, left), top, right, bottom), minimum, maximum, mean,
                             m_profileScratch.data());
        // A window almost full of ink says little about where the staff goes on, so it is widened
        // to the left, twice at most.
        if (right - std::max(0, left) - mean >= (g + 1) / 2)
            break;
        left -= 4 * s;
    }
    left = std::max(0, left);
    right = std::min(width, x + extra);
    if (right <= left || bottom <= top)
        return 0;
    const int columns = right - left;
    const int rows = bottom - top;
    m_profileScratch.assign(std::size_t(columns), 0);
    m_context.m_rlePage.ColumnProfile(Window(left, top, right, bottom), minimum, maximum, mean,
                                      m_profileScratch.data());
    // Cleared before the search, since RefineStaves takes an inner limit of 0 to mean that nothing
    // was found.
    staff.endWord15 = staff.endWord16 = staff.endBlockInner = staff.endBlockOuter = 0;
    const std::vector<std::int16_t> profile = m_profileScratch;
    // One row may be blank and the column still counts as full.
    auto full = [&](int c) { return profile[std::size_t(c)] + 1 >= rows; };
    int c = columns - 1;
    for (int passed = 0; passed < std::min(3, (m_context.m_unit + 1) / 2) && c >= 0 && !full(c); ++passed)
        --c;
    int solid = 0;
    while (c >= 0 && full(c)) {
        ++solid;
        --c;
    }
    // More than two spacings of full columns make a block; with a spacing of 20, at least 41. A
    // barline is far thinner and goes on to the tests below.
    if (solid > 2 * g) {
        staff.endBlockInner = left + c + 1;
        while (c >= 0) {
            int largest = 0;
            for (int k = c + 1; k <= c + 3 && k < columns; ++k)
                largest = std::max<int>(largest, profile[std::size_t(k)]);
            // Walks down the block's left flank until a column has more ink than the three to its
            // right, which is where the staff's own content begins again.
            if (profile[std::size_t(c)] > largest)
                break;
            --c;
        }
        staff.endBlockOuter = staff.right = staff.LastSample().x = left + c + 1;
        return 1;
    }
    if (extra != 0) {
        staff.endBlockOuter = staff.right;
        staff.endBlockInner = right;
        return 1;
    }
    // An end barline at the window's right edge?
    m_profileScratch.assign(std::size_t(rows), 0);
    m_context.m_rlePage.RowProfile(Window(left, top, right, bottom), minimum, maximum, mean, m_profileScratch.data());
    if (minimum <= 2 * g && mean <= 4 * g)
        return 0;
    // The average ink per row serves as the width of a new window at the right edge, which is then
    // measured again in the same way.
    left = std::max(0, right - mean);
    m_context.m_rlePage.RowProfile(Window(left, top, right, bottom), minimum, maximum, mean, m_profileScratch.data());
    const int shift = (right - mean - left) - g;
    left = std::max(0, left - std::max(0, shift));
    right -= g;
    if (right <= left)
        return 0;
    int m1 = 0;
    int m2 = 0;
    int a = 0;
    m_context.m_rlePage.RowProfile(Window(left, top, right, bottom), m1, m2, a, m_profileScratch.data());
    const int windowWidth = right - left;
    // The rows must be inked over about seven eighths of the window on average: of 100 columns,
    // more than 87.
    if (a <= windowWidth - (windowWidth + 4) / 8)
        return 0;
    staff.endBlockInner = right - (m1 + 1 + a) / 2;
    staff.endBlockOuter = right - (m2 + 1 + a) / 2;
    // The staff ends two spacings before the outer limit, but is not lengthened by this and does
    // not end before its left side.
    staff.right = staff.LastSample().x = std::max(staff.left, std::min(staff.right, staff.endBlockOuter - 2 * g));
    return 1;
}

// Settles every staff in turn, first its lines, then its ends, and only then looks for end blocks
// across the page, because that search starts from the right ends settled here. Staves without a
// valid sample are passed over in the first part.
void CStaffFinder::RefineStaves(TStaveTable& table)
{
    const int u = m_context.m_unit;
    const int s = m_context.m_sixth;
    const int width = m_context.GetPageWidth();
    const int height = m_context.GetPageHeight();
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    for (int index = 0; index < table.count && index < kMaxStaves; ++index) {
        table.SetCurrent(index);
        TStaveRecord& staff = table.staves[index];
        const int samples = staff.ValidSampleCount();
        if (samples == 0)
            continue;
        // Fills the shared scratch and the three shared figures, so a result must be used before
        // the next call. At least one entry is allotted even for an empty window, for which false
        // is returned.
        auto profileOf = [&](const CShortRect& window, bool rows) {
            const int n = rows ? window.bottom - window.top : window.right - window.left;
            m_profileScratch.assign(std::size_t(std::max(n, 1)), 0);
            if (rows)
                m_context.m_rlePage.RowProfile(window, minimum, maximum, mean, m_profileScratch.data());
            else
                m_context.m_rlePage.ColumnProfile(window, minimum, maximum, mean, m_profileScratch.data());
            return !window.IsEmpty();
        };
        {
            TStaveSample& first = staff.samples[0];
            const int x1 = first.x;
            const int top = std::max(0, first.TopLine() - 4 * u);
            const int bottom = std::min(height, first.BottomLine() + 4 * u);
            CShortRect window = Window(std::max(0, x1), top, std::min(width, x1 + 2 * s), bottom);
            if (profileOf(window, true))
                CentreStaffLines(window, maximum, staff.spacing, first, m_profileScratch.data());
            // The columns searched for the left end begin 8 units before the staff, so that a
            // stroke in front of it comes into view.
            window = Window(std::max(0, x1 - 8 * u), top, std::min(width, x1 + 2 * s), bottom);
            if (profileOf(window, false))
                FindLeftEnd(window, maximum, staff, m_profileScratch.data());
        }
        for (int k = 1; k + 1 < samples; ++k) {
            TStaveSample& sample = staff.samples[k];
            const CShortRect window = Window(std::max(0, sample.x - s), std::max(0, sample.TopLine() - 4 * u),
                                             std::min(width, sample.x + s),
                                             std::min(height, sample.BottomLine() + 4 * u));
            // A line must cross more than half of the window here; otherwise the sample keeps its
            // rows.
            if (profileOf(window, true) && maximum > (window.right - window.left) / 2)
                CentreStaffLines(window, maximum, staff.spacing, sample, m_profileScratch.data());
        }
        if (samples >= 2) {
            TStaveSample& last = staff.samples[samples - 1];
            const int xn = last.x;
            CShortRect window = Window(std::max(0, std::max(0, xn) - 2 * s), std::max(0, last.TopLine() - 4 * u),
                                       std::min(width, xn), std::min(height, last.BottomLine() + 4 * u));
            if (profileOf(window, true))
                CentreStaffLines(window, maximum, staff.spacing, last, m_profileScratch.data());
            // The margin is narrow, so that little beyond the staff's height enters the columns.
            // The rows are read again after centring, which therefore has to come first.
            const int m = std::max(2, (u + 1) / 2);
            window = Window(std::max(0, std::max(0, xn) - 2 * s), std::max(0, last.TopLine() - m),
                            std::min(width, xn + 8 * u), std::min(height, last.BottomLine() + m));
            if (profileOf(window, false))
                FindRightEnd(window, maximum, staff, m_profileScratch.data());
        }
    }
    bool any = false;
    for (int index = 0; index < table.count && index < kMaxStaves; ++index) {
        table.SetCurrent(index);
        // The call stands before the test of the flag, so the search runs for each staff even
        // after one has succeeded.
        any = FindEndBlock(table.staves[index], 0) != 0 || any;
    }
    if (any) {
        for (int index = 0; index < table.count && index < kMaxStaves; ++index) {
            table.SetCurrent(index);
            // Once one staff has an end block, the others are searched again in a window reaching
            // 2 * m_sixth farther right, and take limits from it even if no block shows.
            if (table.staves[index].endBlockInner == 0)
                FindEndBlock(table.staves[index], 2 * s);
        }
    }
}

// Derives the page's skew from the staves that drift the same way, as columns per row of drift,
// with the sign of the drift. The result is 0 if the staves are level or disagree.
int CStaffFinder::MeasureSkew(TStaveTable& table) const
{
    int rising = 0;
    int falling = 0;
    int level = 0;
    const int staves = std::clamp(table.count, 0, kMaxStaves);
    for (int i = 0; i < staves; ++i) {
        TStaveRecord& staff = table.staves[i];
        // Only staves longer than this have their drift measured anew; the rest enter the count
        // with the slope they already carry.
        if (staff.right - staff.left > 16 * m_context.m_sixth && staff.ValidSampleCount() > 0)
            staff.slope = staff.LastSample().TopLine() - staff.samples[0].TopLine();
        if (staff.slope > 15)
            ++rising;
        else if (staff.slope < -15)
            ++falling;
        else
            ++level;
    }
    // A direction needs all staves to agree, or at least 4 with one dissenter, or at least 7 with
    // two. Level staves count as dissenters.
    int direction = 0;
    if (rising + level == 0 && falling > 0)
        direction = -1;
    else if (falling + level == 0 && rising > 0)
        direction = 1;
    else if ((rising + level <= 1 && falling > 3) || (rising + level <= 2 && falling > 6))
        direction = -1;
    else if ((falling + level <= 1 && rising > 3) || (falling + level <= 2 && rising > 6))
        direction = 1;
    int skew = 0;
    if (direction != 0) {
        std::int64_t sum = 0;
        int count = 0;
        for (int i = 0; i < staves; ++i) {
            const TStaveRecord& staff = table.staves[i];
            const int drift = staff.slope;
            if (std::abs(drift) <= 15 || (drift > 0) != (direction > 0))
                continue;
            const int length = staff.right - staff.left;
            // Adding half the drift rounds the quotient: 2000 columns and a drift of 20 rows give
            // 100, a drift of -20 gives -100. The drift is over 15 in size here, so it cannot be
            // zero.
            sum += (length + std::abs(drift / 2)) / drift;
            ++count;
        }
        if (count > 0)
            skew = static_cast<int>((sum + (sum >= 0 ? count / 2 : -(count / 2))) / count);
    }
    table.skew = skew;
    return skew;
}

// If the page consists of linked pairs throughout and most group marks are present, the lacking
// ones are filled in. All pairs are checked before anything is written, so one unfitting pair
// leaves the table unchanged.
void CStaffFinder::CompletePairGroups(TStaveTable& table)
{
    const int staves = std::clamp(table.count, 0, kMaxStaves);
    if (staves == 0 || staves % 2 != 0)
        return;
    int lacking = 0;
    for (int i = 0; i < staves; i += 2) {
        // The upper staff must be linked downwards only and the lower upwards only; a staff linked
        // both ways belongs to a larger group.
        const int upper = table.staves[i].links & (kStaveLinkDown | kStaveLinkUp);
        const int lower = table.staves[i + 1].links & (kStaveLinkDown | kStaveLinkUp);
        if (upper != kStaveLinkDown || lower != kStaveLinkUp)
            return;
        lacking += (table.staves[i].groupLinks & 0x4) == 0 ? 1 : 0;
        lacking += (table.staves[i + 1].groupLinks & 0x8) == 0 ? 1 : 0;
    }
    // Fewer than half as many marks as staves may be lacking: with 6 staves, 2 are filled in and 3
    // are not.
    if (2 * lacking >= staves)
        return;
    for (int i = 0; i < staves; i += 2) {
        table.staves[i].groupLinks |= 0x4;
        table.staves[i + 1].groupLinks |= 0x8;
    }
}

} // namespace ov
