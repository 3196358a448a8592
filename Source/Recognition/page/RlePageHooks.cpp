// The hook search of CRlePage: the short vertical strokes at the ends of a
// bracket line (see RlePage.h).

#include "Recognition/page/RlePage.h"

#include <algorithm>

namespace ov {

int CRlePage::FindHook(int x0, int x1, int y, int& length, int& direction) const
{
    int bestColumn = x0;
    length = 0;
    direction = kHookDown;
    for (int x = x0; x < x1; ++x) {
        int first = y;
        int end = 0;
        if (GetColumnRun(x, first, end) != kRleInkRun)
            continue;
        const int probe = direction == kHookUp ? first - 1 : end;
        // A stroke leaning into the next column still counts whole.
        const auto widen = [&](int column) {
            int a = probe;
            int b = 0;
            if (GetColumnRun(column, a, b) == kRleInkRun) {
                first = std::min(first, a);
                end = std::max(end, b);
            }
        };
        if (x > x0)
            widen(x - 1);
        if (x + 1 < x1)
            widen(x + 1);
        const int up = y - first;
        const int down = end - y;
        const int candidate = up > down ? up : down;
        if (candidate > length) {
            length = candidate;
            direction = up > down ? kHookUp : kHookDown;
            bestColumn = x;
        }
    }
    return bestColumn;
}

} // namespace ov
