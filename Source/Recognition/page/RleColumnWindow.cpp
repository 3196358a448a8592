/*
 * Counts the ink of slanted bands from per-column running sums instead of walking the runs for
 * every band. The constructor cuts the box to the page and reserves the storage, and Column fills
 * a column's sums on first use. CountAlongLine then takes each column's count as the difference of
 * two sums. It checks no bounds itself, so Holds must have accepted the band first.
 */
#include "Recognition/page/RleColumnWindow.h"

#include "Recognition/page/RleLineCounter.h"

#include <algorithm>

namespace ov {

CRleColumnWindow::CRleColumnWindow(const CRlePage* page, const CBox& box) : m_pPage(page)
{
    if (page == nullptr || !page->IsBuilt() || box.width <= 0 || box.height <= 0)
        return;
    const int left = std::max(0, box.x);
    const int top = std::max(0, box.y);
    // The box's far edge is summed in 64 bits so that a large box cannot wrap before it is cut to
    // the page.
    const int right = static_cast<int>(std::min<std::int64_t>(page->GetWidth(), std::int64_t(box.x) + box.width));
    const int bottom =
        static_cast<int>(std::min<std::int64_t>(page->GetHeight(), std::int64_t(box.y) + box.height));
    if (right <= left || bottom <= top)
        return;
    m_box = {left, top, right - left, bottom - top};
    // One entry more than the rows, since entry 0 stands for no rows at all. The array is not
    // initialised; m_built tells which columns may be read.
    m_sums.reset(new std::int32_t[static_cast<std::size_t>(m_box.width) * (m_box.height + 1)]);
    m_built.assign(static_cast<std::size_t>(m_box.width), 0);
    m_rows.resize(static_cast<std::size_t>(m_box.width));
}

bool CRleColumnWindow::Holds(const TLineBand& band) const
{
    // Narrowed to 16 bits exactly as in CountAlongLine, so both judge the same thickness.
    const int thickness = static_cast<std::int16_t>(band.thickness);
    if (m_box.IsEmpty() || thickness <= 0 || band.x1 < band.x0 || band.x0 < m_box.x
        || std::int64_t(band.x1) >= std::int64_t(m_box.x) + m_box.width)
        return false;
    // The line's rows lie between its ends' rows.
    const std::int64_t high = std::min(band.y0, band.y1);
    const std::int64_t low = std::max(band.y0, band.y1);
    // Equality is allowed because row plus thickness is exclusive and may index the last entry of
    // a column's sums.
    return high >= m_box.y && low + thickness <= std::int64_t(m_box.y) + m_box.height;
}

const std::int32_t* CRleColumnWindow::Column(int c)
{
    std::int32_t* sums = m_sums.get() + static_cast<std::size_t>(c) * (m_box.height + 1);
    if (m_built[static_cast<std::size_t>(c)] != 0)
        return sums;
    m_built[static_cast<std::size_t>(c)] = 1;
    const std::uint16_t* record = m_pPage->GetColumnRecord(m_box.x + c);
    const std::uint16_t* t = record + CRlePage::kHeaderWords;
    const int pairs = (record[0] - CRlePage::kHeaderWords) / 2;
    const int top = m_box.y;
    const int bottom = m_box.y + m_box.height;
    std::fill(sums, sums + m_box.height + 1, 0);
    // Each run adds one at its first row and takes it away past its last;
    // two running sums make the ink of the first r rows.
    for (int k = RleFirstPairEndingAfter(t, 0, pairs, top); k < pairs && t[2 * k] < bottom; ++k) {
        const int start = std::max<int>(t[2 * k], top);
        const int stop = std::min<int>(t[2 * k + 1], bottom);
        if (stop <= start)
            continue;
        ++sums[start - top + 1];
        // A run reaching the window's bottom has no row left to end in, and its entry would lie
        // past this column's sums.
        if (stop < bottom)
            --sums[stop - top + 1];
    }
    int ink = 0;
    for (int r = 1; r <= m_box.height; ++r) {
        ink += sums[r];
        // For a window of 5 rows and a run over rows 1 and 2, the marks are +1 at entry 2 and -1
        // at entry 4, and the sums become 0 0 1 2 2 2.
        sums[r] = sums[r - 1] + ink;
    }
    return sums;
}

std::int32_t CRleColumnWindow::CountAlongLine(const TLineBand& band, std::int16_t* buffer)
{
    const int n = band.x1 - band.x0 + 1;
    CRlePage::LineRows(band, m_rows.data());
    const int thickness = static_cast<std::int16_t>(band.thickness);
    std::int32_t total = 0;
    for (int i = 0; i < n; ++i) {
        const std::int32_t* sums = Column(band.x0 - m_box.x + i);
        const int row = m_rows[static_cast<std::size_t>(i)] - m_box.y;
        // Ink of the rows above the band's end less that above its start: in the example above,
        // row 1 with thickness 2 gives 2 - 0 = 2.
        const int count = sums[row + thickness] - sums[row];
        buffer[i] = static_cast<std::int16_t>(count);
        total += count;
    }
    return total;
}

} // namespace ov
