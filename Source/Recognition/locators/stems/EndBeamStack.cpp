// The beams stacked at a stem's beamed end, read down one column.

#include "Recognition/locators/stems/EndBeamStack.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/beams/BeamLine.h"
#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Beams stacked at a stem's end: a 64th's four.
constexpr int kMostStackedBeams = 4;
// Runs of a gap between two stacked beams: its paper with a staff line
// lying alone in it.
constexpr int kMostGapRuns = 3;

class CStackColumn {
public:
    CStackColumn(const CRlePage& rle, int x, const SBeamStackRead& read)
        : m_rle(rle)
        , m_x(x)
        , m_read(read)
    {
    }

    // The run of the column through row y; false outside the page.
    bool RunAt(int y, int& start, int& end, bool& ink) const
    {
        if (y < 0 || y >= m_rle.GetHeight())
            return false;
        start = y;
        ink = m_rle.GetColumnRun(m_x, start, end) == kRleInkRun;
        return true;
    }

    // Whether the row lies in one of the staff's lines at the column.
    bool OnStaffLine(int row) const
    {
        const int lines = std::clamp(m_read.lines.lineCount, 0, kMaxStaffLines);
        for (int i = 0; i < lines; ++i) {
            if (2 * std::abs(row - m_read.lines.lineY[std::size_t(i)]) <= m_read.lineThickness + 1)
                return true;
        }
        return false;
    }

    // How many beams the run of ink [start, end) is: one about as thick as
    // a beam (a staff line along it thickens it), or n where it is as tall
    // as n beams with the paper between them and a staff line lies in each
    // place of that paper, filling it; 0 for none.
    int BeamsIn(int start, int end) const
    {
        const int t = m_read.beamThickness;
        const int lt = m_read.lineThickness;
        const int ink = end - start;
        if (3 * ink >= 2 * t && 2 * ink <= 3 * t + 2 * lt)
            return 1;
        // The lines along its outer rows only thicken its first and last
        // beam.
        while (start < end && OnStaffLine(start))
            ++start;
        while (end > start && OnStaffLine(end - 1))
            --end;
        const int inner = end - start;
        for (int n = 2; n <= kMostStackedBeams; ++n) {
            if (inner > n * t + (n - 1) * (t + 1) + lt)
                continue;
            int inside = 0;
            const int lines = std::clamp(m_read.lines.lineCount, 0, kMaxStaffLines);
            for (int i = 0; i < lines; ++i) {
                const int y = m_read.lines.lineY[std::size_t(i)];
                inside += y >= start + t / 2 && y < end - t / 2 ? 1 : 0;
            }
            return inside >= n - 1 ? n : 0;
        }
        return 0;
    }

    // The next beam's run beyond the paper at `row`, walking `inward`: the
    // gap may hold a staff line alone, and is at most a beam's thickness
    // and a row. False when no such gap and beam follow.
    bool NextBeamRun(int row, int inward, int& start, int& end) const
    {
        int gap = 0;
        bool paper = false;
        for (int k = 0; k <= kMostGapRuns; ++k) {
            bool ink = false;
            if (!RunAt(row, start, end, ink))
                return false;
            const bool lineAlone = ink && paper && end - start <= m_read.lineThickness + 1 && OnStaffLine(start)
                && OnStaffLine(end - 1);
            if (ink && !lineAlone)
                return paper && gap <= m_read.beamThickness + 1;
            paper = paper || !ink;
            gap += end - start;
            if (gap > m_read.beamThickness + 1)
                return false;
            row = inward > 0 ? end : start - 1;
        }
        return false;
    }

private:
    const CRlePage& m_rle;
    int m_x;
    const SBeamStackRead& m_read;
};

} // namespace

int BeamStackColumn(const CRlePage& rle, const CRect& head, const CRect& stem, int leftSide,
                    const CLocBeamLine& piece)
{
    int first = leftSide != 0 ? head.left : std::max(head.left, stem.right);
    int last = leftSide != 0 ? std::min(head.right, stem.left) : head.right;
    if (last <= first) {
        first = head.left;
        last = head.right;
    }
    const int width = last - first;
    int best = -1;
    int shortest = 0;
    for (const int x : {first + width / 2, first + width / 4, first + 3 * width / 4}) {
        const int row = piece.GetYAt(x) + piece.thickness / 2;
        if (x < 0 || x >= rle.GetWidth() || row < 0 || row >= rle.GetHeight())
            continue;
        int start = row;
        int end = 0;
        if (rle.GetColumnRun(x, start, end) != kRleInkRun)
            continue;
        if (best < 0 || end - start < shortest) {
            best = x;
            shortest = end - start;
        }
    }
    return best;
}

void WidenOverStackedBeams(const CRlePage& rle, int x, int inward, const SBeamStackRead& read, int& top,
                           int& bottom)
{
    if (read.beamThickness <= 0 || x < 0 || x >= rle.GetWidth())
        return;
    const CStackColumn column(rle, x, read);
    int start = 0;
    int end = 0;
    bool ink = false;
    if (!column.RunAt((top + bottom) / 2, start, end, ink) || !ink)
        return;
    int beams = column.BeamsIn(start, end);
    while (beams > 0) {
        if (inward > 0)
            bottom = std::max(bottom, end - 1);
        else
            top = std::min(top, start);
        if (beams >= kMostStackedBeams || !column.NextBeamRun(inward > 0 ? end : start - 1, inward, start, end))
            return;
        const int more = column.BeamsIn(start, end);
        beams = more > 0 ? beams + more : 0;
    }
}

} // namespace ov
