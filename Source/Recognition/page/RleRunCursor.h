#pragma once

// CRleRunCursor: the runs of a run-length page through points, answered as
// CRlePage::GetRowRun and GetColumnRun answer them, for walks that ask
// about neighbouring lines one after another. The runs before a point are
// mostly as many in the next line, so the pair found in one line is tried
// first in the next and a line is searched only when that guess fails.
// A cursor serves one worker; it borrows the page.

#include "Recognition/page/RleLineCounter.h"
#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cstdint>

namespace ov {

// The run of the record containing position p (0 <= p < length), as
// CRlePage::FindRun; `pair` is the ink pair to try first and comes back as
// the one found.
inline int RleFindRun(int& position, int& end, const std::uint16_t* record, int length, int& pair)
{
    const std::uint16_t* t = record + CRlePage::kHeaderWords;
    const int n = record[0] - CRlePage::kHeaderWords;
    const int p = position;
    int start = 0;
    int stop = 0;
    int kind = kRleInkRun;
    if (p < t[1]) {
        if (p < t[0]) {
            start = 0;
            stop = t[0];
            kind = kRlePaperRun;
        } else {
            start = t[0];
            stop = t[1];
        }
    } else {
        // The first ink pair after the first that ends after p.
        const int pairs = n / 2;
        int k = pair;
        if (k < 1 || k > pairs || (k < pairs && t[2 * k + 1] <= p) || t[2 * k - 1] > p)
            k = RleFirstPairEndingAfter(t, 1, pairs, p);
        pair = k;
        const int i = 2 * k;
        if (i >= n) {
            start = stop = std::min<int>(t[n - 1], length);
        } else if (p >= t[i]) {
            start = t[i];
            stop = t[i + 1];
        } else {
            start = t[i - 1];
            stop = t[i];
            kind = kRlePaperRun;
        }
    }
    position = std::min(start, length);
    end = std::min(stop, length);
    return kind;
}

class CRleRunCursor {
public:
    explicit CRleRunCursor(const CRlePage* page)
        : m_pPage(page)
    {
    }

    // CRlePage::GetRowRun.
    int RowRun(int& x, int& end, int y)
    {
        const std::uint16_t* record = m_pPage->GetRowRecord(y);
        if (record == nullptr || x < 0) {
            x = end = 0;
            return kRlePaperRun;
        }
        if (x >= m_pPage->GetWidth()) {
            x = end = m_pPage->GetWidth();
            return kRlePaperRun;
        }
        return RleFindRun(x, end, record, m_pPage->GetWidth(), m_rowPair);
    }
    // CRlePage::GetColumnRun.
    int ColumnRun(int x, int& y, int& end)
    {
        const std::uint16_t* record = m_pPage->GetColumnRecord(x);
        if (record == nullptr || y < 0) {
            y = end = 0;
            return kRlePaperRun;
        }
        if (y >= m_pPage->GetHeight()) {
            y = end = m_pPage->GetHeight();
            return kRlePaperRun;
        }
        return RleFindRun(y, end, record, m_pPage->GetHeight(), m_columnPair);
    }

private:
    const CRlePage* m_pPage;
    int m_rowPair = 1;
    int m_columnPair = 1;
};

} // namespace ov
