/*
 * Measures the ink profile of a page rectangle by columns or by rows and hands it back as a view.
 * The view points into the caller's buffer and owns nothing, so it must not outlive that buffer,
 * and a second profile written there changes the first view's values.
 */
#include "Recognition/locators/ProfileView.h"

#include "Recognition/page/RlePage.h"

#include <algorithm>

namespace ov {

int TProfileView::MeanOf(int from, int to) const
{
    from = std::max(from, 0);
    to = std::min(to, count - 1);
    // An empty view ends here too, as its count of 0 makes to -1.
    if (to < from)
        return 0;
    int sum = 0;
    for (int i = from; i <= to; ++i)
        sum += values[i];
    const int n = to - from + 1;
    return (sum + n / 2) / n;
}

namespace {

TProfileView Profile(const CRlePage& page, const TRect16& rect, TWorkSpan buffer, bool columns)
{
    TProfileView view;
    const int length = columns ? rect.right - rect.left : rect.bottom - rect.top;
    if (rect.right <= rect.left || rect.bottom <= rect.top || !buffer.Holds(length))
        return view;
    // The borrowed buffer may still hold an earlier profile, so the entries about to be used are
    // cleared first.
    std::fill(buffer.data, buffer.data + length, std::int16_t(0));
    if (columns)
        page.ColumnProfile(rect, view.minimum, view.maximum, view.mean, buffer.data);
    else
        page.RowProfile(rect, view.minimum, view.maximum, view.mean, buffer.data);
    view.values = buffer.data;
    view.count = length;
    return view;
}

} // namespace

TProfileView ColumnsOf(const CRlePage& page, const TRect16& rect, TWorkSpan buffer)
{
    return Profile(page, rect, buffer, true);
}

TProfileView RowsOf(const CRlePage& page, const TRect16& rect, TWorkSpan buffer)
{
    return Profile(page, rect, buffer, false);
}

// The coordinates must fit 16 bits, as the casts do not check them.
TRect16 MakeRect16(int left, int top, int right, int bottom)
{
    return {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
            static_cast<std::int16_t>(bottom)};
}

} // namespace ov
