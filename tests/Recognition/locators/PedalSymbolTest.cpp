/*
 * Checks the size, position and shape rules of the pedal press mark and the release star on pages
 * drawn from plain blocks. Each case gives the ink and, separately, the box to judge, and
 * CheckOwnPedal makes the box's own features the reference before the shape is checked. The
 * feature distance therefore cannot be what refuses a case, which leaves the other rules to
 * decide. The last test looks at the reference vectors and distance limits that the classes start
 * with.
 */
#include "Recognition/locators/PedalSymbol.h"

#include "Recognition/locators/DynamicPage.h"

#include <gtest/gtest.h>

#include <QRect>

#include <vector>

namespace ov {
namespace {

using test::CDynamicsPage;

struct SPedalCase {
    const char* name;
    std::vector<QRect> blocks;
    CRect rect;
    bool passes;
};

// The order matters: the features must be computed for rect before they are taken as the
// reference, and the reference must be set before CheckShape compares against it. The result is 0
// for a match and -1 for a refusal.
int CheckOwnPedal(CDynamicsPage& page, CPedalSymbol& symbol, const CRect& rect)
{
    page.Attach(symbol);
    page.m_verifier->ComputeFeatures(rect);
    symbol.SetReference(page.m_verifier->GetFeatures());
    return symbol.CheckShape(rect, 0, *page.m_verifier);
}

// A block-drawn "Ped." with its box at (x, y), 60 by 40: the P's stem and
// bowl top at the left, the letters' body, a bar along the bottom and the
// dot apart at the right.
std::vector<QRect> PedBlocks(int x, int y)
{
    // The body ends at x + 50 and the dot starts at x + 54, so four empty columns part them. The
    // dot must stay last, as the test below swaps it through back().
    return {QRect(x, y + 4, 5, 32), QRect(x, y, 15, 4), QRect(x + 15, y + 15, 30, 17), QRect(x + 5, y + 32, 45, 8),
            QRect(x + 54, y + 34, 6, 6)};
}

TEST(PedalSymbolTest, PressMarkGatesAndShape)
{
    std::vector<QRect> tallDot = PedBlocks(400, 400);
    tallDot.back() = QRect(454, 420, 6, 20);
    // L is 20 pixels here, so the limits are 46 rows and 76 columns. The boxes of 47 and 77 go one
    // past them with the ink unchanged.
    const SPedalCase cases[] = {
        {"Ped.", PedBlocks(400, 400), CRect(400, 400, 460, 440), true},
        {"over 2.3 L tall", PedBlocks(400, 400), CRect(400, 400, 460, 447), false},
        {"over 3.8 L wide", PedBlocks(400, 400), CRect(400, 400, 477, 440), false},
        {"above its staff", PedBlocks(400, 200), CRect(400, 200, 460, 240), false},
        {"a tall mark past the gap", tallDot, CRect(400, 400, 460, 440), false},
    };
    for (const SPedalCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CPedalPed ped(page.m_store.get());
        EXPECT_EQ(CheckOwnPedal(page, ped, c.rect), c.passes ? 0 : -1);
    }
}

// A star of two crossing bars, 20 by 20, its horizontal bar from row
// `barTop` down 8 rows.
std::vector<QRect> StarBlocks(int x, int y, int size = 20, int barTop = 6)
{
    return {QRect(x + size / 2 - 4, y, 8, size), QRect(x, y + barTop, size, 8)};
}

TEST(PedalSymbolTest, StarGatesAndShape)
{
    std::vector<QRect> stem = StarBlocks(400, 400);
    stem.push_back(QRect(402, 380, 3, 60));
    // With L at 20 the least size is 14 and full rows may lie up to 4 from the middle row, 10. A
    // bar from row 6 is just near enough, and one from row 5 is too far. The two thin bars ink 76
    // of 400 pixels, against 256 for the star.
    const SPedalCase cases[] = {
        {"star", StarBlocks(400, 400), CRect(400, 400, 420, 420), true},
        {"0.7 L", StarBlocks(400, 400, 14, 3), CRect(400, 400, 414, 414), true},
        {"under 0.7 L", StarBlocks(400, 400, 13, 3), CRect(400, 400, 413, 413), false},
        {"full rows up to 0.2 L from the middle", StarBlocks(400, 400, 20, 6), CRect(400, 400, 420, 420), true},
        {"a full row one farther", StarBlocks(400, 400, 20, 5), CRect(400, 400, 420, 420), false},
        {"full rows far from the middle", StarBlocks(400, 400, 20, 2), CRect(400, 400, 420, 420), false},
        {"a stem through its centre row", stem, CRect(400, 400, 420, 420), false},
        {"above the first staff", StarBlocks(400, 250), CRect(400, 250, 420, 270), false},
        {"too little ink", {QRect(400, 400, 20, 2), QRect(400, 400, 2, 20)}, CRect(400, 400, 420, 420), false},
    };
    for (const SPedalCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicsPage page(c.blocks);
        ASSERT_TRUE(page.IsReady());
        CPedalStar star(page.m_store.get());
        EXPECT_EQ(CheckOwnPedal(page, star, c.rect), c.passes ? 0 : -1);
    }
}

TEST(PedalSymbolTest, ClassesCarryTheirVectorsAndDistances)
{
    // No features are set here, unlike in the tests above, so the values compared are those the
    // constructors leave.
    CPedalPed ped(nullptr);
    CPedalStar star(nullptr);
    EXPECT_EQ(ped.GetReference(), (TSymbolFeatures{{278, 167, 25, 13, 0, 5}}));
    EXPECT_EQ(ped.GetMaxDistance(), 45);
    EXPECT_EQ(star.GetReference(), (TSymbolFeatures{{227, 8, 5, 2, 0, 0}}));
    EXPECT_EQ(star.GetMaxDistance(), 35);
}

} // namespace
} // namespace ov
