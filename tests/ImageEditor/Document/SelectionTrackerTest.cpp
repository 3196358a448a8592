/*
 * Exercises the rectangle tracker without a window, by setting its rectangle directly and passing
 * null as the second argument of BeginTrack. A press point and a hit code go into BeginTrack,
 * TrackTo moves the edges that the code stands for, and EndTrack finishes the drag and tells by 1
 * or 0 whether an area is left. While a drag runs the rectangle may be inverted; EndTrack(TRUE)
 * puts its sides in order.
 */
#include "ImageEditor/Document/SelectionTracker.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

TEST(SelectionTrackerTest, HitTestFindsTheBandAndTheCorners)
{
    CSelectionTracker tracker;
    EXPECT_EQ(tracker.HitTest(CPoint(0, 0)), CSelectionTracker::kOutside) << "an empty rectangle";
    // The expected hits put a band of eight pixels around each edge, half-open: for the left edge
    // at 100 it runs from 96 to 103, so 104 is already inside, and for the right edge at 200 from
    // 196 to 203, so 204 is outside. Where two bands cross, the corner wins over the edge.
    tracker.m_rect.SetRect(100, 100, 200, 180);
    const struct {
        CPoint point;
        int hit;
    } cases[] = {
        { CPoint(150, 140), CSelectionTracker::kInside },
        { CPoint(95, 95), CSelectionTracker::kOutside },
        { CPoint(204, 140), CSelectionTracker::kOutside },
        { CPoint(96, 96), CSelectionTracker::kTopLeft },
        { CPoint(103, 140), CSelectionTracker::kLeft },
        { CPoint(104, 140), CSelectionTracker::kInside },
        { CPoint(100, 176), CSelectionTracker::kBottomLeft },
        { CPoint(196, 140), CSelectionTracker::kRight },
        { CPoint(196, 103), CSelectionTracker::kTopRight },
        { CPoint(203, 183), CSelectionTracker::kBottomRight },
        { CPoint(150, 103), CSelectionTracker::kTop },
        { CPoint(150, 176), CSelectionTracker::kBottom },
        { CPoint(105, 140), CSelectionTracker::kInside },
    };
    for (const auto& c : cases)
        EXPECT_EQ(tracker.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
    // The point lies far outside the rectangle, so the answer can come only from the mode.
    tracker.m_nMode = CSelectionTracker::kFree;
    EXPECT_EQ(tracker.HitTest(CPoint(0, 0)), CSelectionTracker::kFree) << "a drag answers its own code";
}

TEST(SelectionTrackerTest, TrackToMovesWhatTheCodeDrags)
{
    const struct {
        int code;
        CRect after;
    } cases[] = {
        { CSelectionTracker::kInside, CRect(110, 105, 210, 185) },
        { CSelectionTracker::kLeft, CRect(60, 100, 200, 180) },
        { CSelectionTracker::kRight, CRect(100, 100, 60, 180) },
        { CSelectionTracker::kTop, CRect(100, 50, 200, 180) },
        { CSelectionTracker::kBottom, CRect(100, 100, 200, 50) },
        { CSelectionTracker::kTopLeft, CRect(60, 50, 200, 180) },
        { CSelectionTracker::kBottomRight, CRect(100, 100, 60, 50) },
        { CSelectionTracker::kTopRight, CRect(100, 50, 60, 180) },
        { CSelectionTracker::kBottomLeft, CRect(60, 100, 200, 50) },
        { CSelectionTracker::kGrow, CRect(50, 45, 60, 50) },
        { CSelectionTracker::kFree, CRect(50, 45, 60, 50) },
    };
    for (const auto& c : cases) {
        CSelectionTracker tracker;
        tracker.m_rect.SetRect(100, 100, 200, 180);
        // The drag goes from (50, 45) to (60, 50). kInside shifts the rectangle by the difference,
        // 10 and 5, while edge codes set their edge to the new point itself: kLeft gives left =
        // 60, not 110. kGrow and kFree drop the old rectangle and span press point to current
        // point.
        tracker.BeginTrack(CPoint(50, 45), nullptr, c.code);
        tracker.TrackTo(CPoint(60, 50));
        EXPECT_EQ(tracker.m_rect, c.after) << c.code;
        EXPECT_EQ(tracker.m_last, CPoint(60, 50));
        EXPECT_EQ(tracker.EndTrack(FALSE), 1);
        EXPECT_FALSE(tracker.IsTracking());
    }
}

TEST(SelectionTrackerTest, ANewRectangleStartsAtThePointAndEndsNormalised)
{
    CSelectionTracker tracker;
    tracker.m_rect.SetRect(1, 2, 3, 4);
    // A press outside discards the old rectangle and goes on as a drag of the bottom right corner,
    // anchored at the press point.
    tracker.BeginTrack(CPoint(80, 70), nullptr, CSelectionTracker::kOutside);
    EXPECT_EQ(tracker.m_nMode, CSelectionTracker::kBottomRight);
    tracker.TrackTo(CPoint(20, 30));
    EXPECT_EQ(tracker.m_rect, CRect(80, 70, 20, 30)) << "a line's start and end while dragging";
    EXPECT_EQ(tracker.EndTrack(TRUE), 1);
    EXPECT_EQ(tracker.m_rect, CRect(20, 30, 80, 70));
    tracker.BeginTrack(CPoint(40, 40), nullptr, CSelectionTracker::kOutside);
    // Straight down, so the width stays 0 and EndTrack reports no area despite the height of 50.
    tracker.TrackTo(CPoint(40, 90));
    EXPECT_EQ(tracker.EndTrack(TRUE), 0);
    EXPECT_EQ(tracker.m_rect, CRect(40, 40, 40, 40)) << "collapsed to its corner";
}

} // namespace
} // namespace ov
