/*
 * Measures one segment of a line at a time and walks outward from it through its notches. Find and
 * Follow test the candidate's position, set the tolerance and call Score, where LineStrength finds
 * the ink and ScoreEnd examines both ends; a notch leads to AddStep, which calls Follow for the
 * next segment. m_candidate, m_line, m_saved and the end kinds are shared by all these calls and
 * overwritten for each segment, so callers copy what they need first. m_line ends as the union of
 * the accepted segments, while m_saved is a segment before its ends were examined.
 */
#include "Recognition/locators/arcs/PedalLineTracker.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/page/RlePage.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/StaffStep.h"

#include <algorithm>
#include <climits>

namespace ov {

CPedalLineTracker::CPedalLineTracker(const CRlePage* page, const CLocStaveParams& params)
    : m_pRle(page)
    , m_params(params)
{
}

// Moves x back to the start of the run that holds it. Off the page it returns -1 with an empty
// run, which callers treat as neither ink nor paper.
int CPedalLineTracker::RowRun(int& x, int& end, int y) const
{
    if (m_pRle == nullptr || y < 0 || y >= m_pRle->GetHeight() || x < 0 || x >= m_pRle->GetWidth()) {
        end = x;
        return -1;
    }
    return m_pRle->GetRowRun(x, end, y);
}

int CPedalLineTracker::ColumnRun(int x, int& y, int& end) const
{
    if (m_pRle == nullptr || x < 0 || x >= m_pRle->GetWidth() || y < 0 || y >= m_pRle->GetHeight()) {
        end = y;
        return -1;
    }
    return m_pRle->GetColumnRun(x, y, end);
}

void CPedalLineTracker::SetTolerance()
{
    // The summed line thickness over the line count, times 2.5.
    const int lines = m_params.LineCount();
    // A summed thickness of 15 over 5 lines gives 7. Without lines the tolerance is 0, and then no
    // column passes as thin in LineStrength.
    m_tolerance = lines > 0 ? static_cast<int>(2.5 * m_params.LineThickness() / lines) : 0;
}

bool CPedalLineTracker::IsBelowStaff() const
{
    if (m_params.m_pStaff == nullptr)
        return false;
    TStaffCrossSection section;
    section.x = (m_candidate.left + m_candidate.right) / 2;
    section.lineCount = 5;
    const int interpolated = GetStaffGeometryLinesAt(section, *m_params.m_pStaff);
    // The centre column alone is tested, and the candidate's top must lie strictly below the
    // bottom line there.
    return interpolated == 1 && m_candidate.top > section.BottomLine();
}

double CPedalLineTracker::LineStrength()
{
    const int s = m_params.Spacing();
    const int x = (m_candidate.left + m_candidate.right) / 2;
    // The bottom is exclusive, so the probe starts in the row just under the candidate.
    int start = m_candidate.bottom;
    int end = 0;
    int kind = ColumnRun(x, start, end);
    if (kind == kRlePaperRun) {
        const int y = m_candidate.bottom;
        // From paper the probe goes to the nearer ink, downward on a tie. With the bottom at 100
        // and paper over rows 97 to 109, it takes row 96.
        int probe = y - start < end - y ? start - 1 : end;
        start = probe;
        kind = ColumnRun(x, start, end);
    }
    if (kind != kRleInkRun || s <= 0)
        return 0.0;
    m_line = CRect(x, start, x, end);
    int longest = -1;
    int lineRow = start;
    for (int r = start; r < end; ++r) {
        int rx = x;
        int re = 0;
        if (RowRun(rx, re, r) != kRleInkRun)
            continue;
        m_line.left = std::min(static_cast<int>(m_line.left), rx);
        m_line.right = std::max(static_cast<int>(m_line.right), re);
        // The longest row becomes the path for the column count below, while the box widens to the
        // reach of all rows.
        if (re - rx > longest) {
            longest = re - rx;
            lineRow = r;
        }
    }
    const int g = m_tolerance;
    int thin = 0;
    for (int column = m_line.left; column < m_line.right; ++column) {
        int cy = lineRow;
        // A column counts when its ink is no thicker than the tolerance and stays close to both
        // edges of the line, so strokes and crossing ink add nothing. With a spacing of 16, 64
        // such columns give the full strength of 1.
        int ce = 0;
        if (ColumnRun(column, cy, ce) == kRleInkRun && ce - cy <= g && ce - 1 <= m_line.top + g
            && cy >= m_line.bottom - 1 - g)
            ++thin;
    }
    return std::min(1.0, thin / (4.0 * s));
}

double CPedalLineTracker::Score(bool plain)
{
    const double strength = LineStrength();
    // ScoreEnd alters m_line, so the untouched line is kept for its tests and for AddStep.
    m_saved = m_line;
    m_leftKind = kPedalEndPlain;
    m_rightKind = kPedalEndPlain;
    if (plain)
        return strength;
    int left = m_line.left;
    const int leftScore = ScoreEnd(left, m_leftKind, -1);
    m_line.left = left;
    // ScoreEnd works on the end column itself, hence the step from the exclusive right edge and
    // back.
    int right = m_line.right - 1;
    const int rightScore = ScoreEnd(right, m_rightKind, +1);
    m_line.right = right + 1;
    return 0.25 * leftScore + 0.5 * strength + 0.25 * rightScore;
}

int CPedalLineTracker::ScoreEnd(int& end, int& kind, int direction)
{
    const int g = m_tolerance;
    const int xm = (m_saved.left + m_saved.right) / 2;
    const int ym = (m_saved.top + m_saved.bottom) / 2;
    int rx = xm;
    int re = 0;
    // The middle row must be ink at the line's centre and paper just past its end; a line running
    // off the page therefore scores 0 on that side.
    if (RowRun(rx, re, ym) != kRleInkRun)
        return 0;
    const int beyond = direction < 0 ? rx - 1 : re;
    int px = beyond;
    int pe = 0;
    if (RowRun(px, pe, ym) != kRlePaperRun)
        return 0;
    // The first column past the paper gap in the middle row, where a further segment would begin.
    const int far = direction < 0 ? px - 1 : pe;
    const int first = end;
    // Outward from the end: the column runs under the middle of the
    // previous one. The end column itself counts only when it holds more
    // than the line.
    int top = INT_MAX;
    int bottom = INT_MIN;
    int walked = 0;
    int probe = m_saved.top;
    bool reached = false;
    for (int x = first;; x += direction) {
        int cy = probe;
        int ce = 0;
        if (ColumnRun(x, cy, ce) != kRleInkRun)
            break;
        const bool lineOnly = x == first && cy >= m_saved.top && ce <= m_saved.bottom;
        if (!lineOnly) {
            ++walked;
            top = std::min(top, cy);
            bottom = std::max(bottom, ce);
        }
        end = x + direction;
        probe = (cy + ce) / 2;
        if (x == far) {
            reached = true;
            break;
        }
    }
    // Ink hanging below the line rules the end out, so strokes and notches have to rise from it.
    if (walked > 0 && bottom > m_line.bottom) {
        end = first;
        return 0;
    }
    if (walked == 0) {
        end = first;
        kind = kPedalEndPlain;
        return 1;
    }
    end -= direction;
    // A notch bridges the gap to the next ink and rises above the middle row. A stroke stops short
    // but is at most the tolerance wide and taller than it: with a tolerance of 7, ink 3 wide and
    // 20 tall is a stroke. Other shapes restore the end and score 0.
    if (reached && top < ym && bottom + g >= ym && bottom - top > g) {
        kind = kPedalEndNotch;
    } else if (walked <= g && bottom - top > g) {
        kind = kPedalEndStroke;
    } else {
        end = first;
        return 0;
    }
    m_line.top = std::min(static_cast<int>(m_line.top), top);
    m_line.bottom = std::max(static_cast<int>(m_line.bottom), bottom);
    return 1;
}

bool CPedalLineTracker::Follow(const CRect& rect, bool left, bool right)
{
    m_candidate = rect;
    if (!IsBelowStaff())
        return false;
    SetTolerance();
    // A failed end limits the score to 0.75, so both ends must pass, and the strength must then
    // reach 0.75, which is three staff spaces of thin columns.
    if (Score(false) < 0.875)
        return false;
    // AddStep(-1) overwrites m_rightKind with the new segment's kind, so it is read beforehand.
    const int rightKind = m_rightKind;
    if (left && m_leftKind == kPedalEndNotch)
        AddStep(-1);
    if (right && rightKind == kPedalEndNotch)
        AddStep(+1);
    return true;
}

bool CPedalLineTracker::Find(const CRect& rect)
{
    m_steps.clear();
    m_candidate = rect;
    if (!IsBelowStaff())
        return false;
    SetTolerance();
    if (Score(false) < 0.875)
        return false;
    const int leftKind = m_leftKind;
    const int rightKind = m_rightKind;
    if (leftKind == kPedalEndNotch)
        AddStep(-1);
    if (rightKind == kPedalEndNotch)
        AddStep(+1);
    // A line that is plain at both ends is refused however strong it is.
    return leftKind != kPedalEndPlain || rightKind != kPedalEndPlain || !m_steps.empty();
}

bool CPedalLineTracker::AddStep(int direction)
{
    const int side = direction < 0 ? m_line.left - 1 : m_line.right;
    const int ym = (m_saved.top + m_saved.bottom) / 2;
    int rx = side;
    int re = 0;
    if (RowRun(rx, re, ym) != kRleInkRun)
        return false;
    // Follow overwrites these even when it fails, so they are kept for the union and for backing
    // out.
    const CRect line = m_line;
    const CRect saved = m_saved;
    const int leftKind = m_leftKind;
    const int rightKind = m_rightKind;
    const CRect segment(rx, m_line.top, re, m_line.bottom);
    // Follow continues outward only, so it cannot turn back into this segment. Deeper segments
    // record their steps first, which leaves the steps to the right in descending x.
    if (!Follow(segment, direction < 0, direction > 0)) {
        // A weak segment still counts as the line's continuation.
        m_candidate = segment;
        SetTolerance();
        // With a spacing of 16, 13 thin columns are enough here. The end kinds then become plain,
        // and the walk stops at this segment.
        if (!IsBelowStaff() || LineStrength() <= 0.2) {
            m_line = line;
            m_saved = saved;
            m_leftKind = leftKind;
            m_rightKind = rightKind;
            return false;
        }
        m_leftKind = kPedalEndPlain;
        m_rightKind = kPedalEndPlain;
    }
    // Half-way between the old segment's end (as it stood before its ends
    // were examined) and the new segment's near end.
    m_steps.push_back(direction < 0 ? (segment.right + saved.left) / 2 : (segment.left + saved.right) / 2);
    // m_line holds just the new segments at this point; the union brings the old part back.
    m_line.left = std::min(m_line.left, line.left);
    m_line.top = std::min(m_line.top, line.top);
    m_line.right = std::max(m_line.right, line.right);
    m_line.bottom = std::max(m_line.bottom, line.bottom);
    return true;
}

} // namespace ov
