// CLeftoverClassifier: the segmentation of the page into leftover objects.

#include "Recognition/classification/LeftoverClassifier.h"

#include "Recognition/page/RleLineCounter.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/classification/rests/RestShapeRecognizer.h"
#include "Recognition/locators/marks/SymbolVerifier.h"
#include "Recognition/locators/stems/WholeNoteRecognizer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace ov {

namespace {

// Objects are added 200 at a time once the first 1000 are used.
constexpr std::size_t kInitialObjects = 1000;
constexpr std::size_t kObjectGrowth = 200;

// All four edges belong to the rectangle, so objects that merely share an edge pixel count as
// touching.
bool CornerInside(int x, int y, const CShortRect& r)
{
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// Looks one way only. A small rectangle inside a large one has its corners in the large one but
// not the reverse, so callers ask in both directions.
bool AnyCornerInside(const CShortRect& a, const CShortRect& b)
{
    return CornerInside(a.left, a.top, b) || CornerInside(a.left, a.bottom, b) || CornerInside(a.right, a.top, b)
           || CornerInside(a.right, a.bottom, b);
}

// Coordinates are narrowed to 16 bits, so they must not exceed 32767.
CShortRect MakeRect(int left, int top, int right, int bottom)
{
    return CShortRect{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                      static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
}

} // namespace

// Only borrows the pointers and reserves room; the list stays empty until Segment runs. It stands
// in a file that includes the recogniser headers because the unique_ptr members need complete
// types here too.
CLeftoverClassifier::CLeftoverClassifier(const CRlePage* page, const TStaveTable* staffTable, std::uint32_t options,
                                         CLocPage* pageStore)
    : m_pRle(page)
    , m_pStaffTable(staffTable)
    , m_options(options)
    , m_pPageStore(pageStore)
{
    m_objects.reserve(kInitialObjects);
}

// The stages below the bands read their ranges with the far edge included
// (a range ends on its last ink row or column, or one past it), cut to the
// page.
std::vector<int> CLeftoverClassifier::RowCounts(const CShortRect& rect) const
{
    // The last row is included but cut to the page. A rectangle starting below the page gives an
    // empty vector, and a row without a record keeps the count 0.
    const int bottom = std::min(static_cast<int>(rect.bottom), m_pRle->GetHeight() - 1);
    std::vector<int> counts(static_cast<std::size_t>(std::max(0, bottom - rect.top + 1)), 0);
    const int left = std::max(0, static_cast<int>(rect.left));
    // The counter takes an exclusive end, hence the 1 added to the inclusive right edge.
    const int right = std::min(m_pRle->GetWidth(), rect.right + 1);
    CRleLineCounter counter;
    for (std::size_t i = 0; i < counts.size() && left < right; ++i) {
        if (const std::uint16_t* record = m_pRle->GetRowRecord(rect.top + static_cast<int>(i)))
            counts[i] = counter.Count(left, right, record);
    }
    return counts;
}

// The same as RowCounts with the axes swapped: entry 0 belongs to column rect.left, so a rectangle
// from 10 to 19 gives ten entries when the page is wide enough.
std::vector<int> CLeftoverClassifier::ColumnCounts(const CShortRect& rect) const
{
    const int right = std::min(static_cast<int>(rect.right), m_pRle->GetWidth() - 1);
    std::vector<int> counts(static_cast<std::size_t>(std::max(0, right - rect.left + 1)), 0);
    const int top = std::max(0, static_cast<int>(rect.top));
    const int bottom = std::min(m_pRle->GetHeight(), rect.bottom + 1);
    CRleLineCounter counter;
    for (std::size_t i = 0; i < counts.size() && top < bottom; ++i) {
        if (const std::uint16_t* record = m_pRle->GetColumnRecord(rect.left + static_cast<int>(i)))
            counts[i] = counter.Count(top, bottom, record);
    }
    return counts;
}

// Walks 2 * staves + 1 bands from top to bottom, odd ones on the staves and even ones in the gaps.
// With two staves these are 0 above, 1 on the first staff, 2 between, 3 on the second and 4 below.
// Each band goes through SplitColumns, SplitRows, SplitColumnsByMinimum and AddObjectRows before
// its pieces become objects. Without a built page or a staff table the list is left empty.
void CLeftoverClassifier::Segment()
{
    m_objects.clear();
    m_claimed.clear();
    if (m_pRle == nullptr || !m_pRle->IsBuilt() || m_pStaffTable == nullptr)
        return;
    const int staves = std::clamp(m_pStaffTable->count, 0, kMaxStaves);
    const int pageHeight = m_pRle->GetHeight();
    auto staffOf = [&](int n) -> const TStaveRecord& { return m_pStaffTable->staves[std::size_t(n)]; };
    auto heightOf = [&](int n) { return staffOf(n).FirstSample().BottomLine() - staffOf(n).FirstSample().TopLine(); };
    auto topLine = [&](int n) { return std::min(staffOf(n).FirstSample().TopLine(), staffOf(n).LastSample().TopLine()); };
    auto bottomLine = [&](int n) {
        return std::max(staffOf(n).FirstSample().BottomLine(), staffOf(n).LastSample().BottomLine());
    };
    for (int i = 0; i <= 2 * staves && staves > 0; ++i) {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        int h = 0;
        if (i % 2 == 1) {
            if ((m_options & kLeftoverStaffBands) == 0)
                continue;
            const int n = i / 2;
            left = staffOf(n).left;
            right = staffOf(n).right;
            h = heightOf(n);
            // A staff band reaches half a staff height past the outer lines: lines at 200 and 240
            // give rows 180 to 260. It therefore overlaps the gap bands, and pieces found in both
            // are joined when they are added.
            top = std::max(0, topLine(n) - h / 2);
            bottom = std::min(pageHeight, bottomLine(n) + h / 2);
        } else {
            if ((m_options & kLeftoverGapBands) == 0)
                continue;
            if (i == 0) {
                left = staffOf(0).left;
                right = staffOf(0).right;
                top = 0;
                bottom = topLine(0);
                h = heightOf(0);
            } else if (i == 2 * staves) {
                const int n = staves - 1;
                left = staffOf(n).left;
                right = staffOf(n).right;
                top = bottomLine(n);
                bottom = pageHeight;
                h = heightOf(n);
            } else {
                const int upper = i / 2 - 1;
                const int lower = i / 2;
                left = std::min(staffOf(upper).left, staffOf(lower).left);
                right = std::max(staffOf(upper).right, staffOf(lower).right);
                // On a sloping staff the higher end of the upper staff's bottom line and the lower
                // end of the lower staff's top line are used, so no wedge of the gap is left out.
                top = std::max(0, std::min(staffOf(upper).FirstSample().BottomLine(),
                                           staffOf(upper).LastSample().BottomLine()));
                bottom = std::max(staffOf(lower).FirstSample().TopLine(), staffOf(lower).LastSample().TopLine());
                h = (heightOf(upper) + heightOf(lower)) / 2;
            }
        }
        left = std::max(0, left);
        right = std::min(m_pRle->GetWidth(), right);
        if (left >= right || top >= bottom)
            continue;
        // The window is half the staff height, so a staff 40 rows high limits a bump to fewer than
        // 20 columns.
        SplitColumns(MakeRect(left, top, right, bottom), h / 2);
    }
}

// Finds bumps in the column profile: a steep rise followed within the window by a fall that
// cancels it. Counts 0, 2, 5, 5, 3, 0 become differences 2, 3, 0, -2, -3, 0 and, once gathered, 5,
// 0, 0, 0, -5, 0. The rise at 0 and the fall at 4 cancel exactly, so columns 0 to 4 go to
// SplitRows.
void CLeftoverClassifier::SplitColumns(const CShortRect& band, int window)
{
    // The band's right and bottom are exclusive.
    std::vector<int> entries =
        ColumnCounts(MakeRect(band.left, band.top, band.right - 1, band.bottom - 1));
    const int w = static_cast<int>(entries.size());
    if (w == 0)
        return;
    // Differences of neighbouring columns.
    for (int i = 0; i + 1 < w; ++i)
        entries[std::size_t(i)] = entries[std::size_t(i + 1)] - entries[std::size_t(i)];
    // The last column has no right neighbour to differ from.
    entries[std::size_t(w - 1)] = 0;
    // Each rise becomes one entry at its first position, each fall one at
    // its last.
    enum class EState { Flat, Rising, Falling };
    EState state = EState::Flat;
    int g = 0;
    for (int i = 0; i < w; ++i) {
        int& v = entries[std::size_t(i)];
        switch (state) {
        case EState::Flat:
            if (v > 0) {
                state = EState::Rising;
                g = i;
            } else if (v < 0) {
                state = EState::Falling;
                g = i;
            }
            break;
        case EState::Rising:
            if (v == 0) {
                state = EState::Flat;
            } else if (v > 0) {
                entries[std::size_t(g)] += v;
                v = 0;
            } else {
                state = EState::Falling;
                g = i;
            }
            break;
        case EState::Falling:
            if (v < 0) {
                // A fall is carried forward entry by entry, so its whole drop ends up on the last
                // falling column, the right edge of the bump.
                v += entries[std::size_t(i - 1)];
                entries[std::size_t(i - 1)] = 0;
            } else if (v == 0) {
                state = EState::Flat;
            } else {
                state = EState::Rising;
                g = i;
            }
            break;
        }
    }
    // A rise of 4 or more and the fall that best brings it back within the
    // window make a bump.
    for (int i = 0; i < w;) {
        if (entries[std::size_t(i)] < 4) {
            ++i;
            continue;
        }
        int sum = entries[std::size_t(i)];
        int best = INT_MAX;
        int l = i;
        for (int j = i + 1; j < w && j - i <= window - 1; ++j) {
            sum += entries[std::size_t(j)];
            // Only falls can close a bump. Among equally good ones the first stays, because the
            // comparison is strict.
            if (entries[std::size_t(j)] < 0 && std::abs(sum) < best) {
                best = std::abs(sum);
                l = j;
            }
        }
        if (l - i > 1)
            SplitRows(MakeRect(band.left + i, band.top, band.left + l, band.bottom));
        // Resumes two past the middle of the bump, so a rise in its right half can open another,
        // overlapping one. When no fall was found l equals i and the scan moves on by 2, so it
        // always advances.
        i = (i + l) / 2 + 2;
    }
}

// A run starts at a row with more than one pixel but ends only at an empty row, so thin rows
// within a shape do not cut it. Rows 0, 1, 3, 2, 1, 0 give start 2 and end 5, the first blank row
// after the ink.
template <typename Handle> void CLeftoverClassifier::ForEachRowRun(const CShortRect& rect, Handle handle) const
{
    const std::vector<int> rows = RowCounts(rect);
    const int n = static_cast<int>(rows.size());
    for (int r = 0; r < n;) {
        while (r < n && rows[std::size_t(r)] <= 1)
            ++r;
        if (r >= n)
            break;
        const int start = r;
        while (r < n && rows[std::size_t(r)] != 0)
            ++r;
        // Ink reaching the last row ends the run at that row.
        const int end = r < n ? r : n - 1;
        handle(start, end);
        if (r >= n)
            break;
    }
}

// The runs are counted from the rectangle's top, so it is added back to obtain page rows.
void CLeftoverClassifier::SplitRows(const CShortRect& rect)
{
    ForEachRowRun(rect, [&](int start, int end) {
        SplitColumnsByMinimum(MakeRect(rect.left, rect.top + start, rect.right, rect.top + end));
    });
}

// Cuts where the columns fall back towards the least count, which discounts ink common to all
// columns, such as staff lines. For 5, 5, 9, 8, 7, 6, 5 the least is 5: a piece starts above 7, at
// index 2, goes on while the count is at least 7, and ends at index 5. If no column exceeds the
// least by more than 2, nothing is added.
void CLeftoverClassifier::SplitColumnsByMinimum(const CShortRect& rect)
{
    const std::vector<int> columns = ColumnCounts(rect);
    const int n = static_cast<int>(columns.size());
    if (n == 0)
        return;
    const int least = *std::min_element(columns.begin(), columns.end());
    for (int c = 0; c < n;) {
        while (c < n && columns[std::size_t(c)] <= least + 2)
            ++c;
        if (c >= n)
            break;
        const int start = c;
        while (c < n && columns[std::size_t(c)] >= least + 2)
            ++c;
        const int end = c < n ? c : n - 1;
        AddObjectRows(MakeRect(rect.left + start, rect.top, rect.left + end, rect.bottom));
        if (c >= n)
            break;
    }
}

// The column cut can leave blank rows in the narrower piece, so the rows are split once more, and
// each run becomes an object or joins one.
void CLeftoverClassifier::AddObjectRows(const CShortRect& rect)
{
    ForEachRowRun(rect, [&](int start, int end) {
        AddObject(MakeRect(rect.left, rect.top + start, rect.right, rect.top + end), true);
    });
}

void CLeftoverClassifier::AddObject(const CShortRect& rect, bool merge)
{
    if (merge && MergeIntoObject(rect))
        return;
    // Reserving explicitly makes the list grow by a fixed amount instead of the vector's own
    // growth rule.
    if (m_objects.size() == m_objects.capacity())
        m_objects.reserve(m_objects.size() + kObjectGrowth);
    m_objects.push_back(rect);
    m_claimed.push_back(false);
}

// Searches from the newest object back. The union may touch further objects, so it is added with
// merging on, and the two methods call each other until nothing touches. This ends because each
// merge takes one object out of the list first. Spans 10 to 20 and 18 to 30 overlapping in height
// become 10 to 30.
bool CLeftoverClassifier::MergeIntoObject(const CShortRect& rect)
{
    for (std::size_t k = m_objects.size(); k-- > 0;) {
        // Copied, because RemoveObject overwrites this slot with the last object before the union
        // is formed.
        const CShortRect o = m_objects[k];
        const CShortRect plain = MakeRect(std::abs(o.left), o.top, o.right, o.bottom);
        if (!AnyCornerInside(plain, rect) && !AnyCornerInside(rect, plain))
            continue;
        RemoveObject(static_cast<int>(k));
        AddObject(MakeRect(std::min(plain.left, rect.left), std::min(plain.top, rect.top),
                           std::max(plain.right, rect.right), std::max(plain.bottom, rect.bottom)),
                  true);
        // The removal and the addition have changed the list, so the loop must not go on with its
        // old index.
        return true;
    }
    return false;
}

} // namespace ov
