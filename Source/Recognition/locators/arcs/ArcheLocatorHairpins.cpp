// Hairpins: a long run of the arc pass taken as the top row of a wedge's
// upper line, the line followed down to the apex, the lower line followed
// from the apex, and the wedge kept when its lines are alike, it lies
// clear of the staves and its inside is empty.

#include "Recognition/locators/arcs/ArcheLocator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ov {

namespace arche_hairpins {

// Traces both lines of a wedge from one long ink run and adds a CArcheInfo to m_arcs when they
// pass. Each Try method first follows the line that starts at the seed down to the apex, then
// searches the rows around the apex for the second line and keeps the one that reaches farthest.
// Both lines are walked downward row by row, one follower drifting left and the other right, with
// WedgeKeepsMoving ending walks that stall. The wedge is built in a local object and copied to the
// list only after the size, place, length and interior tests, so a failed attempt leaves the list
// as it was.
double Length(const CPoint& a, const CPoint& b)
{
    return std::hypot(double(a.x - b.x), double(a.y - b.y));
}

// Whether two lines of lengths a and b are alike enough for a wedge.
bool AlikeLengths(double a, double b, int headWidth)
{
    // The allowance is 40 percent of the shorter line, but at least one head width: with a head
    // width of 20, lengths 100 and 135 pass and 100 and 150 do not.
    return std::fabs(a - b) <= std::max(0.4 * std::min(a, b), double(headWidth));
}

} // namespace arche_hairpins

// The stagnation test of both wedge followers: false when the line has
// stopped moving for too long or collapsed.
bool CArcheLocator::WedgeKeepsMoving(SWedgeRun& run, int h, int g, double limit) const
{
    // Both ends of the run must shift by this much to count as movement. With Wh = 20 it is 4
    // columns.
    const int a = static_cast<int>(0.2 * Wh);
    if (std::abs(run.b - g) >= a && std::abs(run.d - h) >= a) {
        run.c = 0;
    } else if (run.c == 0) {
        // The first row that stands still sets the anchor, which is the previous row's run. Later
        // rows are measured against it, so a slow drift that adds up to enough movement clears the
        // count.
        run.d0 = run.d;
        run.b0 = run.b;
        run.c = 1;
    } else if (std::abs(run.b0 - g) >= a && std::abs(run.d0 - h) >= a) {
        run.c = 0;
    } else {
        ++run.c;
        // Fails when a run shorter than 2 * a is still at the anchor on both ends, or when the
        // stall has lasted more than limit rows.
        if ((g - h < 2 * a && std::abs(run.b0 - g) < a && std::abs(run.d0 - h) < a) || run.c > limit)
            return false;
    }
    run.d = h;
    run.b = g;
    return true;
}

// P moves to the left end of the lowest row accepted, while Q only marks the starting row. The
// answer is true when the line ends after at least one step down, and false when it stalls; P may
// have moved by then, so a caller must not use it after false.
bool CArcheLocator::FollowWedgeLineLeft(CPoint& P, const CPoint& Q) const
{
    const CRlePage& page = *m_pPage;
    const int a = static_cast<int>(0.2 * Wh);
    SWedgeRun run;
    run.d = P.x;
    run.b = Q.x;
    int start = P.x;
    int end = 0;
    if (page.GetRowRun(start, end, P.y) == kRleInkRun && end > start) {
        run.d = start;
        run.b = end;
    }
    for (;;) {
        const int r = P.y + 1;
        if (r >= PageHeight())
            return P.y != Q.y;
        int h = run.d;
        int g = 0;
        const int kind = page.GetRowRun(h, g, r);
        if (kind != kRleInkRun) {
            // The paper under the left end may reach less than a columns to the right before ink
            // begins again; a wider break ends the line.
            if (g - run.d >= a)
                return P.y != Q.y;
            h = g;
            if (page.GetRowRun(h, g, r) != kRleInkRun)
                return P.y != Q.y;
        } else if (g <= h) {
            // Past the row's ink: the line stands still.
            h = run.d;
            g = run.b;
        } else if (h > 0) {
            // A short gap left of the run is bridged. With a = 4, a run starting at column 50 and
            // paper in 48 and 49, h moves to the start of the run that ends at 47.
            int w0 = h - 1;
            int w1 = 0;
            if (page.GetRowRun(w0, w1, r) != kRleInkRun && h - w0 < a && w0 > 0) {
                int left = w0 - 1;
                int leftEnd = 0;
                if (page.GetRowRun(left, leftEnd, r) == kRleInkRun && leftEnd > left)
                    h = left;
            }
        }
        if (g <= h || !WedgeKeepsMoving(run, h, g, 0.6 * B))
            return false;
        P = CPoint(h, r);
    }
}

// The mirror walk: Q moves to the last pixel of the lowest row accepted and P marks the starting
// row. As in the left walk, false can leave Q moved.
bool CArcheLocator::FollowWedgeLineRight(const CPoint& P, CPoint& Q) const
{
    const CRlePage& page = *m_pPage;
    const int a = static_cast<int>(0.2 * Wh);
    SWedgeRun run;
    run.d = P.x;
    run.b = Q.x;
    for (;;) {
        const int r = Q.y + 1;
        if (r >= PageHeight() || run.b <= 0)
            return Q.y != P.y;
        int h = run.b - 1;
        int g = 0;
        const int kind = page.GetRowRun(h, g, r);
        if (kind != kRleInkRun) {
            // The black run ending just left of the pixel.
            if (h <= 0 || run.b - h + 1 >= a)
                return Q.y != P.y;
            g = h;
            h = g - 1;
            int end = 0;
            if (page.GetRowRun(h, end, r) != kRleInkRun || end <= h)
                return Q.y != P.y;
        } else if (g <= h) {
            h = run.d;
            g = run.b;
        } else if (g < PageWidth()) {
            // The gap to the right of the run is bridged in the same way, and g becomes the
            // exclusive end of the run beyond it.
            int w0 = g;
            int w1 = 0;
            if (page.GetRowRun(w0, w1, r) != kRleInkRun && w1 - g < a && w1 < PageWidth()) {
                int beyond = w1;
                int beyondEnd = 0;
                if (page.GetRowRun(beyond, beyondEnd, r) == kRleInkRun && beyondEnd > beyond)
                    g = beyondEnd;
            }
        }
        if (g <= h || !WedgeKeepsMoving(run, h, g, B / 2))
            return false;
        Q = CPoint(g - 1, r);
    }
}

bool CArcheLocator::IsHairpinPlace(const CRect& run) const
{
    // A coarse test at the middle column, made before the costly walks. With StaffTop 200 and H
    // 80, a seed at row 200 or 280 passes and one at 240 does not.
    const int c = (run.left + run.right) / 2;
    return run.top <= StaffTop(c) || run.top >= StaffTop(c) + H;
}

bool CArcheLocator::TryCrescendo(const CRect& seed)
{
    using namespace arche_hairpins;
    if (m_pPage == nullptr || !IsHairpinPlace(seed))
        return false;
    const CRlePage& page = *m_pPage;
    const int y = seed.top;
    CPoint A(seed.left, y);
    const CPoint U(seed.right, y);
    if (!FollowWedgeLineLeft(A, U))
        return false;
    const double len1 = Length(A, U);
    // The upper line must drop at least one row and span two head widths before a lower line is
    // sought.
    CRect K(A.x, y, seed.right, A.y);
    if (K.Height() < 1 || K.Width() < 2 * Wh)
        return false;

    // The lower line leaves the apex: the row of the apex's column run
    // whose line reaches farthest right.
    int s = A.y;
    int e = 0;
    page.GetColumnRun(A.x, s, e);
    bool chosen = false;
    CPoint P;
    CPoint Q;
    for (int i = s; i < e && std::abs(A.y - i) <= 0.8 * B; ++i) {
        int start = A.x;
        int end = 0;
        if (page.GetRowRun(start, end, i) != kRleInkRun || end <= start)
            continue;
        const CPoint p(A.x, i);
        CPoint q(end, i);
        // The follower works on the copy q, so a failed row does not disturb the best line so far.
        if (FollowWedgeLineRight(p, q) && (!chosen || q.x > Q.x)) {
            P = p;
            Q = q;
            chosen = true;
        }
    }
    if (!chosen) {
        // The lower line taken two rows under the apex.
        if (e - A.y >= 2 || K.Width() <= 3 * Wh)
            return false;
        const int i = A.y + 2;
        int start = A.x;
        int end = 0;
        const int kind = page.GetRowRun(start, end, i);
        if (end > A.x + Wh)
            return false;
        if (kind != kRleInkRun) {
            start = end;
            if (page.GetRowRun(start, end, i) != kRleInkRun || end <= start)
                return false;
        }
        P = CPoint(start, i);
        Q = CPoint(end, i);
        if (!FollowWedgeLineRight(P, Q))
            return false;
    }
    const double len2 = Length(P, Q);

    CArcheInfo wedge(m_pPage, m_pStore);
    wedge.firstLine = {A, U, len1};
    wedge.secondLine = {P, Q, len2};
    // The box is cut to the columns both lines cover and its height is read off the lines there,
    // so the opening is measured where both exist. With T = 20 it must be at least 12 rows.
    K.right = std::min<int>(K.right, Q.x);
    K.top = wedge.FirstLineY(K.right);
    K.bottom = wedge.SecondLineY(K.right);
    if (K.Width() < 2 * Wh || 0.6 * T > K.Height())
        return false;
    wedge.rect = K;
    if (wedge.CheckHairpinPlace(m_params, m_current, m_staffCount) || !AlikeLengths(len1, len2, Wh)
        || !wedge.IsCrescendoInterior(m_params))
        return false;
    wedge.kind = kArcCrescendo;
    wedge.box = K;
    // The list gets its own heap copy, since the local wedge ends with this call.
    m_arcs.Add(new CArcheInfo(wedge));
    return true;
}

// Mirrors TryCrescendo: the seed's line falls rightward to the apex, and the lower line is
// followed leftward from there.
bool CArcheLocator::TryDecrescendo(const CRect& seed)
{
    using namespace arche_hairpins;
    if (m_pPage == nullptr || !IsHairpinPlace(seed))
        return false;
    const CRlePage& page = *m_pPage;
    const int y = seed.top;
    const CPoint far(seed.left, y);
    CPoint apex(seed.right, y);
    if (!FollowWedgeLineRight(far, apex))
        return false;
    const double len2 = Length(far, apex);
    CRect K(seed.left, y, apex.x, apex.y);
    if (K.Height() < 1 || K.Width() < 2 * Wh)
        return false;

    int s = apex.y;
    int e = 0;
    page.GetColumnRun(apex.x, s, e);
    bool chosen = false;
    CPoint P;
    CPoint Q;
    for (int i = s; i < e && std::abs(apex.y - i) <= 0.8 * B; ++i) {
        int start = apex.x;
        int end = 0;
        if (page.GetRowRun(start, end, i) != kRleInkRun || end <= start)
            continue;
        CPoint p(start, i);
        const CPoint q(apex.x, i);
        // Here the best line is the one reaching farthest left, away from the apex.
        if (FollowWedgeLineLeft(p, q) && (!chosen || p.x < P.x)) {
            P = p;
            Q = q;
            chosen = true;
        }
    }
    if (!chosen) {
        if (e - apex.y >= 2)
            return false;
        const int i = apex.y + 2;
        int start = apex.x;
        int end = 0;
        const int kind = page.GetRowRun(start, end, i);
        if (start < apex.x - Wh)
            return false;
        if (kind != kRleInkRun) {
            if (start <= 0)
                return false;
            const int gap = start;
            start = gap - 1;
            if (page.GetRowRun(start, end, i) != kRleInkRun || end <= start)
                return false;
        }
        P = CPoint(start, i);
        Q = CPoint(apex.x, i);
        if (!FollowWedgeLineLeft(P, Q))
            return false;
    }
    const double len1 = Length(P, Q);

    CArcheInfo wedge(m_pPage, m_pStore);
    // The lower line is the first line here and the upper one the second, the reverse of the
    // crescendo, so top and bottom are read from the opposite lines below.
    wedge.firstLine = {P, Q, len1};
    wedge.secondLine = {far, apex, len2};
    K.left = std::max<int>(K.left, P.x);
    K.top = wedge.SecondLineY(K.left);
    K.bottom = wedge.FirstLineY(K.left);
    if (K.Width() < 2 * Wh || 0.6 * T > K.Height() || !AlikeLengths(len1, len2, Wh))
        return false;
    wedge.rect = K;
    if (wedge.CheckHairpinPlace(m_params, m_current, m_staffCount) || !wedge.IsDecrescendoInterior(m_params))
        return false;
    wedge.kind = kArcDecrescendo;
    wedge.box = K;
    for (int i = 0; i < m_arcs.GetSize(); ++i) {
        const CArcheInfo& known = *m_arcs[i];
        // An equal wedge on the same staff already in the list counts as success, and nothing is
        // added.
        if (known.rect == K && known.kind == kArcDecrescendo && known.staff == wedge.staff)
            return true;
    }
    m_arcs.Add(new CArcheInfo(wedge));
    return true;
}

} // namespace ov
