#include "Recognition/LocatorPage.h"

#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace ov {
namespace page_recognizer_arc_wedge_test {

// Marks are traced with the size values of a note group: the staff's line
// ink u = 10 and a head width v = 30.
constexpr int kU = 10;
constexpr int kV = 30;
constexpr int kApexX = 400;
constexpr int kApexY = 150;

// A stroke leaving the apex (kApexX, kApexY) downward: in row k the left
// branch's outer edge stands left(k) columns left of the apex and the
// right one right(k) columns right of it, each row run covering the
// branch's move from the row before (as a drawn curve's pixels do), tl and
// tr thick.
struct SBranches {
    std::function<int(int)> left;
    std::function<int(int)> right;
    int leftRows = 16;
    int rightRows = 16;
    int tl = 3;
    int tr = 3;
    // Upside down: the apex at the bottom, rows going up.
    bool up = false;
};

std::vector<QRect> Shape(const SBranches& b)
{
    std::vector<QRect> rows;
    for (int k = 0; k < b.leftRows; ++k) {
        const int outer = kApexX - b.left(k) - b.tl + 1;
        const int inner = kApexX - (k > 0 ? b.left(k - 1) : 0) + 1;
        rows.emplace_back(outer, b.up ? kApexY - k : kApexY + k, inner - outer, 1);
    }
    for (int k = 0; k < b.rightRows; ++k) {
        const int inner = kApexX + (k > 0 ? b.right(k - 1) : 0);
        const int outer = kApexX + b.right(k) + b.tr;
        rows.emplace_back(inner, b.up ? kApexY - k : kApexY + k, outer - inner, 1);
    }
    return rows;
}

int Straight(int k)
{
    return 2 * k;
}

// An arc's half-width: 40 columns at row 24, like a circle's.
int Curved(int k)
{
    return int(std::lround(40.0 * std::sqrt(k / 24.0)));
}

SBranches Arc()
{
    SBranches b;
    b.left = Curved;
    b.right = Curved;
    b.leftRows = b.rightRows = 24;
    return b;
}

SBranches Wedge(int rows = 16)
{
    SBranches b;
    b.left = Straight;
    b.right = Straight;
    b.leftRows = b.rightRows = rows;
    return b;
}

struct SMatch {
    int result = -1;
    TRect16 box{};
    int left = 0;
    int right = 0;
};

struct SPage {
    explicit SPage(std::vector<QRect> blocks, bool dot = false)
        : page(Layout(std::move(blocks), dot))
    {
    }
    static test::SStaffPageLayout Layout(std::vector<QRect> blocks, bool dot)
    {
        test::SStaffPageLayout layout;
        layout.width = 800;
        layout.height = 800;
        test::SDrawnStaff staff;
        staff.top = 600;
        staff.spacing = 25;
        staff.thickness = 2;
        staff.left = 40;
        staff.right = 760;
        layout.staves.push_back(staff);
        layout.blocks = std::move(blocks);
        if (dot) {
            test::SDrawnSymbol d;
            d.kind = test::EDrawnSymbol::Dot;
            d.x = kApexX;
            d.y = kApexY + 17;
            d.size = 8;
            layout.symbols.push_back(d);
        }
        return layout;
    }
    SMatch Arc(int halfWidth = 20)
    {
        SMatch m;
        m.result = page.m_recognizer.MatchArc(Window(halfWidth), kU, kV, page.Buffer(5), page.Buffer(4), 0, m.box,
                                              m.left, m.right);
        return m;
    }
    SMatch Wedge(int halfWidth = 20)
    {
        SMatch m;
        m.result = page.m_recognizer.MatchWedge(Window(halfWidth), kU, kV, page.Buffer(5), page.Buffer(4), 0, m.box,
                                                m.left, m.right);
        return m;
    }
    static TRect16 Window(int halfWidth)
    {
        return {std::int16_t(kApexX - halfWidth), std::int16_t(kApexY - 5), std::int16_t(kApexX + halfWidth),
                std::int16_t(kApexY + 35)};
    }
    test::CLocatorPage page;
};

TEST(PageRecognizerArcWedgeTest, AnArcIsAFermataOnlyWithItsDot)
{
    SPage withDot(Shape(Arc()), true);
    ASSERT_TRUE(withDot.page.IsReady());
    const SMatch found = withDot.Arc();
    EXPECT_EQ(found.result, 1);
    EXPECT_GT(found.left, 0);
    EXPECT_GT(found.right, 0);
    EXPECT_LT(found.box.left, kApexX - 35);
    EXPECT_GT(found.box.right, kApexX + 35);
    EXPECT_EQ(found.box.top, kApexY);
    EXPECT_GE(found.box.bottom, kApexY + 21) << "down to the dot at least";

    SPage withoutDot(Shape(Arc()));
    EXPECT_EQ(withoutDot.Arc().result, 0);
}

TEST(PageRecognizerArcWedgeTest, AnArcThreeTimesAsThickOnOneSideFails)
{
    SBranches thick = Arc();
    thick.tl = 12;
    SPage page(Shape(thick), true);
    EXPECT_EQ(page.Arc().result, 0);
}

TEST(PageRecognizerArcWedgeTest, ABarOfLongRowsHasNoApex)
{
    SPage page({QRect(kApexX - 50, kApexY, 3 * kV + 10, 12)}, true);
    EXPECT_EQ(page.Arc().result, 0);
    EXPECT_EQ(page.Wedge().result, 0);
}

TEST(PageRecognizerArcWedgeTest, WedgesAreStraightAndPointed)
{
    SPage wedge(Shape(Wedge()));
    const SMatch found = wedge.Wedge(30);
    EXPECT_EQ(found.result, 1);
    EXPECT_GT(found.left, 0);
    EXPECT_GT(found.right, 0);
    EXPECT_EQ(found.box.top, kApexY);
    EXPECT_EQ(found.box.bottom, kApexY + 16);

    // Curved branches are no wedge.
    SPage curved(Shape(Arc()), true);
    EXPECT_EQ(curved.Wedge(30).result, 0);

    // An arc whose branches leave a crown 23 columns wide (wider than v/2):
    // no wedge's apex, but an arc's.
    SBranches flat = Arc();
    flat.left = flat.right = [](int k) { return Curved(k) + 9; };
    SPage crowned(Shape(flat), true);
    EXPECT_EQ(crowned.Wedge(30).result, 0);
    EXPECT_EQ(crowned.Arc(30).result, 1);
}

TEST(PageRecognizerArcWedgeTest, AWedgeOpeningUpward)
{
    SBranches up = Wedge();
    up.up = true;
    SPage page(Shape(up));
    const TRect16 window{std::int16_t(kApexX - 30), std::int16_t(kApexY - 35), std::int16_t(kApexX + 30),
                         std::int16_t(kApexY + 5)};
    SMatch found;
    found.result = page.page.m_recognizer.MatchWedge(window, kU, kV, page.page.Buffer(5), page.page.Buffer(4), 1,
                                                      found.box, found.left, found.right);
    EXPECT_EQ(found.result, 1);
    EXPECT_EQ(found.box.bottom, kApexY);
    EXPECT_EQ(found.box.top, kApexY - 16);
    EXPECT_GT(found.left, 0);
}

TEST(PageRecognizerArcWedgeTest, BranchesStopAtTheBuffersEnd)
{
    // Buffers of four rows hold no branch of sixteen: nothing is found and
    // nothing is written past them.
    SPage page(Shape(Wedge()));
    std::vector<std::int16_t> left(8);
    std::vector<std::int16_t> right(8);
    SMatch found;
    found.result = page.page.m_recognizer.MatchWedge(SPage::Window(30), kU, kV, {left.data(), 8}, {right.data(), 8}, 0,
                                                      found.box, found.left, found.right);
    EXPECT_EQ(found.result, 0);
}

TEST(PageRecognizerArcWedgeTest, AWedgeWiderThanOneAndAHalfWindowsFails)
{
    // The wedge spans 66 columns at its last row: too wide for a window of
    // 40 (at most 60), not for one of 60.
    SPage page(Shape(Wedge()));
    EXPECT_EQ(page.Wedge(20).result, 0);
    EXPECT_EQ(page.Wedge(30).result, 1);
}

TEST(PageRecognizerArcWedgeTest, BranchesWithinThreeToTwo)
{
    struct SCase {
        int leftRows;
        int rightRows;
        int rows;
    };
    for (const SCase c : {SCase{9, 12, 8}, SCase{12, 9, 8}, SCase{7, 12, 0}}) {
        SBranches b = Wedge();
        b.leftRows = c.leftRows;
        b.rightRows = c.rightRows;
        SPage page(Shape(b));
        SMatch found;
        found.result = page.page.m_recognizer.MatchWedge(SPage::Window(30), 8, kV, page.page.Buffer(5),
                                                          page.page.Buffer(4), 0, found.box, found.left, found.right);
        EXPECT_EQ(found.result, c.rows > 0 ? 1 : 0) << c.leftRows << " " << c.rightRows;
        if (c.rows > 0) {
            EXPECT_EQ(found.box.bottom - found.box.top, c.rows) << c.leftRows << " " << c.rightRows;
        }
    }
}

TEST(PageRecognizerArcWedgeTest, AFilledTriangleIsAWedgeOfNoThickness)
{
    std::vector<QRect> rows;
    for (int k = 0; k < 14; ++k)
        rows.emplace_back(kApexX - 2 * k - 1, kApexY + k, 4 * k + 3, 1);
    SPage page(rows);
    const SMatch found = page.Wedge(30);
    EXPECT_EQ(found.result, 1);
    EXPECT_EQ(found.left, -1);
    EXPECT_EQ(found.right, -1);
}

TEST(PageRecognizerArcWedgeTest, TheColumnReachingFurthest)
{
    // A row run over columns 300 .. 319 at row 100; columns 305 and 312 run
    // on below it (312 further), column 318 further still but as long as
    // the limit.
    SPage page({QRect(300, 100, 20, 1), QRect(305, 101, 1, 5), QRect(312, 101, 1, 9), QRect(318, 80, 1, 40)});
    const CPageRecognizer& r = page.page.m_recognizer;
    EXPECT_EQ(r.FindColumnReachDown(300, 320, 100, 40), 312);
    EXPECT_EQ(r.FindColumnReachDown(300, 320, 100, 41), 318);
    EXPECT_EQ(r.FindColumnReachUp(300, 320, 100, 40), 300) << "nothing above: the first column";
    EXPECT_EQ(r.FindColumnReachUp(300, 320, 100, 41), 318);
}

} // namespace page_recognizer_arc_wedge_test
} // namespace ov
