/*
 * Draws small black blocks on a synthetic page and checks which of them the recogniser accepts as
 * dots. Three routes are covered: FindDot scans a window with work buffers lent by the page,
 * SearchDot grows ink found in a search box, and IsDotByNetwork asks the network alone. DotLayout
 * builds the page, CLocatorPage holds it together with the recogniser, and each test asserts
 * IsReady before searching. Network answers come from the glyphs a test puts in m_networks, so a
 * case decides itself whether the network would agree. The SearchDot cases are tables run by
 * ExpectGrowingSearch.
 */
#include "Recognition/PageRecognizer.h"

#include "Recognition/LocatorPage.h"

#include <QRect>

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

// A page of 400 x 300 with the blocks and a staff far below them (space 15,
// lines 2 thick: dots 4 to 10 pixels, staff height 60).
test::SStaffPageLayout DotLayout(std::vector<QRect> blocks)
{
    test::SStaffPageLayout layout;
    layout.width = 400;
    layout.height = 300;
    test::SDrawnStaff staff;
    // The windows and search boxes used below end by row 133, so the staff's own lines stay out of
    // them.
    staff.top = 200;
    staff.spacing = 15;
    staff.left = 20;
    staff.right = 380;
    layout.staves.push_back(staff);
    // The blocks arrive by value, so the move empties only this call's copy and a case table stays
    // intact.
    layout.blocks = std::move(blocks);
    return layout;
}

TRect16 Rect16(int left, int top, int right, int bottom)
{
    // Braces refuse a narrowing from int, hence the explicit casts; the coordinates must fit 16
    // bits, which those of a 400 x 300 page do.
    return {std::int16_t(left), std::int16_t(top), std::int16_t(right), std::int16_t(bottom)};
}

// Runs the same scan over blobs that differ in one respect at a time. The expected value is the
// blob's last column, 100 + 6 - 1 = 105, or 0 when nothing qualifies.
TEST(PageRecognizerDotTest, FindDotJudgesBlobsByShape)
{
    struct SCase {
        const char* name;
        QRect blob;
        TRect16 window;
        int r;
        int expected;
    };
    // The two edge cases differ only in r: the dot ends at column 105 and the window at 107, so a
    // margin of 4 does not fit while a margin of 0 does. The last blob is 14 wide against the
    // limit of 11 passed below.
    const std::vector<SCase> cases = {
        {"a solid 6 x 6 square", QRect(100, 100, 6, 6), Rect16(90, 90, 130, 130), 0, 105},
        {"a 12 x 3 dash has no band of 4 rows", QRect(100, 100, 12, 3), Rect16(90, 90, 130, 130), 0, 0},
        {"10 x 4 fails the aspect", QRect(100, 100, 10, 4), Rect16(90, 90, 130, 130), 0, 0},
        {"a dot at the right edge with r > 0", QRect(100, 100, 6, 6), Rect16(90, 90, 107, 130), 4, 0},
        {"the same dot without a margin", QRect(100, 100, 6, 6), Rect16(90, 90, 107, 130), 0, 105},
        {"a blob wider than M", QRect(100, 100, 14, 12), Rect16(90, 90, 130, 130), 0, 0},
    };
    for (const SCase& c : cases) {
        test::CLocatorPage page(DotLayout({c.blob}));
        ASSERT_TRUE(page.IsReady());
        TRect16 box;
        EXPECT_EQ(page.m_recognizer.FindDot(c.window, page.Buffer(5), page.Buffer(4), 4, 11, c.r, box), c.expected)
            << c.name;
        if (c.expected == 105) {
            EXPECT_EQ(box.left, 100) << c.name;
            EXPECT_EQ(box.top, 100) << c.name;
            // The two far edges follow different rules: right is the last inked column, 105, while
            // bottom is one past the last inked row, 100 + 6 = 106.
            EXPECT_EQ(box.right, 105) << c.name;
            EXPECT_EQ(box.bottom, 106) << c.name;
        }
    }
}

// Walks along a row the way a caller collects several dots. The blocks differ a little in height
// and size, so the dots need not be aligned to be found.
TEST(PageRecognizerDotTest, ARowOfDotsIsFoundByRestartingAtTheReturnedColumn)
{
    test::CLocatorPage page(DotLayout({QRect(100, 100, 6, 6), QRect(120, 101, 6, 6), QRect(140, 99, 7, 7)}));
    ASSERT_TRUE(page.IsReady());
    std::vector<int> found;
    int left = 90;
    for (;;) {
        TRect16 box;
        const int right = page.m_recognizer.FindDot(Rect16(left, 90, 170, 120), page.Buffer(5), page.Buffer(4), 4,
                                                     11, 0, box);
        // 0 is no column of a dot here, so it can serve as the end mark.
        if (right == 0)
            break;
        found.push_back(box.left);
        // The next window starts on the found dot's last column, for example 105. Only one column
        // of that dot is left in it, too narrow to be found again; otherwise the loop would not
        // end.
        left = right;
    }
    EXPECT_EQ(found, (std::vector<int>{100, 120, 140}));
}

TEST(PageRecognizerDotTest, BuffersTooSmallFindNothing)
{
    test::CLocatorPage page(DotLayout({QRect(100, 100, 6, 6)}));
    ASSERT_TRUE(page.IsReady());
    TRect16 box;
    // Four values are too few for either use: the window has 40 rows, and a blob of 6 rows needs
    // 12 values.
    std::vector<std::int16_t> small(4);
    // The profile must hold the window's 40 rows, the rows two values per
    // blob row.
    EXPECT_EQ(page.m_recognizer.FindDot(Rect16(90, 90, 130, 130), {small.data(), 4}, page.Buffer(4), 4, 11, 0, box),
              0);
    EXPECT_EQ(page.m_recognizer.FindDot(Rect16(90, 90, 130, 130), page.Buffer(5), {small.data(), 4}, 4, 11, 0, box),
              0);
    // The control: the same window with full buffers finds the dot, so the two zeros above come
    // from the buffer sizes alone.
    EXPECT_EQ(page.m_recognizer.FindDot(Rect16(90, 90, 130, 130), page.Buffer(5), page.Buffer(4), 4, 11, 0, box),
              105);
    // A window outside the page finds nothing.
    EXPECT_EQ(page.m_recognizer.FindDot(Rect16(390, 90, 430, 130), page.Buffer(5), page.Buffer(4), 4, 11, 0, box),
              0);
}

// One SearchDot run: the ink drawn, the network's answer, the boxes passed in and the outcome.
struct SGrowCase {
    const char* name;
    std::vector<QRect> blocks;
    // A dot the network stand-in answers 15 for, at its centre; none when 0.
    int networkX;
    int networkY;
    CBox search;
    std::vector<CBox> avoid;
    bool found;
    // Compared only when found is true; a failed search is checked for an empty box instead.
    CBox expected;
};

// Gives every case its own page, so neither ink nor network answers carry over from one case to
// the next.
void ExpectGrowingSearch(const std::vector<SGrowCase>& cases)
{
    for (const SGrowCase& c : cases) {
        test::CLocatorPage page(DotLayout(c.blocks));
        ASSERT_TRUE(page.IsReady());
        if (c.networkX > 0)
            page.m_networks.m_glyphs = {{tarvix::NetworkId::Dot, c.networkX, c.networkY, 15}};
        // Starts non-empty, so a search that fails without clearing the box is caught by the zero
        // checks.
        CBox out{1, 1, 1, 1};
        page.m_recognizer.SearchDot(out, c.search, c.avoid.data(), int(c.avoid.size()), page.m_params);
        if (!c.found) {
            EXPECT_EQ(out.width, 0) << c.name;
            EXPECT_EQ(out.height, 0) << c.name;
            continue;
        }
        EXPECT_EQ(out.x, c.expected.x) << c.name;
        EXPECT_EQ(out.y, c.expected.y) << c.name;
        EXPECT_EQ(out.width, c.expected.width) << c.name;
        EXPECT_EQ(out.height, c.expected.height) << c.name;
    }
}

// Solid squares are accepted with no answer from the network, whereas hollow or half-open shapes
// need its yes. A bar open on both sides is refused even with that yes.
TEST(PageRecognizerDotTest, GrowingSearchTakesClosedRoundBlobs)
{
    // A ring 10 x 10 with walls 2 thick: 64 of 100 pixels inked.
    const std::vector<QRect> ring = {QRect(100, 100, 10, 2), QRect(100, 108, 10, 2), QRect(100, 102, 2, 6),
                                     QRect(108, 102, 2, 6)};
    const CBox search{80, 80, 50, 50};
    // The avoid cases hinge on one column: the dot covers 100 to 105, so a box starting at 105
    // shares a column with it and one starting at 106 only touches it.
    const std::vector<SGrowCase> cases = {
        {"a solid square exactly c_max wide", {QRect(100, 100, 10, 10)}, 0, 0, search, {}, true, {100, 100, 10, 10}},
        {"a solid square at the minimum", {QRect(100, 100, 4, 4)}, 0, 0, search, {}, true, {100, 100, 4, 4}},
        {"a square of 3 is below the minimum", {QRect(100, 100, 3, 3)}, 0, 0, search, {}, false, {}},
        {"wider below: open downward, the network says no",
         {QRect(100, 100, 10, 8), QRect(98, 108, 14, 3)}, 0, 0, search, {}, false, {}},
        {"wider below: open downward, the network says yes",
         {QRect(100, 100, 10, 8), QRect(98, 108, 14, 3)}, 104, 104, search, {}, true, {100, 100, 10, 8}},
        {"a bar through the search box is open on both sides", {QRect(100, 60, 8, 100)}, 104, 104, search, {}, false,
         {}},
        {"a hollow ring answered 15", ring, 104, 104, search, {}, true, {100, 100, 10, 10}},
        {"a hollow ring answered 0", ring, 0, 0, search, {}, false, {}},
        {"a dot overlapping a box to avoid", {QRect(100, 100, 6, 6)}, 0, 0, search, {{105, 90, 10, 40}}, false, {}},
        {"a dot touching a box to avoid", {QRect(100, 100, 6, 6)}, 0, 0, search, {{106, 90, 10, 40}}, true,
         {100, 100, 6, 6}},
        {"an empty search box", {QRect(100, 100, 6, 6)}, 0, 0, {100, 100, 0, 10}, {}, false, {}},
    };
    ExpectGrowingSearch(cases);
}

TEST(PageRecognizerDotTest, InkRunningOnIsPartOfALargerSymbol)
{
    // Every case's blob is one the network takes for a dot: only the
    // growth decides.
    const CBox search{80, 80, 50, 50};
    // A line at rows 98 and 99 touches the blob, so what decides is the ink beyond the line: a
    // stroke at columns 102 to 104 or 107 to 109 rejects the blob, a stem at 95 to 97 does not. In
    // the last case the search box starts at row 103, yet the expected box starts at row 100,
    // because growth may leave the search box.
    const std::vector<SGrowCase> cases = {
        {"a flag's end: a stroke goes on upward", {QRect(100, 100, 6, 6), QRect(102, 70, 3, 30)}, 102, 102, search,
         {}, false, {}},
        {"a slur's end: a thin stroke leaves sideways",
         {QRect(100, 100, 6, 6), QRect(104, 97, 3, 3), QRect(106, 94, 3, 3), QRect(108, 91, 3, 3),
          QRect(110, 88, 3, 3)},
         102, 102, search, {}, false, {}},
        {"a stroke crossing the line the blob touches", {QRect(100, 100, 6, 6), QRect(80, 98, 60, 2),
                                                         QRect(102, 85, 3, 13)},
         102, 102, search, {}, false, {}},
        {"a flag's end under a line: the flag goes on past it to the right",
         {QRect(100, 100, 6, 6), QRect(80, 98, 60, 2), QRect(107, 85, 3, 13)}, 102, 102, search, {}, false, {}},
        {"a dot touching a line is left to the network", {QRect(100, 100, 6, 6), QRect(80, 98, 60, 2)}, 102, 102,
         search, {}, true, {100, 100, 6, 6}},
        {"a dot touching a line under its own note's stem on its left",
         {QRect(100, 100, 6, 6), QRect(80, 98, 60, 2), QRect(95, 70, 3, 28)}, 102, 102, search, {}, true,
         {100, 100, 6, 6}},
        {"a dot the search box cuts is grown whole", {QRect(100, 100, 6, 6)}, 0, 0, {80, 103, 50, 30}, {}, true,
         {100, 100, 6, 6}},
    };
    ExpectGrowingSearch(cases);
}

// The last argument is the side of the square shown to the network. Both dots have a glyph
// answering 15, so a refusal comes from the square or from the absent networks.
TEST(PageRecognizerDotTest, TheNetworkSeesOnlySquaresInsideThePage)
{
    test::CLocatorPage page(DotLayout({QRect(100, 100, 6, 6), QRect(2, 2, 6, 6)}));
    ASSERT_TRUE(page.IsReady());
    page.m_networks.m_glyphs = {{tarvix::NetworkId::Dot, 102, 102, 15}, {tarvix::NetworkId::Dot, 4, 4, 15}};
    EXPECT_TRUE(page.m_recognizer.IsDotByNetwork(100, 100, 6, 6, 60));
    EXPECT_FALSE(page.m_recognizer.IsDotByNetwork(100, 100, 6, 6, 0));
    // Its square of side 60 would start left of and above the page.
    EXPECT_FALSE(page.m_recognizer.IsDotByNetwork(2, 2, 6, 6, 60));
    // The same dot passes once the square is no larger than the dot itself and so fits on the
    // page.
    EXPECT_TRUE(page.m_recognizer.IsDotByNetwork(2, 2, 6, 6, 6));
    // With no networks attached the answer is no, even for the dot accepted above.
    page.m_recognizer.m_pNetworks = nullptr;
    EXPECT_FALSE(page.m_recognizer.IsDotByNetwork(100, 100, 6, 6, 60));
}

} // namespace
} // namespace ov
