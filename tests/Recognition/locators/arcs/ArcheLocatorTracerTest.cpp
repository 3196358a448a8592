#include "Recognition/locators/arcs/ArcheLocator.h"

#include "Recognition/page/RlePage.h"
#include "Recognition/locators/ArcCurves.h"
#include "Recognition/locators/ArcTestPage.h"
#include "Recognition/locators/LocPage.h"

#include <gtest/gtest.h>

#include <QRect>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::CArcPage;
using test::DrawnArc;

// The staff's top line is at row 600, its bottom line at 700; beams 10
// thick, heads 25 wide.
class ArcheLocatorTracerTest : public testing::Test {
protected:
    void Draw(std::vector<test::SDrawnSymbol> symbols, std::vector<int> tops = {600})
    {
        ASSERT_TRUE(m_page.Draw(std::move(tops), {}, std::move(symbols)));
        Arcs().m_halfHeadWidth = Arcs().Wh / 2;
    }
    CArcheLocator& Arcs() { return m_page.Arcs(); }
    // The run of the first ink row met going down (up) at column x from
    // row y: the seed the pass would offer.
    CRect Seed(int x, int y, int step)
    {
        const CRlePage& rle = *Arcs().m_pPage;
        for (; y >= 0 && y < rle.GetHeight(); y += step) {
            int start = x;
            int end = 0;
            if (rle.GetRowRun(start, end, y) == kRleInkRun)
                return CRect(start, y, end, y);
        }
        return CRect();
    }
    CArcPage m_page;
};

TEST_F(ArcheLocatorTracerTest, EndRowsCloseTogetherMakeATieFarApartASlur)
{
    struct SCase {
        int leftEnd;
        int rightEnd;
        int kind;
    };
    for (const SCase& c : {SCase{560, 563, kArcTie}, SCase{560, 585, kArcSlur}}) {
        Draw(DrawnArc(300, c.leftEnd, 500, c.rightEnd, 520));
        ASSERT_TRUE(Arcs().TraceOverArc(Seed(400, 400, 1))) << c.rightEnd;
        ASSERT_EQ(Arcs().m_arcs.GetSize(), 1);
        const CArcheInfo& arc = *Arcs().m_arcs[0];
        EXPECT_EQ(arc.kind, c.kind) << c.rightEnd;
        EXPECT_EQ(arc.side, kArcOver);
        EXPECT_EQ(arc.staff, 0);
        EXPECT_LE(arc.leftEnd.x, 302);
        EXPECT_GE(arc.rightEnd.x, 498);
        EXPECT_NEAR(arc.leftEnd.y, c.leftEnd, 3);
        EXPECT_NEAR(arc.rightEnd.y, c.rightEnd, 3);
        Arcs().RemoveAll();
    }
}

TEST_F(ArcheLocatorTracerTest, AnUnderArcBelowTheStaffIsTracedUpward)
{
    Draw(DrawnArc(300, 740, 500, 742, 780));
    ASSERT_TRUE(Arcs().TraceUnderArc(Seed(400, 999, -1)));
    ASSERT_EQ(Arcs().m_arcs.GetSize(), 1);
    const CArcheInfo& arc = *Arcs().m_arcs[0];
    EXPECT_EQ(arc.kind, kArcTie);
    EXPECT_EQ(arc.side, kArcUnder);
    EXPECT_NEAR(arc.leftEnd.y, 740, 3);
    EXPECT_GE(arc.rect.bottom, 780);
}

TEST_F(ArcheLocatorTracerTest, AnArcBetweenTheLinesIsTracedInTheStaff)
{
    // In the space between the lines at 625 and 650.
    Draw(DrawnArc(300, 645, 500, 645, 633));
    ASSERT_TRUE(Arcs().TraceOverArcInStaff(Seed(400, 628, 1)));
    ASSERT_EQ(Arcs().m_arcs.GetSize(), 1);
    const CArcheInfo& arc = *Arcs().m_arcs[0];
    EXPECT_EQ(arc.kind, kArcTie);
    EXPECT_EQ(arc.staff, 0);
    EXPECT_LE(arc.leftEnd.x, 305);
    EXPECT_GE(arc.rightEnd.x, 495);
    // The same stroke again joins the known arc.
    EXPECT_FALSE(Arcs().TraceOverArcInStaff(Seed(400, 628, 1)));
    EXPECT_EQ(Arcs().m_arcs.GetSize(), 1);
}

TEST_F(ArcheLocatorTracerTest, AWhiteStartPixelGivesNoArc)
{
    Draw(DrawnArc(300, 560, 500, 560, 520));
    EXPECT_FALSE(Arcs().TraceOverArc(CRect(350, 450, 450, 450)));
    EXPECT_FALSE(Arcs().TraceUnderArc(CRect(350, 450, 450, 450)));
    EXPECT_EQ(Arcs().m_arcs.GetSize(), 0);
}

TEST_F(ArcheLocatorTracerTest, AFlatOverArcIsDroppedAFlatUnderArcGoesToThePedalLines)
{
    // Ends sinking 4 rows, under 0.6 of the beam thickness (10).
    Draw(DrawnArc(300, 524, 500, 524, 520));
    EXPECT_FALSE(Arcs().TraceOverArc(Seed(400, 400, 1)));
    EXPECT_EQ(Arcs().m_arcs.GetSize(), 0);

    // A straight stroke below the staff, over a pedal line already filed
    // there: it joins the line and makes no arc.
    Draw(DrawnArc(300, 780, 500, 780, 780));
    m_page.m_page.m_longPedals.AddLongPedal(0, CRect(290, 770, 510, 790), {});
    EXPECT_TRUE(Arcs().TraceUnderArc(Seed(400, 999, -1)));
    EXPECT_EQ(Arcs().m_arcs.GetSize(), 0);
    EXPECT_EQ(m_page.m_page.m_longPedals.GetCount(), 1);
}

TEST_F(ArcheLocatorTracerTest, AnArcOverHalfThePageWithAShallowEndIsDropped)
{
    // 600 columns of a 1000-column page; the right end sinks a few rows,
    // less than a beam thickness.
    Draw(DrawnArc(150, 560, 750, 522, 520));
    EXPECT_FALSE(Arcs().TraceOverArc(Seed(450, 400, 1)));
    EXPECT_EQ(Arcs().m_arcs.GetSize(), 0);
}

TEST_F(ArcheLocatorTracerTest, ASecondTracingOfTheStrokeIsAbsorbed)
{
    Draw(DrawnArc(300, 560, 500, 560, 520));
    const CRect seed = Seed(400, 400, 1);
    ASSERT_TRUE(Arcs().TraceOverArc(seed));
    EXPECT_FALSE(Arcs().TraceOverArc(seed));
    EXPECT_FALSE(Arcs().TraceOverArc(CRect(seed.left, seed.top + 1, seed.right, seed.top + 1)));
    EXPECT_EQ(Arcs().m_arcs.GetSize(), 1);
}

TEST_F(ArcheLocatorTracerTest, AHeadStopsTheInStaffFollowerOnlyWhereTheRunMoreThanDoubles)
{
    // An over-arc between the lines at 625 and 650: its top run at rows
    // 630 .. 631 over columns 380 .. 419, each side a stair of runs 6 wide
    // moving 3 columns a row down to row 644; at the left end a head W
    // wide in rows 645 .. 648.
    for (const int w : {12, 13}) {
        std::vector<QRect> blocks{QRect(380, 630, 40, 2)};
        for (int i = 0; i <= 12; ++i) {
            blocks.emplace_back(377 - 3 * i, 632 + i, 6, 1);
            blocks.emplace_back(417 + 3 * i, 632 + i, 6, 1);
        }
        blocks.emplace_back(338, 645, w, 4);
        ASSERT_TRUE(m_page.Draw({600}, blocks));
        Arcs().m_halfHeadWidth = Arcs().Wh / 2;
        ASSERT_TRUE(Arcs().TraceOverArcInStaff(CRect(380, 630, 420, 630))) << w;
        const CPoint left = Arcs().m_arcs[0]->leftEnd;
        EXPECT_EQ(left.x, 338) << w;
        // Twice the stair's width is still the stroke, followed to the
        // head's last row; wider, the follower hands over at the head.
        if (w == 12)
            EXPECT_EQ(left.y, 648);
        else
            EXPECT_LT(left.y, 648);
        EXPECT_EQ(Arcs().m_arcs[0]->rightEnd, CPoint(458, 644)) << w;
        Arcs().RemoveAll();
    }
}

// Records for the merging rules: an over-arc with its rect (the seed's
// stroke) between its ends.
CArcheInfo Record(const CRect& rect, CPoint left, CPoint right, int side = kArcOver)
{
    CArcheInfo arc(nullptr, nullptr);
    arc.kind = kArcSlur;
    arc.side = side;
    arc.rect = rect;
    arc.leftEnd = left;
    arc.rightEnd = right;
    arc.UpdateBox();
    return arc;
}

TEST(ArcheLocatorMergeTest, MergingRules)
{
    const CArcheInfo known = Record(CRect(200, 100, 300, 110), {150, 150}, {350, 150});
    struct SCase {
        const char* name;
        CArcheInfo arc;
        bool merged;
        // The known arc's rect and ends afterwards.
        CRect rect;
        CPoint left;
        CPoint right;
    };
    const std::vector<SCase> cases = {
        {"apart", Record(CRect(600, 100, 700, 110), {550, 150}, {750, 150}), false, known.rect, known.leftEnd,
         known.rightEnd},
        {"equal left end", Record(CRect(190, 100, 290, 110), {150, 150}, {340, 140}), true, known.rect,
         known.leftEnd, known.rightEnd},
        {"its end at its rect", Record(CRect(190, 100, 290, 110), {189, 150}, {340, 140}), true, known.rect,
         known.leftEnd, known.rightEnd},
        {"other side covering", Record(CRect(200, 140, 300, 150), {140, 100}, {360, 100}, kArcUnder), true,
         CRect(200, 140, 300, 150), {140, 100}, {360, 100}},
        {"other side covered", Record(CRect(200, 140, 300, 150), {160, 100}, {340, 100}, kArcUnder), true,
         known.rect, known.leftEnd, known.rightEnd},
        {"a piece just right", Record(CRect(302, 100, 320, 110), {250, 140}, {380, 150}), true,
         CRect(200, 100, 320, 110), {150, 150}, {380, 150}},
        {"a piece just left", Record(CRect(180, 101, 198, 111), {120, 150}, {260, 140}), true,
         CRect(180, 100, 300, 110), {120, 150}, {350, 150}},
        {"too far right", Record(CRect(304, 100, 320, 110), {250, 140}, {380, 150}), false, known.rect,
         known.leftEnd, known.rightEnd},
    };
    for (const SCase& c : cases) {
        CArcheInfo k(known);
        EXPECT_EQ(CArcheLocator::MergeArcs(c.arc, k), c.merged) << c.name;
        EXPECT_EQ(k.rect, c.rect) << c.name;
        EXPECT_EQ(k.leftEnd, c.left) << c.name;
        EXPECT_EQ(k.rightEnd, c.right) << c.name;
    }
}

} // namespace
} // namespace ov
