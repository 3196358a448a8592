/*
 * Checks the arc record on its own, without a page: its initial marks, the box it derives from its
 * rect and ends, the heights it reads off its two lines, and its copying. Arc supplies a record
 * with known geometry, and the tests change only what they need. The box is derived data, so
 * UpdateBox has to be called after the side, rect or ends are set.
 */
#include "Recognition/locators/arcs/ArcheInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace arche_info_test {

// The ends lie below the rect's bottom of 60, at rows 70 and 64, so a box copied from the rect
// would be noticed.
CArcheInfo Arc(int side)
{
    CArcheInfo arc(nullptr, nullptr);
    arc.side = side;
    arc.rect = CRect(100, 40, 200, 60);
    arc.leftEnd = CPoint(102, 70);
    arc.rightEnd = CPoint(198, 64);
    return arc;
}

TEST(ArcheInfoTest, ANewRecordIsNeitherExportedNorMarked)
{
    const CArcheInfo arc(nullptr, nullptr);
    EXPECT_EQ(arc.exported, 0);
    EXPECT_EQ(arc.netMark, 0);
}

TEST(ArcheInfoTest, TheBoxSpansTheEndsAndTheBulge)
{
    // An over-arc from the rect's top to the lower end; an under-arc from
    // the higher end to the rect's bottom.
    CArcheInfo over = Arc(kArcOver);
    // Columns come from the ends, 102 and 198, not from the rect's 100 and 200; the lower end
    // gives the bottom, 70.
    over.UpdateBox();
    EXPECT_EQ(over.box, CRect(102, 40, 198, 70));
    CArcheInfo under = Arc(kArcUnder);
    under.leftEnd = CPoint(102, 30);
    under.rightEnd = CPoint(198, 34);
    under.UpdateBox();
    EXPECT_EQ(under.box, CRect(102, 30, 198, 60));
}

TEST(ArcheInfoTest, LinesAreMeasuredFromTheirSecondPoint)
{
    struct SCase {
        CPoint p;
        CPoint q;
        int x;
        int y;
    };
    // The order of truncation matters in the second case: 5 plus -3.5 cut to -3 gives 2, while
    // cutting the sum 1.5 would give 1.
    const std::vector<SCase> cases = {
        {{0, 0}, {10, 5}, 4, 2},    // 5 + 0.5 * -6 = 2
        {{0, 0}, {10, 5}, 3, 2},    // the product -3.5 truncated toward zero
        {{10, 5}, {0, 0}, 3, 1},    // 0 + 1.5
        {{50, 9}, {50, 30}, 70, 30}, // vertical: Q.y
        {{50, 9}, {50, 30}, 10, 30},
    };
    for (const SCase& c : cases) {
        // Both lines get the same points, so the two methods must agree on every case.
        CArcheInfo arc(nullptr, nullptr);
        arc.firstLine.first = c.p;
        arc.firstLine.second = c.q;
        arc.secondLine.first = c.p;
        arc.secondLine.second = c.q;
        EXPECT_EQ(arc.FirstLineY(c.x), c.y) << c.p.x << "," << c.q.x << " at " << c.x;
        EXPECT_EQ(arc.SecondLineY(c.x), c.y) << c.p.x << "," << c.q.x << " at " << c.x;
    }
}

// Covers the copy constructor and Assign alike. The marks are set to 1 because a new record holds
// 0, which would hide a mark left uncopied.
TEST(ArcheInfoTest, CopiesCarryEveryField)
{
    CArcheInfo arc = Arc(kArcUnder);
    arc.staff = 3;
    arc.kind = kArcCrescendo;
    arc.firstLine = {CPoint(1, 2), CPoint(3, 4), 5.5};
    arc.secondLine = {CPoint(6, 7), CPoint(8, 9), 10.5};
    arc.exported = 1;
    arc.netMark = 1;
    arc.UpdateBox();
    const CArcheInfo copy(arc);
    CArcheInfo assigned(nullptr, nullptr);
    assigned.Assign(arc);
    // The cast is needed because a braced list in a range-for must hold one type, and the address
    // of the non-const record is a different pointer type.
    for (const CArcheInfo* c : {&copy, static_cast<const CArcheInfo*>(&assigned)}) {
        EXPECT_EQ(c->rect, arc.rect);
        EXPECT_EQ(c->staff, 3);
        EXPECT_EQ(c->kind, kArcCrescendo);
        EXPECT_EQ(c->firstLine.second, CPoint(3, 4));
        EXPECT_DOUBLE_EQ(c->secondLine.length, 10.5);
        EXPECT_EQ(c->exported, 1);
        EXPECT_EQ(c->leftEnd, arc.leftEnd);
        EXPECT_EQ(c->rightEnd, arc.rightEnd);
        EXPECT_EQ(c->box, arc.box);
        EXPECT_EQ(c->side, kArcUnder);
        EXPECT_EQ(c->netMark, 1);
    }
}

} // namespace arche_info_test
} // namespace ov
