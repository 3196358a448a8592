// The page recogniser's profile segmentation of a measure area: the ink of
// the regions above, inside and below a staff, less the symbols already
// found, cut into column segments and then into blobs (see
// PageRecognizer.h).

#include "Recognition/PageRecognizer.h"

#include "Recognition/LocWorkArea.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Finds the ink still unaccounted for in one measure area of a staff and turns it into blobs.
// ComputeMeasureRegions lays three rectangles over the area; SegmentStaffBand profiles each, takes
// out the ink of known symbols and cuts the rest into column segments. MergeSegmentLists joins the
// three lists into boxList, and SplitSegmentsIntoBlobs widens those columns and cuts them by rows.
// The steps share the work area: a list's batch must be started before it is filled, and the
// profile buffer is overwritten from step to step. Results are clamped to 16 bits when stored.
std::int16_t RegionShort(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// The buffer is enlarged but never shrunk, so one buffer serves areas of differing width. Fetch
// data() after this call, since a resize may move the storage.
void GrowBuffer(std::vector<std::int16_t>& buffer, int values)
{
    if (values > 0 && buffer.size() < std::size_t(values))
        buffer.resize(std::size_t(values));
}

// Mean and maximum of the first n counts.
void ProfileStats(const std::int16_t* profile, int n, int& mean, int& maximum)
{
    // Counts can be negative here, as SubtractProfile may take out more than a column holds. The
    // maximum starts at 0 and never falls below it.
    long long sum = 0;
    maximum = 0;
    for (int i = 0; i < n; ++i) {
        sum += profile[i];
        maximum = std::max<int>(maximum, profile[i]);
    }
    // Rounded to the nearest whole: counts 1, 2 and 2 give (5 + 1) / 3 = 2. An empty range gives 0
    // instead of dividing by zero.
    mean = n > 0 ? static_cast<int>((sum + n / 2) / n) : 0;
}

} // namespace

namespace {

// The top and bottom line of the staff at column x.
struct SLines {
    int top = 0;
    int bottom = 0;
    int extra = 0;
    int count = 0;
};

SLines LinesAt(const TStaveRecord& staff, int x)
{
    TStaveSample section;
    section.x = x;
    StaffLinesAt(staff, section);
    return {section.TopLine(), section.BottomLine(), section.extra, section.lineCount};
}

// The mean of the staff's bottom (or top) line at the two columns.
int MeanLine(const TStaveRecord& staff, int x0, int x1, bool bottom)
{
    const SLines a = LinesAt(staff, x0);
    const SLines b = LinesAt(staff, x1);
    return bottom ? (a.bottom + b.bottom) >> 1 : (a.top + b.top) >> 1;
}

} // namespace

// Area a runs from barline entry a to entry a + 1; area 0 starts at the staff's left end and the
// last area stops at its right end. Entry 0 of the list is no barline, so Count() - 1 is the last
// area. A return of 0 ends the caller's loop over the areas.
int CPageRecognizer::ComputeMeasureRegions(int a, const TStaveTable& table, int staff, TStaffRegions& regions,
                                           const TBarlineList& barlines) const
{
    const int count = std::clamp(table.count, 0, kMaxStaves);
    if (staff < 0 || staff >= count)
        return 0;
    const TStaveRecord& current = table.staves[std::size_t(staff)];
    const TStaveRecord* previous = staff > 0 ? &table.staves[std::size_t(staff - 1)] : nullptr;
    const TStaveRecord* next = staff + 1 < count ? &table.staves[std::size_t(staff + 1)] : nullptr;
    const int u = std::max<int>(1, m_unit);
    const int s = current.spacing;
    const int last = std::clamp(barlines.Count() - 1, 0, kBarlineListEntries - 1);
    if (a < 0 || a > last)
        return 0;

    int xl = current.left + u;
    if (a > 0) {
        const int b = barlines.entries[std::size_t(a)].x1 - 1;
        // A barline within one spacing of the staff's right end has no measure after it.
        if (std::abs(current.right - b) <= s)
            return 0;
        // The area starts behind the barline's right edge, so signs that WriteSignatureEnds has
        // added to x1 are left out. lowerBound can push the start further right.
        xl = std::max(b, regions.lowerBound) + u;
    }
    const int xr = a == last ? current.right - u : barlines.entries[std::size_t(a + 1)].x0 - u;

    const SLines left = LinesAt(current, xl);
    const SLines right = LinesAt(current, xr);
    // c is the staff's middle row, averaged over both ends of the area because the staff may
    // slope. The regions are all placed from c and the staff height h.
    const int c = (left.top + right.top + left.bottom + right.bottom) / 4;
    const auto height = [](const SLines& lines) {
        const int grow = lines.count <= 3 ? 2 * lines.extra : 0;
        return lines.bottom - lines.top + grow;
    };
    const int h = (height(left) + height(right)) / 2;
    const int pageHeight = GetPageHeight();

    // Half a staff height beyond the outer lines on either side: with c = 200 and h = 40 the lines
    // lie at 180 and 220 and the region at 160 to 240.
    int top = c - h;
    int bottom = c + h;
    if (previous != nullptr) {
        const int g = MeanLine(*previous, xl, xr, true);
        // d is the gap between the upper staff's bottom line and this staff's top line, and the
        // region may take at most three quarters of it. With c = 200, h = 40 and g = 164, d is 16
        // and the top moves from 160 to 168, 12 rows above the line at 180.
        const int d = RegionShort((h >> 1) + top - g);
        top = std::max(top, top + (h >> 1) + (d >> 2) - d);
    } else {
        top = std::max(top, 0);
    }
    if (next != nullptr) {
        const int g = MeanLine(*next, xl, xr, false);
        const int d = RegionShort(g - bottom);
        bottom = std::min(bottom, bottom + d - (h >> 1) - (d >> 2));
    } else {
        bottom = std::min(bottom, pageHeight);
    }
    regions.inside = {RegionShort(xl), RegionShort(top), RegionShort(xr), RegionShort(bottom)};

    // Above: bounded by the nearest earlier staff whose band above is its
    // own to share (split parts of a staff carry flags and are stepped
    // over).
    int aboveTop = c - (h >> 1) - 2 * h;
    int floor = 0;
    for (int k = staff - 1; k >= 0; --k) {
        if (table.staves[std::size_t(k)].splitFlags == 0) {
            floor = MeanLine(table.staves[std::size_t(k)], xl, xr, true) + (h >> 2);
            break;
        }
    }
    aboveTop = std::max(aboveTop, floor);
    // Two staff heights upwards from the top line, so 100 to 180 for c = 200 and h = 40. When the
    // staff above leaves no room the rectangle is empty, and SegmentStaffBand then skips the whole
    // area.
    regions.above = {RegionShort(xl), RegionShort(aboveTop), RegionShort(xr), RegionShort(c - (h >> 1))};

    int belowTop = c + (h >> 1);
    int belowBottom = c + (h >> 1) + 2 * h;
    if (next != nullptr) {
        belowBottom = std::min(belowBottom, MeanLine(*next, xl, xr, false) - (h >> 2));
        // Keeps the top from passing the bottom when the next staff lies very close; the region is
        // then empty rather than inverted.
        belowTop = std::min(belowTop, belowBottom);
    } else {
        belowBottom = std::min(belowBottom, pageHeight);
    }
    regions.below = {RegionShort(xl), RegionShort(belowTop), RegionShort(xr), RegionShort(belowBottom)};
    return 1;
}

// Each run of columns at or above the threshold gives one entry: left column in page terms, width,
// largest count, and 0 for a row that SegmentStaffBand fills in. With threshold 5, counts 2, 6, 9,
// 3 from column 100 give 101, 2, 9, 0. Runs that no longer fit into the list are dropped.
int CPageRecognizer::SegmentProfile(int threshold, const CShortRect& region, const std::int16_t* profile,
                                    TSegmentList& list) const
{
    const int n = region.right - region.left;
    int k = 0;
    while (k < n && list.Used() + 4 <= kSegmentListValues) {
        if (profile[k] < threshold) {
            ++k;
            continue;
        }
        const int first = k;
        int largest = 0;
        while (k < n && profile[k] >= threshold)
            largest = std::max<int>(largest, profile[k++]);
        list.Append(region.left + first, k - first, largest, 0);
    }
    return list.EntryCount();
}

// The two profiles start at different columns, so each is indexed from its own rectangle's left
// edge. Returns 0 and changes nothing when the rectangles do not meet.
int CPageRecognizer::SubtractProfile(const CShortRect& region, std::int16_t* profile, const CShortRect& symbol,
                                     const std::int16_t* symbolProfile) const
{
    CShortRect shared;
    if (!IntersectShortRects(shared, region, symbol))
        return 0;
    for (int x = shared.left; x < shared.right; ++x)
        profile[x - region.left] = RegionShort(profile[x - region.left] - symbolProfile[x - symbol.left]);
    return 1;
}

namespace {

// Removes from the region's profile the ink of the list's symbols that meet
// the region, each widened by the space s and reaching the region's top
// (toTop) or bottom; a symbol does not take columns the one before took.
void RemoveSymbols(const CPageRecognizer& recognizer, const CShortRect& region, std::int16_t* profile,
                   const TSegmentList& symbols, bool toTop, int s, std::vector<std::int16_t>& symbolProfile)
{
    bool first = true;
    int previousRight = 0;
    for (int k = 0; k < symbols.EntryCount(); ++k) {
        CShortRect cut;
        if (!IntersectShortRects(cut, symbols.RectAt(k), region))
            continue;
        // The edge is remembered before widening. The last cut reached previousRight + s, so the
        // next one starts there and does not subtract the same columns again: with s = 5, symbols
        // at 10 to 20 and 23 to 30 give cuts at 5 to 25 and 25 to 35. This counts on symbols
        // sorted from left to right.
        const int right = cut.right;
        recognizer.InflateRectInPage(cut, s, 0);
        if (!first && cut.left <= previousRight + s)
            cut.left = RegionShort(previousRight + s);
        first = false;
        previousRight = right;
        // Widening can pass the region's edge, and moving the left side can leave nothing, so the
        // cut is clipped once more.
        if (!IntersectShortRects(cut, cut, region))
            continue;
        // The cut also covers the rows between the symbol and the region's edge, so ink lying
        // there goes with it.
        if (toTop)
            cut.top = region.top;
        else
            cut.bottom = region.bottom;
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        GrowBuffer(symbolProfile, cut.right - cut.left);
        recognizer.m_rlePage.ColumnProfile(cut, minimum, maximum, mean, symbolProfile.data());
        recognizer.SubtractProfile(region, profile, cut, symbolProfile.data());
    }
}

} // namespace

// s is the staff's spacing and g its lineInk, as SegmentMeasureAreas passes them. With an empty
// region above it returns 0 before any batch is started, and the lists keep what earlier areas
// gave.
int CPageRecognizer::SegmentStaffBand(int s, int g, TLocWorkArea& work, const TStaffRegions& regions) const
{
    if (regions.above.IsEmpty())
        return 0;
    struct SRegion {
        const CShortRect& rect;
        const TSegmentList& symbols;
        bool toTop;
        TSegmentList& segments;
        bool inside;
    };
    const SRegion parts[3] = {
        {regions.above, work.symbolsA, true, work.above, false},
        {regions.inside, work.symbolsA, true, work.inside, true},
        {regions.below, work.symbolsB, false, work.below, false},
    };
    for (const SRegion& part : parts) {
        // The batch is started even for a region that is then skipped; otherwise the merge would
        // take the previous area's segments again.
        part.segments.StartBatch();
        const int n = part.rect.right - part.rect.left;
        if (part.rect.IsEmpty())
            continue;
        GrowBuffer(work.profile, n);
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        if (m_rlePage.ColumnProfile(part.rect, minimum, maximum, mean, work.profile.data()) == 0 && maximum == 0)
            continue;
        RemoveSymbols(*this, part.rect, work.profile.data(), part.symbols, part.toTop, s, work.secondProfile);
        ProfileStats(work.profile.data(), n, mean, maximum);
        // One and a half spacings of ink on top of the usual level, which is g inside the staff
        // and the mean of the remaining ink outside it. With s = 10 and g = 8 the inside threshold
        // is 23; a mean of 4 outside gives 19.
        const int threshold = s + (s >> 1) + (part.inside ? g : mean);
        const int before = part.segments.Used();
        SegmentProfile(threshold, part.rect, work.profile.data(), part.segments);
        // Fills in the row that SegmentProfile left at 0, in the entries just added and no others.
        for (int v = before; v < part.segments.Used(); v += 4)
            part.segments.values[std::size_t(v + 3)] = RegionShort((part.rect.top + part.rect.bottom) / 2);
    }
    work.boxList.StartBatch();
    MergeSegmentLists(work.boxList, work.above, work.inside, work.below);
    SplitSegmentsIntoBlobs(s, g, work, regions);
    return 1;
}

// A three-way merge by left column: SegmentProfile scans from left to right, so each batch is
// sorted and comparing the three heads is enough. A box is widened by half a unit on each side,
// and a segment starting far enough inside the last box joins it. With u = 8 a segment at 100, 20
// wide, becomes 96 to 124, and the next one joins if it starts at 120 or earlier.
int CPageRecognizer::MergeSegmentLists(TSegmentList& boxes, TSegmentList& above, TSegmentList& inside,
                                       TSegmentList& below) const
{
    const int u = std::max<int>(1, m_unit);
    const int u2 = u & ~1;
    const int tol = u2 < 4 ? 2 : u >> 1;
    // Ties: inside first, then below, then above.
    TSegmentList* lists[3] = {&inside, &below, &above};
    int heads[3];
    for (int i = 0; i < 3; ++i) {
        heads[i] = lists[i]->BatchStart();
        // The end mark after the last entry; the list keeps room for it.
        lists[i]->values[std::size_t(std::min(lists[i]->Used(), kSegmentListValues))] = 32767;
    }
    while (boxes.Used() < kSegmentListValues) {
        int pick = -1;
        for (int i = 0; i < 3; ++i) {
            if (heads[i] >= lists[i]->Used())
                continue;
            if (pick < 0 || lists[i]->values[std::size_t(heads[i])] < lists[pick]->values[std::size_t(heads[pick])])
                pick = i;
        }
        if (pick < 0)
            break;
        const std::int16_t* taken = &lists[pick]->values[std::size_t(heads[pick])];
        heads[pick] += 4;
        const int x = taken[0];
        const int width = taken[1];
        const int third = taken[2];
        if (boxes.Used() > 4) {
            std::int16_t* last = &boxes.values[std::size_t(boxes.Used() - 4)];
            if (x - (last[0] + last[1]) <= tol - u) {
                const int left = std::min<int>(last[0], x - (u >> 1));
                const int right = std::max(last[0] + last[1], x + width + u2);
                last[0] = RegionShort(left);
                last[1] = RegionShort(right - left);
                last[2] = RegionShort(std::max<int>(last[2], third >> 2));
                continue;
            }
        }
        boxes.Append(x - (u >> 1), width + u2, std::max(third >> 2, 2 * u), taken[3]);
    }
    return boxes.EntryCount();
}

// Works in two passes because one buffer holds first the column counts and then the row counts of
// each entry: the widening must be finished before the first row profile overwrites the columns.
int CPageRecognizer::SplitSegmentsIntoBlobs(int s, int g, TLocWorkArea& work, const TStaffRegions& regions) const
{
    TSegmentList& boxes = work.boxList;
    CShortRect band;
    if (!UnionRect16(band, regions.above, regions.below) || boxes.BatchStart() >= boxes.Used())
        return 1;
    const int n = band.right - band.left;
    GrowBuffer(work.profile, std::max<int>(n, band.bottom - band.top));
    int minimum = 0;
    int maximum = 0;
    int mean = 0;
    m_rlePage.ColumnProfile(band, minimum, maximum, mean, work.profile.data());
    RemoveSymbols(*this, band, work.profile.data(), work.symbolsA, true, s, work.secondProfile);
    RemoveSymbols(*this, band, work.profile.data(), work.symbolsB, false, s, work.secondProfile);
    ProfileStats(work.profile.data(), n, mean, maximum);
    // A column counts as ink from a quarter of the way between mean and maximum, but never below g
    // + s. With mean 10, maximum 50, g = 8 and s = 10 this is max(20, 18) = 20.
    const int h = std::max(mean + (maximum - mean) / 4, g + s);

    // Widen the new entries to the band's ink; an entry reaching into the
    // one before joins it.
    struct SEntry {
        int x;
        int width;
    };
    // One slot for each entry the list can hold; a box adds at most one, so the array cannot
    // overflow.
    std::array<SEntry, kSegmentListValues / 4> entries{};
    int count = 0;
    const std::int16_t* counts = work.profile.data();
    for (int v = boxes.BatchStart(); v + 4 <= boxes.Used(); v += 4) {
        int left = boxes.values[std::size_t(v)] - band.left;
        int right = left + boxes.values[std::size_t(v + 1)];
        right = std::clamp(right, 0, n);
        while (right < n && counts[right] >= h)
            ++right;
        left = std::clamp(left, -1, n - 1);
        while (left >= 0 && counts[left] >= h)
            --left;
        const SEntry widened{band.left + left, right - left};
        if (count > 0) {
            SEntry& before = entries[std::size_t(count - 1)];
            const int end = before.x + before.width;
            const int newEnd = widened.x + widened.width;
            if ((widened.x >= before.x && widened.x < end) || (newEnd >= before.x && newEnd < end)) {
                const int x = std::min(before.x, widened.x);
                before.width = std::max(end, newEnd) - x;
                before.x = x;
                continue;
            }
        }
        entries[std::size_t(count++)] = widened;
    }

    // Each entry becomes the blobs of its rows.
    boxes.values[0] = boxes.values[1];
    // Half a spacing, rounded up: with s = 11 a run must be taller than 6 rows to become a blob,
    // which drops specks.
    const int minimumRun = s - (s >> 1);
    for (int e = 0; e < count; ++e) {
        const SEntry& entry = entries[std::size_t(e)];
        CShortRect column{RegionShort(entry.x), band.top, RegionShort(entry.x + entry.width), band.bottom};
        // The column is cut down to the free rows: symbolsA push its top down and symbolsB pull
        // its bottom up. When the two meet nothing is left, and the entry gives no blob.
        for (int k = 0; k < work.symbolsA.EntryCount(); ++k) {
            const CShortRect symbol = work.symbolsA.RectAt(k);
            if (ShortRectsOverlapInX(symbol, column) && symbol.bottom > column.top && symbol.top < column.bottom)
                column.top = std::max(column.top, symbol.bottom);
        }
        for (int k = 0; k < work.symbolsB.EntryCount(); ++k) {
            const CShortRect symbol = work.symbolsB.RectAt(k);
            if (ShortRectsOverlapInX(symbol, column) && symbol.bottom > column.top && symbol.top < column.bottom)
                column.bottom = std::min(column.bottom, symbol.top);
        }
        if (column.IsEmpty())
            continue;
        const int rows = column.bottom - column.top;
        m_rlePage.RowProfile(column, minimum, maximum, mean, work.profile.data());
        const std::int16_t* ink = work.profile.data();
        int r = 0;
        while (r < rows) {
            if (ink[r] == 0) {
                ++r;
                continue;
            }
            // A single empty row is bridged: ink 3, 0, 2, 0, 0 is one run from row 0 to row 2 with
            // height 3. The final inked row is kept in last, so empty rows at the end are not
            // measured.
            const int first = r;
            int last = r;
            // A run ends at two empty rows in a row, or at the last row.
            while (r < rows && !(ink[r] == 0 && (r + 1 >= rows || ink[r + 1] == 0))) {
                if (ink[r] != 0)
                    last = r;
                ++r;
            }
            const int height = last - first + 1;
            if (height > minimumRun && boxes.Used() < kSegmentListValues)
                boxes.Append(entry.x, entry.width, height, column.top + (first + last) / 2);
        }
    }
    return 1;
}

// Keeps the list sorted by left edge, then by top. Value 0 is the number of values in use,
// including a header of four, and value 1 is the place of the latest insertion. Returns 0 and
// leaves the list alone when four more values do not fit. A rectangle equal in left and top goes
// in front of the one already there.
int InsertStaffSymbolRect(const CShortRect& box, TStaffSymbolList& list)
{
    // A list whose first value is 0 is taken as holding just its header.
    const int used = std::max<int>(list[0], 4);
    if (used + 4 > static_cast<int>(list.size()))
        return 0;
    int place = 4;
    while (place < used
           && (list[std::size_t(place)] < box.left
               || (list[std::size_t(place)] == box.left && list[std::size_t(place + 1)] < box.top)))
        place += 4;
    // Copied from the end backwards, because source and target overlap.
    std::copy_backward(list.begin() + place, list.begin() + used, list.begin() + used + 4);
    list[std::size_t(place)] = box.left;
    list[std::size_t(place + 1)] = box.top;
    list[std::size_t(place + 2)] = box.right;
    list[std::size_t(place + 3)] = box.bottom;
    list[0] = static_cast<std::int16_t>(used + 4);
    list[1] = static_cast<std::int16_t>(place);
    return 1;
}

} // namespace ov
