// The page context's set-up and its profile queries on windows that may
// reach past the page: the barline tests measure around candidates near the
// page's edges, and the run-length page answers only windows inside it.

#include "Recognition/page/PageContext.h"

#include <algorithm>

namespace ov {

// A dpi of 0 counts as 300, which gives a unit of 4 and a sixth of 50. Below 128 dpi the unit is
// 1, never 0.
SResolutionUnits ResolutionUnitsFromDpi(int dpi)
{
    SResolutionUnits units;
    units.dpi = static_cast<std::int16_t>(dpi == 0 ? 300 : dpi);
    units.unit = static_cast<std::int16_t>(std::max(1, units.dpi >> 6));
    units.sixth = static_cast<std::int16_t>(units.dpi / 6);
    return units;
}

// The end is exclusive: the values 3, 9, 5 give 6. A null list or an empty span gives 0, which the
// arpeggio test then takes as an edge without waves.
int GetProfileRange(const std::int16_t* values, int start, int end)
{
    if (values == nullptr || start >= end)
        return 0;
    const auto [low, high] = std::minmax_element(values + start, values + end);
    return *high - *low;
}

// The run-length page is handed the addresses of this object's own members, so they must stay in
// place while it uses them.
CPageContext::CPageContext()
    : m_rlePage(&m_pageGeometry, &m_sixth, &m_unit)
{
}

CShortRect CPageContext::ClipToPage(int left, int top, int right, int bottom) const
{
    const int width = GetPageWidth();
    const int height = GetPageHeight();
    // Clamps before narrowing, so that a far-off int cannot wrap around in 16 bits. A window
    // wholly beyond an edge collapses onto it and is empty.
    const auto cut = [](int value, int limit) { return static_cast<std::int16_t>(std::clamp(value, 0, limit)); };
    return {cut(left, width), cut(top, height), cut(right, width), cut(bottom, height)};
}

CPageContext::SProfileStats CPageContext::ColumnStatsInPage(int left, int top, int right, int bottom,
                                                            std::vector<std::int16_t>* profile) const
{
    const CShortRect window = ClipToPage(left, top, right, bottom);
    SProfileStats stats;
    // The profile is as wide as the clipped window, and its first value belongs to the clipped
    // left: asking for columns -5 to 20 gives 20 values starting at column 0. It is sized before
    // the empty test, so old values never survive.
    if (profile != nullptr)
        profile->assign(std::size_t(std::max(0, window.right - window.left)), 0);
    if (window.IsEmpty())
        return stats;
    m_rlePage.ColumnProfile(window, stats.minimum, stats.maximum, stats.mean,
                            profile != nullptr ? profile->data() : nullptr);
    return stats;
}

CPageContext::SProfileStats CPageContext::RowStatsInPage(int left, int top, int right, int bottom) const
{
    const CShortRect window = ClipToPage(left, top, right, bottom);
    SProfileStats stats;
    if (!window.IsEmpty())
        m_rlePage.RowProfile(window, stats.minimum, stats.maximum, stats.mean, nullptr);
    return stats;
}

// Returns whether the grown rectangle fitted the page unchanged; otherwise `rect` is left clipped.
// One that is empty after the change, as negative amounts can make it, counts as fitting and is
// not clipped.
bool CPageContext::InflateRectInPage(CShortRect& rect, int dx, int dy) const
{
    rect.left = static_cast<std::int16_t>(rect.left - dx);
    rect.right = static_cast<std::int16_t>(rect.right + dx);
    rect.top = static_cast<std::int16_t>(rect.top - dy);
    rect.bottom = static_cast<std::int16_t>(rect.bottom + dy);
    if (rect.IsEmpty())
        return true;
    const CShortRect inflated = rect;
    m_rlePage.ClipShortRect(rect);
    return rect.left == inflated.left && rect.top == inflated.top && rect.right == inflated.right
           && rect.bottom == inflated.bottom;
}

bool CPageContext::ClipShortRectToPage(CShortRect& out, const CShortRect& in) const
{
    // An empty input leaves `out` untouched, while one that lies off the page has already
    // overwritten it when false is returned.
    if (in.IsEmpty())
        return false;
    out = in;
    m_rlePage.ClipShortRect(out);
    return !out.IsEmpty();
}

} // namespace ov
