#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/locators/ArcTestPage.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"

#include <QRect>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace ov {
namespace arche_locator_follow_test {

using test::CArcPage;

// Rows first .. last of a stroke whose run in row r is [x0 + shift * (r -
// first), that + length).
std::vector<QRect> Staircase(int first, int last, int x0, int shift, int length)
{
    std::vector<QRect> rows;
    for (int r = first; r <= last; ++r)
        rows.emplace_back(x0 + shift * (r - first), r, length, 1);
    return rows;
}

std::vector<QRect> Joined(std::vector<QRect> a, const std::vector<QRect>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ArcheLocatorFollowTest, TheArraysOwnTheirRecords)
{
    // Records left in the arrays are destroyed by RemoveAll and by the
    // locator's destructor (the leak checker watches both).
    CArcPage page;
    ASSERT_TRUE(page.Draw({600}, {}));
    CArcheLocator& arcs = page.Arcs();
    for (int round = 0; round < 2; ++round) {
        arcs.m_arcs.Add(new CArcheInfo(arcs.m_pPage, &page.m_page));
        arcs.m_tuplets.Add(new CTuplet);
        arcs.m_endings.Add(new CEnding);
        if (round == 0) {
            arcs.RemoveAll();
            EXPECT_EQ(arcs.m_arcs.GetSize() + arcs.m_tuplets.GetSize() + arcs.m_endings.GetSize(), 0);
        }
    }
    CArcheLocator own(arcs.m_pPage, &page.m_page);
    own.m_arcs.Add(new CArcheInfo(arcs.m_pPage, &page.m_page));
}

TEST(ArcheLocatorFollowTest, TheStableExitReportsTheRowWhereTheRunsSettled)
{
    // A bar six columns wide over rows 200 .. 259 and a beam thickness of
    // 10: from row 230 the sixth equal run ends the walk, which reports the
    // row before the start (after it going up) and the bar's edge.
    CArcPage page;
    ASSERT_TRUE(page.Draw({600}, {QRect(500, 200, 6, 60)}));
    CArcheLocator& arcs = page.Arcs();
    struct SCase {
        const char* name;
        bool (CArcheLocator::*follow)(const CPoint&, CPoint&, bool);
        CPoint expected;
    };
    const std::vector<SCase> cases = {
        {"left down", &CArcheLocator::FollowLeftEndDown, {500, 229}},
        {"right down", &CArcheLocator::FollowRightEndDown, {505, 229}},
        {"left up", &CArcheLocator::FollowLeftEndUp, {500, 231}},
        {"right up", &CArcheLocator::FollowRightEndUp, {505, 231}},
    };
    for (const SCase& c : cases) {
        CPoint end(-1, -1);
        EXPECT_TRUE((arcs.*c.follow)(CPoint(503, 230), end, true)) << c.name;
        EXPECT_EQ(end, c.expected) << c.name << ": " << end.x << "," << end.y;
    }
    CPoint end(-7, -7);
    EXPECT_FALSE(arcs.FollowLeftEndDown(CPoint(520, 230), end, true)) << "a paper start";
    EXPECT_EQ(end, CPoint(-7, -7));
}

TEST(ArcheLocatorFollowTest, ARunTwiceThePreviousHandsOverOnlyGoingUpOnTheRight)
{
    // A bar six columns wide over rows 200 .. 219 with a block twelve
    // columns wide beyond each of its ends; beams 40 thick, so the bar's
    // twenty rows never settle.
    CArcPage page;
    ASSERT_TRUE(page.Draw({600}, {QRect(500, 200, 6, 20), QRect(500, 190, 12, 10), QRect(500, 220, 12, 10)}, {}, 40));
    CArcheLocator& arcs = page.Arcs();
    // Going down the wide block is no hand-over: the runs settle in it.
    CPoint end;
    EXPECT_TRUE(arcs.FollowRightEndDown(CPoint(503, 200), end, true));
    EXPECT_EQ(end, CPoint(505, 199)) << end.x << "," << end.y;
    // Going up on the right the twice-as-long run hands over; the
    // extension finds no line into the block and the last thin row stays.
    EXPECT_TRUE(arcs.FollowRightEndUp(CPoint(503, 219), end, true));
    EXPECT_EQ(end, CPoint(505, 200)) << end.x << "," << end.y;
}

TEST(ArcheLocatorFollowTest, TheExtensionProlongsTheCentreLineIntoTheHead)
{
    // A stroke six columns long stepping two columns outward per row over
    // rows 100 .. 119, then a head 30 x 16 under its last row. The run in
    // row 120 is more than twice the last one: the stroke's centre line
    // through (365, 119) and (369, 117) runs on through the head to its
    // edge column.
    CArcPage page;
    ASSERT_TRUE(page.Draw({600}, Joined(Staircase(100, 119, 400, -2, 6), {QRect(340, 120, 30, 16)})));
    CPoint end;
    EXPECT_TRUE(page.Arcs().FollowLeftEndDown(CPoint(403, 100), end, true));
    EXPECT_EQ(end, CPoint(340, 131)) << end.x << "," << end.y;

    CArcPage mirrored;
    ASSERT_TRUE(mirrored.Draw({600}, Joined(Staircase(100, 119, 600, 2, 6), {QRect(638, 120, 30, 16)})));
    EXPECT_TRUE(mirrored.Arcs().FollowRightEndDown(CPoint(603, 100), end, true));
    EXPECT_EQ(end, CPoint(667, 132)) << end.x << "," << end.y;
}

TEST(ArcheLocatorFollowTest, TheUpwardExtensionsProlongTheLineIntoTheHeadAbove)
{
    // The same strokes upside down: rows 181 .. 200 stepping outward going
    // up, the head over rows 165 .. 180. On the left the line through
    // (365, 181) and (369, 183) runs on to the head's edge; on the right
    // the line goes on while column x or x + 1 holds ink reaching the last
    // row taken, which ends it one column past the head.
    CArcPage page;
    ASSERT_TRUE(page.Draw({600}, Joined(Staircase(181, 200, 362, 2, 6), {QRect(340, 165, 30, 16)})));
    CPoint end;
    EXPECT_TRUE(page.Arcs().FollowLeftEndUp(CPoint(403, 200), end, true));
    EXPECT_EQ(end, CPoint(340, 169)) << end.x << "," << end.y;

    CArcPage mirrored;
    ASSERT_TRUE(mirrored.Draw({600}, Joined(Staircase(181, 200, 638, -2, 6), {QRect(638, 165, 30, 16)})));
    EXPECT_TRUE(mirrored.Arcs().FollowRightEndUp(CPoint(603, 200), end, true));
    EXPECT_EQ(end, CPoint(668, 168)) << end.x << "," << end.y;
}

TEST(ArcheLocatorFollowTest, TheRightEndExtensionNeverPassesTheMiddleOfItsRun)
{
    // Row 300 holds a run over columns 500 .. 519; only columns 515 .. 519
    // go on above it. From the run's first pixel to its middle every column
    // begins at row 300: no extension.
    CArcPage page;
    ASSERT_TRUE(page.Draw({600}, {QRect(500, 300, 20, 1), QRect(515, 290, 5, 10)}));
    CPoint end(1, 1);
    EXPECT_FALSE(page.Arcs().ExtendRightEndDown(CPoint(505, 300), end, 505, true));
    EXPECT_FALSE(page.Arcs().ExtendRightEndDownInStaff(CPoint(505, 300), end, 505, true));
    EXPECT_EQ(end, CPoint(1, 1));
}

TEST(ArcheLocatorFollowTest, AStrokeReachingThePageBottomStopsThere)
{
    CArcPage page;
    ASSERT_TRUE(page.Draw({300}, {QRect(500, 980, 4, 20)}, {}, 100));
    CPoint end;
    EXPECT_TRUE(page.Arcs().FollowLeftEndDown(CPoint(501, 980), end, true));
    EXPECT_EQ(end, CPoint(500, 999));
}

TEST(ArcheLocatorFollowTest, GapLimitsAroundTheStaves)
{
    CArcPage page;
    ASSERT_TRUE(page.Draw({300, 600}, {}));
    CArcheLocator& arcs = page.Arcs();
    // A tenth of a staff space off each line.
    const int s = 2;
    struct SCase {
        int staff;
        int y;
        int upper;
        int lower;
    };
    const std::vector<SCase> cases = {
        {0, 200, 0, page.Top(0) - s},
        {0, 450, page.Bottom(0) + s, page.Top(1) - s},
        {1, 450, page.Bottom(0) + s, page.Top(1) - s},
        {1, 800, page.Bottom(1) + s, 1000},
    };
    for (const SCase& c : cases) {
        ASSERT_TRUE(arcs.SetCurrentStaff(c.staff));
        int upper = -1;
        int lower = -1;
        arcs.GetGapLimits(CPoint(400, c.y), upper, lower);
        EXPECT_EQ(upper, c.upper) << c.staff << " " << c.y;
        EXPECT_EQ(lower, c.lower) << c.staff << " " << c.y;
    }
}

TEST(ArcheLocatorFollowTest, TheStaffOfAnArcByTheQuarterRule)
{
    CArcPage page;
    ASSERT_TRUE(page.Draw({300, 600}, {}));
    CArcheLocator& arcs = page.Arcs();
    const int b0 = page.Bottom(0);
    const int t1 = page.Top(1);
    const int gap = t1 - b0;
    struct SCase {
        int staff;
        int side;
        int y;
        int expected;
    };
    const std::vector<SCase> cases = {
        // Under staff 0: a fifth of the gap stays, beyond goes below.
        {0, -1, b0 + gap / 5, 0},
        {0, -1, b0 + gap / 5 + 1, 1},
        {0, -1, b0 + gap / 2, 1},
        // Over staff 1 likewise upward.
        {1, +1, t1 - gap / 5, 1},
        {1, +1, t1 - gap / 5 - 1, 0},
        {1, +1, t1 - gap / 2, 0},
        // The other side never moves; beyond the stores is clamped.
        {0, +1, b0 + gap / 2, 0},
        {1, -1, t1 - gap / 2, 1},
        {5, -1, 900, 1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(arcs.ChooseStaff(c.staff, c.side, 400, c.y), c.expected) << c.staff << " " << c.side << " " << c.y;

    // A page store without staff stores answers the staff it was given.
    CArcPage empty;
    ASSERT_TRUE(empty.Draw({}, {}));
    EXPECT_EQ(empty.Arcs().ChooseStaff(3, -1, 400, 500), 3);
}

TEST(ArcheLocatorFollowTest, TheArcRectTakesTheThicknessAtTheFirstThinColumns)
{
    // Columns 400 .. 419 are 20 rows thick (a beam of 10 is thinner), then
    // the stroke runs 4 rows thick and ends 9 rows thick.
    CArcPage page;
    ASSERT_TRUE(page.Draw({700}, {QRect(400, 290, 20, 20), QRect(420, 300, 60, 4), QRect(480, 297, 20, 9)}));
    CRect out;
    EXPECT_EQ(page.Arcs().FitArcRect(out, CRect(400, 300, 500, 300), true), CRect(400, 300, 500, 306));
    EXPECT_EQ(out, CRect(400, 300, 500, 306));
    EXPECT_EQ(page.Arcs().FitArcRect(out, CRect(400, 303, 500, 303), false), CRect(400, 297, 500, 303));
}

TEST(ArcheLocatorFollowTest, ABeamRunAndASlurRun)
{
    CArcPage page;
    ASSERT_TRUE(page.Draw({700}, {QRect(200, 300, 100, 12), QRect(400, 300, 100, 3)}));
    EXPECT_TRUE(page.Arcs().IsBeamRun(CRect(200, 300, 300, 301)));
    EXPECT_FALSE(page.Arcs().IsBeamRun(CRect(400, 300, 500, 301)));
    EXPECT_FALSE(page.Arcs().IsBeamRun(CRect(400, 300, 400, 301))) << "an empty rect";
}

TEST(ArcheLocatorFollowTest, StrokePiecesEndInAHeadOnALineOrAtAGap)
{
    CArcPage page;
    std::vector<QRect> blocks = {QRect(400, 300, 30, 3), QRect(430, 292, 20, 20), QRect(400, 400, 50, 3)};
    // A stroke stepping down one row a column toward the top line at 600.
    for (int c = 40; c < 90; ++c)
        blocks.emplace_back(c, 560 + (c - 40), 1, 3);
    ASSERT_TRUE(page.Draw({600}, blocks));
    CArcheLocator& arcs = page.Arcs();
    std::vector<TColumnRun> visited;
    int code = -1;
    TStrokePiece piece = arcs.TraceStrokePiece({300, 302, 400}, +1, code, visited);
    EXPECT_EQ(code, kPieceEndsInBlob);
    EXPECT_EQ(piece.left.column, 400);
    EXPECT_EQ(piece.right.column, 429);
    EXPECT_EQ(piece.right.first, 300);
    EXPECT_EQ(visited.size(), 30u);

    piece = arcs.TraceStrokePiece({400, 402, 449}, -1, code, visited);
    EXPECT_EQ(code, kPieceEndsAtGap);
    EXPECT_EQ(piece.left.column, 400);
    EXPECT_EQ(piece.right.column, 449);

    piece = arcs.TraceStrokePiece({560, 562, 40}, +1, code, visited);
    EXPECT_EQ(code, kPieceEndsOnLine);
    EXPECT_LT(piece.right.last, page.LineY(0, 0));
    EXPECT_GT(piece.right.column, 70);

    // A start in the head itself stops at once: an empty piece.
    piece = arcs.TraceStrokePiece({292, 311, 435}, +1, code, visited);
    EXPECT_EQ(code, kPieceEndsInBlob);
    EXPECT_TRUE(piece.IsEmpty());
}

TEST(ArcheLocatorFollowTest, SkippingAHeadToTheLineBeyond)
{
    // A head 10 columns wide over rows 590 .. 612 on the staff's top line;
    // one 20 columns wide reaches past half a space and one.
    for (const int width : {10, 20}) {
        CArcPage page;
        ASSERT_TRUE(page.Draw({600}, {QRect(400, 590, width, 23)}));
        std::vector<TRunSpan> out;
        const int column = page.Arcs().SkipThickColumns({{590, 612}}, 400, +1, out);
        if (width == 10) {
            EXPECT_EQ(column, 410);
            ASSERT_FALSE(out.empty());
            EXPECT_LE(out.front().first, page.LineY(0, 0));
            EXPECT_GE(out.back().last, page.LineY(0, 0));
        } else {
            EXPECT_EQ(column, -1);
        }
    }
}

TEST(ArcheLocatorFollowTest, TheStaffLineOfARun)
{
    // Columns 700 .. 759 have no line ink; column 720 holds a block at rows
    // L + 3 .. L + 5 below the top line L.
    CArcPage page;
    ASSERT_TRUE(page.Draw({600}, {}, {}, 10, {{700, 760}}));
    const int L = page.LineY(0, 0);
    ASSERT_TRUE(page.Draw({600}, {QRect(720, L + 3, 1, 3)}, {}, 10, {{700, 760}}));
    struct SCase {
        int x;
        TRunSpan run;
        int expected;
    };
    const std::vector<SCase> cases = {
        {400, {L - 1, L + 1}, L},     // the line within the run
        {400, {L - 8, L - 5}, -1},    // five rows off: too far
        {400, {L - 6, L - 3}, -1},    // near, but the line is drawn
        {710, {L - 6, L - 3}, L},     // near a broken line, paper beyond
        {720, {L - 6, L - 3}, -1},    // near a broken line, ink just beyond
    };
    for (const SCase& c : cases)
        EXPECT_EQ(page.Arcs().FindStaffLineInRun(c.run, c.x), c.expected) << c.x << " " << c.run.first;
}

TEST(ArcheLocatorFollowTest, TiedNotePairsAndSnapping)
{
    // Two heads on the second space, the tie over them crossing the staff's
    // second line on each side and passing under the top line.
    CArcPage page;
    ASSERT_TRUE(page.Draw({600}, {}));
    const int space = (page.LineY(0, 1) + page.LineY(0, 2)) / 2;
    const CRect left(300, space - 10, 326, space + 10);
    const CRect right(420, space - 10, 446, space + 10);
    // The tie: from the left head's top right corner up across the top line
    // and down to the right head's top left corner, three rows thick.
    std::vector<QRect> blocks;
    const int crown = page.LineY(0, 0) - 6;
    for (int c = 326; c < 420; ++c) {
        const int d = c < 373 ? c - 326 : 419 - c;
        const int y = std::max(crown, space - 10 - d);
        blocks.emplace_back(c, y, 1, 3);
    }
    for (const CRect& head : {left, right})
        blocks.emplace_back(head.left, head.top, head.Width(), head.Height());
    ASSERT_TRUE(page.Draw({600}, blocks));
    page.AddNote(0, 0, right, 136 - 3);
    page.AddNote(0, 1, left, 136 - 3);
    ASSERT_TRUE(page.Arcs().SetCurrentStaff(0));
    CArcheLocator& arcs = page.Arcs();

    const CBox seed{350, crown, 46, 1};
    CBox leftNote;
    CBox rightNote;
    ASSERT_TRUE(arcs.FindTiedNotePair(seed, CPoint(340, space - 26), CPoint(406, space - 26), true, leftNote,
                                      rightNote));
    EXPECT_EQ(leftNote.x, 300);
    EXPECT_EQ(rightNote.x, 420);

    // Ends on the stroke some way up from the heads move onto the pieces'
    // outer ends.
    CPoint leftEnd(336, space - 20);
    CPoint rightEnd(409, space - 20);
    arcs.SnapEndsToNotes(seed, leftEnd, rightEnd, true);
    EXPECT_LT(leftEnd.x, 336) << leftEnd.x << "," << leftEnd.y;
    EXPECT_GT(leftEnd.y, space - 20) << leftEnd.x << "," << leftEnd.y;
    EXPECT_GT(rightEnd.x, 409) << rightEnd.x << "," << rightEnd.y;
    EXPECT_GT(rightEnd.y, space - 20) << rightEnd.x << "," << rightEnd.y;

    // Without a second head on the step nothing moves.
    page.m_page.GetStave(0)->RemoveStem(0);
    CPoint a(336, space - 20);
    CPoint b(409, space - 20);
    arcs.SnapEndsToNotes(seed, a, b, true);
    EXPECT_EQ(a, CPoint(336, space - 20));
    EXPECT_EQ(b, CPoint(409, space - 20));
}

TEST(ArcheLocatorFollowTest, TheNearestPairByTheDistanceSum)
{
    CArcPage page;
    ASSERT_TRUE(page.Draw({600}, {}));
    // Three pairs on one step, two of them around the seed; the ends lie
    // nearer to the right one, found second.
    const int y = page.LineY(0, 2) - 10;
    page.AddNote(0, 0, CRect(600, y, 626, y + 20), 130);
    page.AddNote(0, 1, CRect(500, y, 526, y + 20), 130);
    page.AddNote(0, 2, CRect(400, y, 426, y + 20), 130);
    page.AddNote(0, 3, CRect(300, y, 326, y + 20), 130);
    ASSERT_TRUE(page.Arcs().SetCurrentStaff(0));
    CBox leftNote;
    CBox rightNote;
    const CBox seed{400, y - 30, 20, 1};
    ASSERT_TRUE(page.Arcs().FindTiedNotePair(seed, CPoint(330, y - 5), CPoint(560, y - 5), true, leftNote,
                                             rightNote));
    EXPECT_EQ(leftNote.x, 400);
    EXPECT_EQ(rightNote.x, 500);
}

} // namespace arche_locator_follow_test
} // namespace ov
