// The read-only queries of CRlePage: runs through a point, ink counts and
// profiles (see RlePage.h).

#include "Recognition/page/RlePage.h"

#include "Recognition/page/RleLineCounter.h"
#include "Recognition/page/RleRunCursor.h"

#include "Mac/MacMFC/Rect.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ov {

namespace {

// Records lie end to end, so neighbouring lines need no lookup. Behind the table's last record the
// result is the table's end and must not be read.
inline const std::uint16_t* NextRecord(const std::uint16_t* record)
{
    return record + record[0];
}

// Rows (columns) counted with the profile's extremes and rounded mean.
struct SProfileSums {
    // Has to start at the largest count a line can have, or the minimum could come out too low.
    int minimum;
    int maximum = 0;
    std::int64_t sum = 0;

    explicit SProfileSums(int start)
        : minimum(start)
    {
    }
    void Add(int count)
    {
        minimum = std::min(minimum, count);
        maximum = std::max(maximum, count);
        sum += count;
    }
    // Rounds halves up: a sum of 7 over 2 lines gives (7 + 1) / 2 = 4. There must be at least one
    // line, which the profiles ensure through IsValidRect.
    int Mean(int lines) const { return static_cast<int>((sum + lines / 2) / lines); }
};

} // namespace

// Right and bottom are exclusive, so they may equal the page's size; an empty or inverted
// rectangle fails.
bool CRlePage::IsValidRect(int left, int top, int right, int bottom) const
{
    return IsBuilt() && top >= 0 && left >= 0 && bottom <= GetHeight() && right <= GetWidth() && top < bottom
           && left < right;
}

// The search begins anew at pair 1 on every call, so nothing is carried over between calls.
int CRlePage::FindRun(int& position, int& end, const std::uint16_t* record, int length)
{
    int pair = 1;
    return RleFindRun(position, end, record, length, pair);
}

// On entry x is the point asked about; x and end come back as the run around it. Off the page the
// answer is an empty paper run: 0, 0 on the left or when the row has no record, and on a page 100
// wide x = 120 gives 100, 100.
int CRlePage::GetRowRun(int& x, int& end, int y) const
{
    const std::uint16_t* record = GetRowRecord(y);
    if (record == nullptr || x < 0) {
        x = end = 0;
        return kRlePaperRun;
    }
    if (x >= GetWidth()) {
        x = end = GetWidth();
        return kRlePaperRun;
    }
    return FindRun(x, end, record, GetWidth());
}

// The same for columns, with y as the point that is replaced by the run's start.
int CRlePage::GetColumnRun(int x, int& y, int& end) const
{
    const std::uint16_t* record = GetColumnRecord(x);
    if (record == nullptr || y < 0) {
        y = end = 0;
        return kRlePaperRun;
    }
    if (y >= GetHeight()) {
        y = end = GetHeight();
        return kRlePaperRun;
    }
    return FindRun(y, end, record, GetHeight());
}

std::uint16_t CRlePage::CountBlackInLine(int from, int to, const std::uint16_t* record)
{
    return static_cast<std::uint16_t>(CRleLineCounter().Count(from, to, record));
}

// Goes along the shorter side to visit fewer records: a box 10 wide and 200 high takes 10 columns,
// not 200 rows. The buffer therefore holds counts by column when the box is narrower than high,
// otherwise by row, and needs as many entries as the shorter side. A result of 0 means a blank box
// or a refused one.
std::int32_t CRlePage::CountBlackInRect(const CBox& box, std::int16_t* buffer) const
{
    // Added in 64 bits, so a huge box cannot wrap round and pass the test; the sums are narrowed
    // after the comparison with the page's size.
    const std::int64_t right = std::int64_t(box.x) + box.width;
    const std::int64_t bottom = std::int64_t(box.y) + box.height;
    if (buffer == nullptr || right > GetWidth() || bottom > GetHeight()
        || !IsValidRect(box.x, box.y, static_cast<int>(right), static_cast<int>(bottom)))
        return 0;
    std::int32_t total = 0;
    if (box.width < box.height) {
        const std::uint16_t* record = GetColumnRecord(box.x);
        CRleLineCounter counter;
        for (int i = 0; i < box.width; ++i, record = NextRecord(record)) {
            buffer[i] = static_cast<std::int16_t>(counter.Count(box.y, box.y + box.height, record));
            total += buffer[i];
        }
    } else {
        const std::uint16_t* record = GetRowRecord(box.y);
        CRleLineCounter counter;
        for (int i = 0; i < box.height; ++i, record = NextRecord(record)) {
            buffer[i] = static_cast<std::int16_t>(counter.Count(box.x, box.x + box.width, record));
            total += buffer[i];
        }
    }
    return total;
}

// Unlike CountBlackInRect it goes by columns whatever the shape of the box, so the buffer, which
// may be null, has one entry per column.
std::int32_t CRlePage::CountBlackByColumns(const CBox& box, std::int16_t* buffer) const
{
    const std::int64_t right = std::int64_t(box.x) + box.width;
    const std::int64_t bottom = std::int64_t(box.y) + box.height;
    if (right > GetWidth() || bottom > GetHeight()
        || !IsValidRect(box.x, box.y, static_cast<int>(right), static_cast<int>(bottom)))
        return 0;
    std::int32_t total = 0;
    const std::uint16_t* record = GetColumnRecord(box.x);
    CRleLineCounter counter;
    for (int i = 0; i < box.width; ++i, record = NextRecord(record)) {
        const int count = counter.Count(box.y, box.y + box.height, record);
        if (buffer != nullptr)
            buffer[i] = static_cast<std::int16_t>(count);
        total += count;
    }
    return total;
}

// Walks the segment in Bresenham's manner and keeps for each column the last y reached there.
// `rows` needs x1 - x0 + 1 entries. From (0, 0) to (2, 4) the walk passes y 0 and 1, then 2 and 3,
// then 4, leaving 1, 3, 4.
void CRlePage::LineRows(const TLineBand& band, std::int32_t* rows)
{
    if (band.x1 < band.x0)
        return;
    std::fill(rows, rows + (std::int64_t(band.x1) - band.x0 + 1), band.y1);
    const std::int64_t dx = std::int64_t(band.x1) - band.x0;
    const std::int64_t dy = std::llabs(std::int64_t(band.y1) - band.y0);
    const int sy = band.y0 < band.y1 ? 1 : -1;
    std::int64_t error = dx - dy;
    int x = band.x0;
    std::int64_t y = band.y0;
    // Each pass moves x, y or both, so dx + dy moves are enough to reach the end point.
    for (std::int64_t steps = dx + dy; steps >= 0 && x <= band.x1; --steps) {
        rows[x - band.x0] = static_cast<std::int32_t>(y);
        if (x == band.x1 && y == band.y1)
            break;
        // Both tests must use the error from before this step, or a diagonal move would be judged
        // wrongly.
        const std::int64_t twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            ++x;
        }
        if (twice < dx) {
            error += dx;
            y += sy;
        }
    }
}

// Counts the ink in `thickness` rows from the segment's y downward, column by column. The buffer
// must have an entry for each column. Returns 0 when x1 lies left of x0 and -1 when the band has
// more columns than kRleMaxBandColumns.
std::int32_t CRlePage::CountBlackAlongLine(const TLineBand& band, std::int16_t* buffer) const
{
    if (band.x1 < band.x0)
        return 0;
    const std::int64_t columns = std::int64_t(band.x1) - band.x0 + 1;
    if (columns > kRleMaxBandColumns)
        return -1;
    const int n = static_cast<int>(columns);
    // The y of the last point of the segment in each column.
    std::array<std::int32_t, kRleMaxBandColumns> ys;
    LineRows(band, ys.data());
    // Read as a signed 16-bit value; if that is zero or negative, the columns count nothing.
    const int thickness = static_cast<std::int16_t>(band.thickness);
    const int width = GetWidth();
    const int height = GetHeight();
    const std::uint16_t* record = nullptr;
    CRleLineCounter counter;
    std::int32_t total = 0;
    for (int i = 0; i < n; ++i) {
        const std::int64_t x = std::int64_t(band.x0) + i;
        const std::int64_t y = ys[i];
        int count = 0;
        // Columns off the page keep their buffer entry, with a count of 0.
        if (x >= 0 && x < width && IsBuilt()) {
            // The record has to advance even when the band leaves the page above or below, or
            // later columns would read the wrong one. Such a column counts 0; the band is not
            // clipped to the rows that remain.
            record = record == nullptr ? GetColumnRecord(static_cast<int>(x)) : NextRecord(record);
            if (thickness > 0 && y >= 0 && y + thickness <= height)
                count = counter.Count(static_cast<int>(y), static_cast<int>(y) + thickness, record);
        }
        buffer[i] = static_cast<std::int16_t>(count);
        total += count;
    }
    return total;
}

// Returns the spread between the fullest and the emptiest row. It is 0 for even rows as well as
// for a refused rectangle, which also sets the three outputs to 0.
int CRlePage::RowProfile(const CShortRect& rect, int& minimum, int& maximum, int& mean, std::int16_t* buffer) const
{
    if (!IsValidRect(rect.left, rect.top, rect.right, rect.bottom)) {
        minimum = maximum = mean = 0;
        return 0;
    }
    SProfileSums sums(rect.right - rect.left);
    const std::uint16_t* record = GetRowRecord(rect.top);
    CRleLineCounter counter;
    for (int y = rect.top; y < rect.bottom; ++y, record = NextRecord(record)) {
        const int count = counter.Count(rect.left, rect.right, record);
        if (buffer != nullptr)
            buffer[y - rect.top] = static_cast<std::int16_t>(count);
        sums.Add(count);
    }
    minimum = sums.minimum;
    maximum = sums.maximum;
    mean = sums.Mean(rect.bottom - rect.top);
    return maximum - minimum;
}

// RowProfile turned to columns, with the ink of the whole rectangle as an optional extra. `total`
// is not written when the rectangle is refused.
int CRlePage::ColumnProfile(const CShortRect& rect, int& minimum, int& maximum, int& mean, std::int16_t* buffer,
                            std::int32_t* total) const
{
    if (!IsValidRect(rect.left, rect.top, rect.right, rect.bottom)) {
        minimum = maximum = mean = 0;
        return 0;
    }
    SProfileSums sums(rect.bottom - rect.top);
    const std::uint16_t* record = GetColumnRecord(rect.left);
    CRleLineCounter counter;
    for (int x = rect.left; x < rect.right; ++x, record = NextRecord(record)) {
        const int count = counter.Count(rect.top, rect.bottom, record);
        if (buffer != nullptr)
            buffer[x - rect.left] = static_cast<std::int16_t>(count);
        sums.Add(count);
    }
    minimum = sums.minimum;
    maximum = sums.maximum;
    mean = sums.Mean(rect.right - rect.left);
    if (total != nullptr)
        *total = static_cast<std::int32_t>(sums.sum);
    return maximum - minimum;
}

// A rectangle wholly off the page comes out inverted, not empty: at width 100, left 120 and right
// 150 become 120 and 100, which IsValidRect turns down.
void CRlePage::ClipRect(CRect& rect) const
{
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, GetWidth());
    rect.bottom = std::min<LONG>(rect.bottom, GetHeight());
}

void CRlePage::ClipShortRect(CShortRect& rect) const
{
    rect.left = std::max<std::int16_t>(rect.left, 0);
    rect.top = std::max<std::int16_t>(rect.top, 0);
    // Compared as int and narrowed afterwards; the result is no greater than the old right side,
    // so it still fits.
    rect.right = static_cast<std::int16_t>(std::min<int>(rect.right, GetWidth()));
    rect.bottom = static_cast<std::int16_t>(std::min<int>(rect.bottom, GetHeight()));
}

} // namespace ov
