// CRestShapeRecognizer::TraceStroke: the slanted stroke of an eighth,
// sixteenth or thirty-second rest, followed row by row upward from an ink
// run near the object's bottom (its foot) until the run jumps wider.

#include "Recognition/classification/rests/RestShapeRecognizer.h"

#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// A row run through the middle of x0 .. right crossing the whole object:
// a staff line over the stroke's top.
bool IsLineAcross(int kind, int start, int end, int x0, const CRect& w)
{
    return kind == kRleInkRun && start < x0 && end > w.right && end - start > 2 * w.Width();
}

} // namespace

void CRestShapeRecognizer::TraceStroke(const CRect& w)
{
    m_stroke = TRestStroke();
    const double s = m_staff.spacing;
    const int e = std::max(5, m_t5 + 2);
    const int height = w.Height();
    int f = 1;
    int scan = w.left;
    for (;;) {
        // The next foot: the first ink run of the row from the scan on.
        int x0 = 0;
        int x1 = 0;
        bool found = false;
        while (!found && f <= e) {
            if (scan >= w.right) {
                ++f;
                scan = w.left;
                continue;
            }
            int start = scan;
            int end = 0;
            const int kind = RowRun(start, end, w.bottom - f);
            if (kind == kRleInkRun && start > w.left - 0.3 * s) {
                x0 = start;
                x1 = end;
                found = true;
            }
            scan = std::max(end, scan + 1);
        }
        if (!found)
            return;

        // The walk upward from the foot.
        int prevStart = x0;
        int prevEnd = x1;
        long sum = 0;
        int count = 0;
        int a = height - 2;
        for (; a >= 2; --a) {
            const int mid = (prevStart + prevEnd) / 2;
            int cs = mid;
            int ce = 0;
            int kind = RowRun(cs, ce, w.top + a - 1);
            if (kind == kRlePaperRun) {
                if (ce < w.right) {
                    cs = ce;
                    kind = RowRun(cs, ce, w.top + a - 1);
                } else {
                    --a;
                    if (a < 2)
                        break;
                    cs = mid;
                    kind = RowRun(cs, ce, w.top + a - 1);
                }
            }
            if (kind == kRlePaperRun)
                break;
            const int p = prevEnd - prevStart;
            const int c = ce - cs;
            const bool jump = c > p + e || (p > 1 && c >= 2 * p) || (p > 4 && c >= 1.6 * p)
                              || (count > 5 && p >= 2.0 * static_cast<double>(sum) / count);
            if (jump) {
                if (ce >= w.right + e)
                    continue;
                break;
            }
            sum += c;
            ++count;
            prevStart = cs;
            prevEnd = ce;
        }
        if (count > 0) {
            const int m = static_cast<int>((sum + count - 1) / count);
            // A short walk may have stopped at a narrow waist of the
            // stroke: thin rows up to the hook's middle row extend it. The
            // hook box bounds them; without one the walk stands.
            if (0.8 * s > height - a && !m_hookB.box.IsRectEmpty()) {
                const int bound = std::max(0, (m_hookB.box.top + m_hookB.box.bottom) / 2 - static_cast<int>(w.top));
                const std::vector<int> rows = RowCounts(CRect(x0, w.top, w.right, w.bottom));
                const int full = w.right - x0;
                int lowered = 0;
                int thin = 0;
                for (int r = std::min(a, height - 1); r >= bound && r >= 0; --r) {
                    const int ink = rows[std::size_t(r)];
                    if (ink == 0 || (m > 5 && ink <= m / 2)) {
                        // A long gap: the rows taken were not the stroke's.
                        if (++thin > 0.2 * s) {
                            a += lowered;
                            break;
                        }
                        continue;
                    }
                    int start = x0;
                    int end = 0;
                    const int kind = RowRun(start, end, w.top + r);
                    if (ink <= m || (ink >= full && IsLineAcross(kind, start, end, x0, w) && start < w.left)) {
                        --a;
                        ++lowered;
                    }
                }
            }
            double strokeHeight = static_cast<double>(height - a - 1) / s;
            if (strokeHeight >= 1.5) {
                const int mid = (x0 + w.right) / 2;
                for (int guard = 0; guard < height && a + 2 < height; ++guard) {
                    int start = mid;
                    int end = 0;
                    int kind = RowRun(start, end, w.top + a);
                    if (IsLineAcross(kind, start, end, x0, w)) {
                        a += 1;
                        continue;
                    }
                    start = mid;
                    kind = RowRun(start, end, w.top + a + 1);
                    if (IsLineAcross(kind, start, end, x0, w)) {
                        a += 2;
                        continue;
                    }
                    break;
                }
                strokeHeight = static_cast<double>(height - a - 1) / s;
            }
            const double width = static_cast<double>(sum) / count / s;
            if (strokeHeight > 0.4 && width < 0.5) {
                m_stroke.box = CRect(x0, w.top + a, x0 + m, w.bottom);
                m_stroke.height = strokeHeight;
                m_stroke.width = width;
                return;
            }
        }
    }
}

} // namespace ov
