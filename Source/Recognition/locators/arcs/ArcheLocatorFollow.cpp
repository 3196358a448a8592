// The end followers and end extensions of the arc tracers. A follower walks
// a stroke row by row from one end of its seed run, one run per row,
// tracking the run's first or last pixel; where the stroke settles into
// runs that keep their ends it stops, and where the runs widen suddenly (a
// head, a stem, another symbol) it hands over to an extension, which finds
// where the stroke's centre line enters the blob and prolongs that line
// through it while it stays black.
//
// The four followers and eight extensions are one follower and one
// extension driven by the tables below. Every walk stops at an empty run
// (off the page), so none leaves the page.

#include "Recognition/locators/arcs/ArcheLocator.h"

#include <cstdlib>

namespace ov {

namespace {

enum class EStrokeWalk { LeftDown, RightDown, LeftUp, RightUp };

struct SStrokeFollower {
    // +1 walks down, -1 up.
    int rowStep;
    // Tracks the run's last pixel instead of its first.
    bool right;
    // The previous run counts as thin below this many head widths.
    double thinRun;
    // Hands over already when the run is exactly twice the previous one.
    bool handOverAtDouble;
};

constexpr SStrokeFollower kStrokeFollowers[] = {
    {+1, false, 1.5, false}, // left end down
    {+1, true, 1.5, false},  // right end down
    {-1, false, 1.0, false}, // left end up
    {-1, true, 1.0, true},   // right end up
};

const SStrokeFollower& StrokeFollowerOf(EStrokeWalk walk)
{
    return kStrokeFollowers[static_cast<int>(walk)];
}

int StrokeRowStep(EStrokeWalk walk)
{
    return StrokeFollowerOf(walk).rowStep;
}

bool IsRightStrokeWalk(EStrokeWalk walk)
{
    return StrokeFollowerOf(walk).right;
}

struct SStrokeRun {
    int start = 0;
    int end = 0;
    int Length() const { return end - start; }
};

bool FollowWalk(CArcheLocator& arcs, EStrokeWalk walk, const CPoint& start, CPoint& end, bool first);
bool ExtendWalk(CArcheLocator& arcs, EStrokeWalk walk, bool inStaff, const CPoint& point, CPoint& end, int seedX,
                bool first);

bool FollowWalk(CArcheLocator& arcs, EStrokeWalk walk, const CPoint& start, CPoint& end, bool first)
{
    const SStrokeFollower& kind = StrokeFollowerOf(walk);
    const CRlePage& page = *arcs.m_pPage;
    int upper = 0;
    int lower = 0;
    arcs.GetGapLimits(start, upper, lower);
    SStrokeRun previous{start.x, 0};
    if (page.GetRowRun(previous.start, previous.end, start.y) != kRleInkRun || previous.end <= previous.start)
        return false;
    SStrokeRun reference{-1, -1};
    int stable = 0;
    const bool down = kind.rowStep > 0;
    const int thin = arcs.T / 5;
    int r = start.y;
    for (;; r += kind.rowStep) {
        const int h = (down ? lower : upper) - r;
        SStrokeRun run{kind.right ? previous.end - 1 : previous.start, 0};
        int answer = page.GetRowRun(run.start, run.end, r);
        if (run.end <= run.start)
            return true;
        if (answer != kRleInkRun) {
            // Paper under the tracked pixel: step to the nearest black run
            // on the stroke's side when it lies close.
            if (kind.right) {
                const int blackEnd = run.start;
                if (previous.end - blackEnd >= 4)
                    return true;
                run.start = blackEnd - 1;
            } else {
                const int blackStart = run.end;
                if (blackStart - previous.start >= 4)
                    return true;
                run.start = blackStart;
            }
            answer = page.GetRowRun(run.start, run.end, r);
            if (run.end <= run.start || answer != kRleInkRun)
                return true;
        }
        const int L = run.Length();
        const int P = previous.Length();
        const bool beyondLimit = down ? r > lower : r < upper;
        const bool widens = kind.handOverAtDouble ? L >= 2 * P : L > 2 * P;
        if ((L > 3 * arcs.Wh && (std::abs(h) < thin || beyondLimit))
            || ((P < kind.thinRun * arcs.Wh || std::abs(h) < 2) && widens))
            break;
        const bool sharesPrevious = std::abs(previous.end - run.end) < 2 || std::abs(previous.start - run.start) < 2;
        if (sharesPrevious) {
            const bool sharesReference =
                std::abs(reference.end - run.end) <= 1 || std::abs(reference.start - run.start) <= 1;
            if (sharesReference) {
                ++stable;
                if (stable > arcs.B / 2) {
                    end = CPoint(kind.right ? reference.end - 1 : reference.start, r - kind.rowStep * stable);
                    return true;
                }
            } else {
                reference = previous;
                stable = 1;
            }
        }
        end = CPoint(kind.right ? run.end - 1 : run.start, r);
        previous = run;
    }
    // Hand-over: the stroke ran into something wider.
    ExtendWalk(arcs, walk, false, CPoint(previous.start, r - kind.rowStep), end, start.x, first);
    return true;
}

bool IsStrokeInk(const CRlePage& page, int x, int y)
{
    int start = x;
    int end = 0;
    return page.GetRowRun(start, end, y) == kRleInkRun && end > start;
}

bool ExtendWalk(CArcheLocator& arcs, EStrokeWalk walk, bool inStaff, const CPoint& point, CPoint& end, int seedX,
                bool first)
{
    const CRlePage& page = *arcs.m_pPage;
    const bool right = IsRightStrokeWalk(walk);
    const bool down = StrokeRowStep(walk) > 0;
    const int y = point.y;
    // 1. The middle of the last thin row's run.
    SStrokeRun run{point.x, 0};
    if (page.GetRowRun(run.start, run.end, y) != kRleInkRun || run.end <= run.start)
        return false;
    CPoint p((run.start + run.end) / 2, y);
    // 2. The first column, from the run's outer edge toward its middle,
    // where the stroke goes on beyond row y.
    int c = right ? run.start : run.end - 1;
    int r = -1;
    for (;; c += right ? 1 : -1) {
        if (right ? c > p.x : c < p.x)
            return false;
        int first = y;
        int stop = 0;
        const int answer = page.GetColumnRun(c, first, stop);
        if (stop <= first || answer != kRleInkRun) {
            if (right)
                return false;
            continue;
        }
        if (down ? first != y : stop != y + 1) {
            r = down ? first : stop - 1;
            break;
        }
    }
    // 3. The centre line's second point: the middle of that row's run, or
    // the seed's column on the first call.
    SStrokeRun at{c, 0};
    page.GetRowRun(at.start, at.end, r);
    CPoint q((at.start + at.end) / 2, r);
    if (first && (right ? q.x < seedX : seedX < q.x)) {
        if (IsStrokeInk(page, seedX, r))
            q.x = seedX;
        else if (right && down)
            return false;
    }
    // 4. The line through p and q prolonged outward while it stays black;
    // the rightward walks measure it from p.
    CPoint last = p;
    if (walk == EStrokeWalk::RightUp) {
        for (int x = p.x;; ++x) {
            const int yNext = LineYAt(q, p, x + 1);
            bool accepted = false;
            bool empty = false;
            for (const int column : {x, x + 1}) {
                int first = yNext;
                int stop = 0;
                const int answer = page.GetColumnRun(column, first, stop);
                if (stop <= first) {
                    empty = true;
                    break;
                }
                if (answer == kRleInkRun && stop > last.y) {
                    accepted = true;
                    break;
                }
            }
            if (empty || !accepted)
                break;
            last = CPoint(x + 1, yNext);
        }
    } else {
        const int step = right ? 1 : -1;
        for (int x = p.x + step;; x += step) {
            const int yAt = right ? LineYAt(q, p, x) : LineYAt(p, q, x);
            SStrokeRun probe{x, 0};
            if (page.GetRowRun(probe.start, probe.end, yAt) != kRleInkRun || probe.end <= probe.start)
                break;
            last = CPoint(x, yAt);
        }
    }
    // 5. It must have gone two rows on and two columns out.
    if ((down ? last.y - p.y : p.y - last.y) < 2 || (right ? last.x - p.x : p.x - last.x) < 2)
        return false;
    p = last;
    SStrokeRun there{p.x, 0};
    const bool thinThere =
        page.GetRowRun(there.start, there.end, p.y) == kRleInkRun && there.Length() > 0 && there.Length() < arcs.Wh;
    if (inStaff) {
        if (thinThere)
            end = p;
        return true;
    }
    // 6. Thin again: the stroke goes on beyond the blob.
    if (thinThere)
        FollowWalk(arcs, walk, p, p, false);
    end = p;
    return true;
}

} // namespace

bool CArcheLocator::FollowLeftEndDown(const CPoint& start, CPoint& end, bool first)
{
    return FollowWalk(*this, EStrokeWalk::LeftDown, start, end, first);
}

bool CArcheLocator::FollowRightEndDown(const CPoint& start, CPoint& end, bool first)
{
    return FollowWalk(*this, EStrokeWalk::RightDown, start, end, first);
}

bool CArcheLocator::FollowLeftEndUp(const CPoint& start, CPoint& end, bool first)
{
    return FollowWalk(*this, EStrokeWalk::LeftUp, start, end, first);
}

bool CArcheLocator::FollowRightEndUp(const CPoint& start, CPoint& end, bool first)
{
    return FollowWalk(*this, EStrokeWalk::RightUp, start, end, first);
}

bool CArcheLocator::ExtendLeftEndDown(const CPoint& point, CPoint& end, int seedX, bool first)
{
    return ExtendWalk(*this, EStrokeWalk::LeftDown, false, point, end, seedX, first);
}

bool CArcheLocator::ExtendRightEndDown(const CPoint& point, CPoint& end, int seedX, bool first)
{
    return ExtendWalk(*this, EStrokeWalk::RightDown, false, point, end, seedX, first);
}

bool CArcheLocator::ExtendLeftEndUp(const CPoint& point, CPoint& end, int seedX, bool first)
{
    return ExtendWalk(*this, EStrokeWalk::LeftUp, false, point, end, seedX, first);
}

bool CArcheLocator::ExtendRightEndUp(const CPoint& point, CPoint& end, int seedX, bool first)
{
    return ExtendWalk(*this, EStrokeWalk::RightUp, false, point, end, seedX, first);
}

bool CArcheLocator::ExtendLeftEndDownInStaff(const CPoint& point, CPoint& end, int seedX, bool first)
{
    return ExtendWalk(*this, EStrokeWalk::LeftDown, true, point, end, seedX, first);
}

bool CArcheLocator::ExtendRightEndDownInStaff(const CPoint& point, CPoint& end, int seedX, bool first)
{
    return ExtendWalk(*this, EStrokeWalk::RightDown, true, point, end, seedX, first);
}

bool CArcheLocator::ExtendLeftEndUpInStaff(const CPoint& point, CPoint& end, int seedX, bool first)
{
    return ExtendWalk(*this, EStrokeWalk::LeftUp, true, point, end, seedX, first);
}

bool CArcheLocator::ExtendRightEndUpInStaff(const CPoint& point, CPoint& end, int seedX, bool first)
{
    return ExtendWalk(*this, EStrokeWalk::RightUp, true, point, end, seedX, first);
}

} // namespace ov
