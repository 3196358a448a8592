// Profile queries on windows that may reach past the page: the barline
// tests measure around candidates near the page's edges, and the run-length
// page answers only windows inside it.

#include "Recognition/PageRecognizer.h"

#include <algorithm>

namespace ov {

CShortRect CPageRecognizer::ClipToPage(int left, int top, int right, int bottom) const
{
    const int width = GetPageWidth();
    const int height = GetPageHeight();
    const auto cut = [](int value, int limit) { return static_cast<std::int16_t>(std::clamp(value, 0, limit)); };
    return {cut(left, width), cut(top, height), cut(right, width), cut(bottom, height)};
}

CPageRecognizer::SProfileStats CPageRecognizer::ColumnStatsInPage(int left, int top, int right, int bottom,
                                                                  std::vector<std::int16_t>* profile) const
{
    const CShortRect window = ClipToPage(left, top, right, bottom);
    SProfileStats stats;
    if (profile != nullptr)
        profile->assign(std::size_t(std::max(0, window.right - window.left)), 0);
    if (window.IsEmpty())
        return stats;
    m_rlePage.ColumnProfile(window, stats.minimum, stats.maximum, stats.mean,
                            profile != nullptr ? profile->data() : nullptr);
    return stats;
}

CPageRecognizer::SProfileStats CPageRecognizer::RowStatsInPage(int left, int top, int right, int bottom) const
{
    const CShortRect window = ClipToPage(left, top, right, bottom);
    SProfileStats stats;
    if (!window.IsEmpty())
        m_rlePage.RowProfile(window, stats.minimum, stats.maximum, stats.mean, nullptr);
    return stats;
}

} // namespace ov
