// The arc tracers: a long run of the arc pass followed from both its ends
// down (an over-arc) or up (an under-arc), its ends snapped to a tied pair
// of heads, measured and recorded as a tie or a slur of a staff. Outside
// the staff's lines the end followers and extensions walk the stroke;
// between the lines the stroke is followed run by run until a white pixel
// or a sudden widening (a head, a stem) ends it. Every cheap test comes
// before the note snapping and the merging.

#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/locators/LocPage.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

bool CArcheLocator::TraceOverArc(const CRect& seed)
{
    return TraceOutsideStaff(seed, true);
}

bool CArcheLocator::TraceUnderArc(const CRect& seed)
{
    return TraceOutsideStaff(seed, false);
}

bool CArcheLocator::TraceOverArcInStaff(const CRect& seed)
{
    return TraceInsideStaff(seed, true);
}

bool CArcheLocator::TraceUnderArcInStaff(const CRect& seed)
{
    return TraceInsideStaff(seed, false);
}

bool CArcheLocator::PassesEndTests(const CRect& seed, const CPoint& left, const CPoint& right, bool over) const
{
    const int y = seed.top;
    const int leftDepth = over ? left.y - y : y - left.y;
    const int rightDepth = over ? right.y - y : y - right.y;
    if (0.6 * B > std::max(leftDepth, rightDepth))
        return false;
    const int span = right.x - left.x;
    if (span > PageWidth() / 2 && std::min(leftDepth, rightDepth) < B)
        return false;
    // The ends must reach half a head beyond the seed run.
    return span - (seed.right - 1 - seed.left) >= m_halfHeadWidth;
}

void CArcheLocator::MakeArc(CArcheInfo& arc, const CRect& seed, const CPoint& left, const CPoint& right,
                            bool over) const
{
    FitArcRect(arc.rect, seed, over);
    arc.kind = std::abs(left.y - right.y) < B ? kArcTie : kArcSlur;
    arc.side = over ? kArcOver : kArcUnder;
    arc.leftEnd = left;
    arc.rightEnd = right;
    arc.UpdateBox();
    arc.staff = m_current;
}

void CArcheLocator::AppendArc(const CArcheInfo& arc)
{
    m_arcs.Add(new CArcheInfo(arc));
}

void CArcheLocator::RemoveArc(int i)
{
    delete m_arcs[i];
    m_arcs.RemoveAt(i);
}

bool CArcheLocator::TraceOutsideStaff(const CRect& seed, bool over)
{
    const int left = seed.left;
    const int right = seed.right;
    const int y = seed.top;
    CPoint leftEnd(left, y);
    CPoint rightEnd(right - 1, y);
    const bool leftFollowed = over ? FollowLeftEndDown(CPoint(left, y), leftEnd, true)
                                   : FollowLeftEndUp(CPoint(left, y), leftEnd, true);
    if (!leftFollowed)
        return false;
    const bool rightFollowed = over ? FollowRightEndDown(CPoint(right - 1, y), rightEnd, true)
                                    : FollowRightEndUp(CPoint(right - 1, y), rightEnd, true);
    if (!rightFollowed)
        return false;
    if (leftEnd.x >= left)
        leftEnd = CPoint(left, y);
    if (rightEnd.x <= right - 1)
        rightEnd = CPoint(right - 1, y);
    SnapEndsToNotes(CBox{left, y, right - left, 1}, leftEnd, rightEnd, over);

    if (!over && 0.6 * B > std::max(y - leftEnd.y, y - rightEnd.y)) {
        // An under-stroke this flat may be a pedal line.
        CRect line(left, std::min(leftEnd.y, rightEnd.y), right - 1, std::max(leftEnd.y, rightEnd.y));
        if (line.bottom - line.top < S)
            line.top = line.bottom - S;
        if (line.top < 0)
            line.OffsetRect(0, -line.top);
        return TryPedalLine(line, m_current);
    }
    if (!PassesEndTests(seed, leftEnd, rightEnd, over))
        return false;

    CArcheInfo arc(m_pPage, m_pStore);
    MakeArc(arc, seed, leftEnd, rightEnd, over);
    arc.staff = ChooseStaff(m_current, over ? -1 : +1, arc.rect.left, (arc.rect.top + arc.rect.bottom) / 2);
    if (!over && TryPedalLine(arc.box, arc.staff))
        return false;
    if (MergeWithKnownArcs(arc) || arc.FailsShapeTest(m_params) || IsBeamLike(arc))
        return false;
    if (TupletsOn() && FindTupletAtArc(arc))
        return false;
    AppendArc(arc);
    return true;
}

bool CArcheLocator::FollowInStaff(const CRect& seed, bool over, bool right, CPoint& end)
{
    const int step = over ? 1 : -1;
    const int y = seed.top;
    const int x = right ? seed.right - 1 : seed.left;
    int m = x;
    int o = 0;
    if (m_pPage->GetRowRun(m, o, y) != kRleInkRun || o <= m)
        return false;
    end = CPoint(right ? o - 1 : m, y);
    // Exactly twice the previous run already hands the right end of an
    // under-arc over.
    const bool handOverAtDouble = right && !over;
    int referenceStart = -1;
    int referenceEnd = -1;
    int stable = 0;
    for (int r = y;; r += step) {
        int f = right ? o - 1 : m;
        int g = 0;
        if (m_pPage->GetRowRun(f, g, r) != kRleInkRun || g <= f)
            return true;
        const bool widens = handOverAtDouble ? g - f >= 2 * (o - m) : g - f > 2 * (o - m);
        if (widens) {
            const CPoint from(right ? o - 1 : m, r - step);
            if (over)
                right ? ExtendRightEndDownInStaff(from, end, seed.right - 1, true)
                      : ExtendLeftEndDownInStaff(from, end, seed.left, true);
            else
                right ? ExtendRightEndUpInStaff(from, end, seed.right - 1, true)
                      : ExtendLeftEndUpInStaff(from, end, seed.left, true);
            return true;
        }
        if (std::abs(o - g) < 2 || std::abs(m - f) < 2) {
            if (std::abs(referenceEnd - g) <= 1 || std::abs(referenceStart - f) <= 1) {
                ++stable;
                if (stable > B / 2) {
                    end = CPoint(right ? referenceEnd - 1 : referenceStart, r - step * stable);
                    return true;
                }
            } else {
                referenceStart = m;
                referenceEnd = o;
                stable = 1;
            }
        }
        end = CPoint(right ? g - 1 : f, r);
        m = f;
        o = g;
    }
}

bool CArcheLocator::TraceInsideStaff(const CRect& seed, bool over)
{
    if (IsBeamRun(seed))
        return false;
    const int left = seed.left;
    const int right = seed.right;
    const int y = seed.top;
    CPoint leftEnd(left, y);
    CPoint rightEnd(right - 1, y);
    if (!FollowInStaff(seed, over, false, leftEnd) || !FollowInStaff(seed, over, true, rightEnd))
        return false;
    if (leftEnd.x >= left)
        leftEnd = CPoint(left, y);
    if (rightEnd.x <= right - 1)
        rightEnd = CPoint(right - 1, y);
    SnapEndsToNotes(CBox{left, y, right - left, 1}, leftEnd, rightEnd, over);
    if (!PassesEndTests(seed, leftEnd, rightEnd, over))
        return false;
    CArcheInfo arc(m_pPage, m_pStore);
    MakeArc(arc, seed, leftEnd, rightEnd, over);
    if (JoinWithKnownArcs(arc) || FailsInStaffTest(arc))
        return false;
    AppendArc(arc);
    return true;
}

} // namespace ov
