/*
 * Counts the ink runs on each row or column of a view by hopping from run to run. Both public
 * counting methods overwrite the same results, so a profile describes whichever direction was
 * counted last.
 */
#include "Recognition/classification/RunCountProfile.h"

#include "Recognition/page/PictureInterface.h"

namespace ov {

void CRunCountProfile::CountRowRuns(const CPictureInterface& view)
{
    Count(view, true);
}

void CRunCountProfile::CountColumnRuns(const CPictureInterface& view)
{
    Count(view, false);
}

void CRunCountProfile::Count(const CPictureInterface& view, bool rows)
{
    m_nWidth = view.GetWidth();
    m_nHeight = view.GetHeight();
    const int lines = rows ? m_nHeight : m_nWidth;
    // Kept counts need no clearing, because the loop below assigns each line anew.
    if (lines != m_nLines || !m_pCounts) {
        m_nLines = lines;
        m_pCounts = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(lines));
    }
    m_nTotal = 0;
    for (int line = 0; line < m_nLines; ++line) {
        std::int32_t runs = 0;
        CPoint at = rows ? CPoint(0, line) : CPoint(line, 0);
        for (;;) {
            CPoint first;
            CPoint past;
            int length = 0;
            const int value = rows ? view.GetRunInRow(at, first, past, length)
                                   : view.GetRunInColumn(at, first, past, length);
            // This is the loop's only exit: a negative answer means the line has ended.
            if (value < 0)
                break;
            runs += value == 1 ? 1 : 0;
            // Pixels 0 1 1 0 1 take four hops and count 2 runs.
            at = past;
        }
        m_pCounts[line] = runs;
        m_nTotal += runs;
    }
}

std::int32_t CRunCountProfile::GetCount(int line) const
{
    return line >= 0 && line < m_nLines ? m_pCounts[line] : 0;
}

} // namespace ov
