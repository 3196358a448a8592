/*
 * Checks the units, clipping and ink profiles of a page context against a picture simple enough to
 * work out by hand. SetUp fills the context's units and geometry directly and then builds its
 * run-length page, so the tests start from a built page. Rectangles are given as left, top, right,
 * bottom, with right and bottom exclusive. The fixture is made anew for each test, which is why
 * one test can overwrite the units without disturbing the others.
 */
#include "Recognition/page/PageContext.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace ov {
namespace {

// A context over a 100 x 60 page at 300 dpi whose columns 0 to 9 are paper
// and the rest ink, set up without a page recogniser.
class PageContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With polarity 1 a clear bit is ink, so the new picture starts all ink and the loop sets
        // bits to turn columns 0 to 9 into paper.
        m_picture = test::NewClearBilevel(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kPaperColumns; ++x)
                test::SetBitAt(m_picture.get(), x, y);
        const SResolutionUnits units = ResolutionUnitsFromDpi(300);
        m_context.m_dpi = units.dpi;
        m_context.m_unit = units.unit;
        m_context.m_sixth = units.sixth;
        // A reference, not a copy: the run-length page reads the context's own geometry, so the
        // fields have to be filled in place before Build.
        CRleGeometry& geometry = m_context.m_pageGeometry;
        geometry.width = kWidth;
        geometry.height = kHeight;
        geometry.rowBytes = static_cast<std::uint16_t>(RleRowBytes(kWidth));
        geometry.imageBytes = std::uint32_t(geometry.rowBytes) * kHeight;
        geometry.polarity = 1;
        ASSERT_EQ(m_context.m_rlePage.Build(geometry, GetImageBits(m_picture.get())), 1);
    }

    static constexpr int kWidth = 100;
    static constexpr int kHeight = 60;
    static constexpr int kPaperColumns = 10;
    test::RecordPtr m_picture;
    CPageContext m_context;
};

TEST_F(PageContextTest, UnitsFollowTheResolution)
{
    struct Case {
        int dpi;
        int expectedDpi;
        int unit;
        int sixth;
    };
    // 0 stands for 300; the unit never falls below 1; both truncate.
    const Case cases[] = {
        {0, 300, 4, 50},   {1, 1, 1, 0},     {63, 63, 1, 10},    {64, 64, 1, 10},         {72, 72, 1, 12},
        {127, 127, 1, 21}, {128, 128, 2, 21}, {200, 200, 3, 33}, {600, 600, 9, 100}, {32767, 32767, 511, 5461},
    };
    // The expected values agree with dpi / 64 for the unit and dpi / 6 for the sixth: 200 gives 3
    // and 33, while 63 gives 0, raised to 1, and 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const SResolutionUnits units = ResolutionUnitsFromDpi(c.dpi);
        EXPECT_EQ(units.dpi, c.expectedDpi);
        EXPECT_EQ(units.unit, c.unit);
        EXPECT_EQ(units.sixth, c.sixth);
    }
}

TEST_F(PageContextTest, TheContextIsNeverCopied)
{
    // Its run-length page holds the addresses of the geometry, unit and
    // sixth beside it: a copy would read the original's.
    EXPECT_FALSE(std::is_copy_constructible_v<CPageContext>);
    EXPECT_FALSE(std::is_copy_assignable_v<CPageContext>);
}

TEST_F(PageContextTest, TheRunLengthPageReadsTheContextsOwnUnits)
{
    EXPECT_EQ(m_context.m_rlePage.GetUnit(), 4);
    EXPECT_EQ(m_context.m_rlePage.GetSixth(), 50);
    // Written after Build, the new values show through the page at once, with no rebuild.
    m_context.m_unit = 9;
    m_context.m_sixth = 100;
    EXPECT_EQ(m_context.m_rlePage.GetUnit(), 9);
    EXPECT_EQ(m_context.m_rlePage.GetSixth(), 100);
    EXPECT_EQ(m_context.GetPageWidth(), kWidth);
    EXPECT_EQ(m_context.GetPageHeight(), kHeight);
    EXPECT_EQ(m_context.m_rlePage.GetWidth(), kWidth);
}

TEST_F(PageContextTest, WindowsAreClippedToThePage)
{
    const CShortRect clipped = m_context.ClipToPage(-3, -4, 100, 200);
    EXPECT_EQ(clipped.left, 0);
    EXPECT_EQ(clipped.top, 0);
    EXPECT_EQ(clipped.right, kWidth);
    EXPECT_EQ(clipped.bottom, kHeight);
    const CShortRect inside = m_context.ClipToPage(5, 6, 7, 8);
    EXPECT_EQ(inside.left, 5);
    EXPECT_EQ(inside.bottom, 8);
}

TEST_F(PageContextTest, AWindowPastThePageGivesTheStatsOfItsPartOnThePage)
{
    // Clipped to columns 0 .. 14 and rows 5 .. 59: ten paper columns, then
    // five of 55 ink pixels each.
    std::vector<std::int16_t> profile;
    // The mean truncates: 5 x 55 = 275 ink pixels over 15 columns is 18.33, so 18. The profile
    // starts at the clipped left edge, so entry 0 is column 0 and not -10.
    const CPageContext::SProfileStats columns = m_context.ColumnStatsInPage(-10, 5, 15, 100, &profile);
    EXPECT_EQ(columns.minimum, 0);
    EXPECT_EQ(columns.maximum, 55);
    EXPECT_EQ(columns.mean, 18);
    ASSERT_EQ(profile.size(), 15u);
    EXPECT_EQ(profile[0], 0);
    EXPECT_EQ(profile[9], 0);
    EXPECT_EQ(profile[10], 55);
    EXPECT_EQ(profile[14], 55);
    // Rows 5 to 59 each hold ink in columns 10 to 14 of the window, hence 5 throughout.
    const CPageContext::SProfileStats rows = m_context.RowStatsInPage(-10, 5, 15, 100);
    EXPECT_EQ(rows.minimum, 5);
    EXPECT_EQ(rows.maximum, 5);
    EXPECT_EQ(rows.mean, 5);
}

TEST_F(PageContextTest, AWindowWhollyPastThePageGivesZeros)
{
    // Starts with three entries to show that an empty window clears the vector and leaves no old
    // counts behind.
    std::vector<std::int16_t> profile{1, 2, 3};
    const CPageContext::SProfileStats columns = m_context.ColumnStatsInPage(150, 0, 160, 10, &profile);
    EXPECT_EQ(columns.minimum, 0);
    EXPECT_EQ(columns.maximum, 0);
    EXPECT_EQ(columns.mean, 0);
    EXPECT_TRUE(profile.empty());
    const CPageContext::SProfileStats rows = m_context.RowStatsInPage(0, -20, 10, -5);
    EXPECT_EQ(rows.maximum, 0);
}

TEST_F(PageContextTest, RectanglesInflatedAndClippedToThePage)
{
    CShortRect rect{2, 10, 20, 20};
    // The left edge goes from 2 - 5 = -3 to 0, and the answer is false.
    EXPECT_FALSE(m_context.InflateRectInPage(rect, 5, 3));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 7);
    EXPECT_EQ(rect.right, 25);
    EXPECT_EQ(rect.bottom, 23);
    rect = {90, 50, 95, 55};
    // Here the inflated edges land exactly on 100 and 60, nothing is cut, and the answer is true.
    EXPECT_TRUE(m_context.InflateRectInPage(rect, 5, 5));
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(rect.bottom, 60);
    rect = {-30, 10, -20, 12};
    // A negative inflation shrinks: left moves from -30 to -24 and right from -20 to -26. The
    // inverted result keeps its -24 instead of being raised to 0.
    EXPECT_TRUE(m_context.InflateRectInPage(rect, -6, 0));
    EXPECT_EQ(rect.left, -24);
    CShortRect out{7, 7, 7, 7};
    // A source of no width is refused, and the output keeps its 7s.
    EXPECT_FALSE(m_context.ClipShortRectToPage(out, {5, 5, 5, 9}));
    EXPECT_EQ(out.left, 7);
    EXPECT_TRUE(m_context.ClipShortRectToPage(out, {-5, 50, 30, 90}));
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.bottom, 60);
    EXPECT_FALSE(m_context.ClipShortRectToPage(out, {120, 5, 130, 9}));
}

} // namespace
} // namespace ov
