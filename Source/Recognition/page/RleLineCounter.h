#pragma once

// CRleLineCounter: the ink of consecutive lines of a run-length page (rows
// of its row table or columns of its column table, records as CRlePage
// describes them) between two positions. Neighbouring lines mostly hold as
// many runs before a position, so the pair found in one line is tried first
// in the next and a line is searched only when that guess fails. The counts
// are CRlePage::CountBlackInLine's. A counter serves one walk of one worker.

#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cstdint>

namespace ov {

// The first ink pair k of [first, last) of the transitions t whose end
// t[2k + 1] lies after p, or last when none does.
inline int RleFirstPairEndingAfter(const std::uint16_t* t, int first, int last, int p)
{
    int low = first;
    int high = last;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (t[2 * middle + 1] > p)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

class CRleLineCounter {
public:
    // Ink pixels p of the record with from <= p < to.
    int Count(int from, int to, const std::uint16_t* record)
    {
        if (from >= to)
            return 0;
        const std::uint16_t* t = record + CRlePage::kHeaderWords;
        const int pairs = (record[0] - CRlePage::kHeaderWords) / 2;
        int k = m_pair;
        if (k > pairs || (k < pairs && t[2 * k + 1] <= from) || (k > 0 && t[2 * k - 1] > from))
            k = RleFirstPairEndingAfter(t, 0, pairs, from);
        m_pair = k;
        int count = 0;
        for (; k < pairs && t[2 * k] < to; ++k) {
            const int start = std::max<int>(t[2 * k], from);
            const int stop = std::min<int>(t[2 * k + 1], to);
            if (stop > start)
                count += stop - start;
        }
        return count;
    }

private:
    int m_pair = 0;
};

} // namespace ov
