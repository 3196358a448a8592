#include "ImageEditor/Records/SkewMeasurement.h"

#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageRotation.h"
#include "ImageEditor/Records/ImageShell.h"
#include "ImageEditor/TestPages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ov {
namespace {

using test::RecordPtr;

// A held page (paper in set bits) at the resolution.
RecordPtr Paper(int width, int height, int dpi)
{
    RecordPtr page = test::NewClearBilevel(width, height);
    FillImageRect(page.get(), 0, 0, width, height, 1);
    SetImageXDpi(page.get(), dpi);
    SetImageYDpi(page.get(), dpi);
    return page;
}

// A staff of five lines two pixels thick across the page, its first line
// at `top` on the left, falling one row per `run` pixels to the right (0:
// level).
void DrawStaff(ImageRecord* page, int top, int spacing, int run)
{
    const int width = GetImageWidth(page);
    for (int x = 0; x < width; ++x) {
        const int fall = run > 0 ? x / run : 0;
        for (int line = 0; line < 5; ++line)
            FillImageRect(page, x, top + fall + line * spacing, 1, 2, 0);
    }
}

// A synthetic or rendered page in the holder convention.
RecordPtr Held(ImageRecord* fileConvention)
{
    InvertImage(fileConvention);
    return RecordPtr(fileConvention);
}

// From 75 to 600 dots per inch: at 75 the strips' fixed reach spanned two
// gaps of a staff and a page turned by 2 degrees measured 2.2.
TEST(SkewAndSpacingTest, SkewsOfSyntheticAndRenderedPages)
{
    for (int dpi : { 75, 150, 300, 600 }) {
        for (double skew : { 0.5, -0.5, 2.0, -2.0 }) {
            test::STestPageLayout layout;
            layout.dpi = dpi;
            layout.skewDegrees = skew;
            layout.noise = 0.01;
            layout.seed = 7;
            RecordPtr page = Held(test::NewTestPageBilevel(layout));
            int spacing = 0;
            EXPECT_NEAR(MeasureSkewAndSpacing(page.get(), true, &spacing), skew, 0.2) << dpi << " synthetic " << skew;
            EXPECT_NEAR(spacing, dpi / 12, 1) << dpi << " synthetic " << skew;
        }
        RecordPtr rendered(test::NewRenderedPageBilevel(dpi));
        for (double skew : { 2.0, -0.5 }) {
            ImageRecord turned = {};
            ASSERT_EQ(Rotate(&turned, rendered.get(), skew), 0);
            RecordPtr page = Held(PutInShell(&turned));
            EXPECT_NEAR(MeasureSkewAndSpacing(page.get(), false, nullptr), skew, 0.2) << dpi << " dpi, " << skew;
        }
    }
}

TEST(SkewAndSpacingTest, AFallOfOneInSeventeen)
{
    RecordPtr page = Paper(1200, 1600, 100);
    for (int staff = 0; staff < 4; ++staff)
        DrawStaff(page.get(), 250 + staff * 150, 10, 17);
    EXPECT_NEAR(MeasureSkewAndSpacing(page.get(), false, nullptr), -3.37, 0.1);
}

TEST(SkewAndSpacingTest, SpacingAndSuggestedResolution)
{
    struct Case {
        int dpi;
        int spacing; // line pitch drawn
        int measured;
        int suggested;
    } cases[] = {
        { 100, 8, 8, 280 },
        { 300, 25, 25, 300 }, // within 4 of 23: the page's own
        { 300, 2, 2, 600 },
    };
    for (const Case& c : cases) {
        RecordPtr page = Paper(1000, 1400, c.dpi);
        for (int staff = 0; staff < 6; ++staff) {
            for (int line = 0; line < 5; ++line)
                FillImageRect(page.get(), 0, 250 + staff * 100 + line * c.spacing, 1000, 1, 0);
        }
        int spacing = -1;
        EXPECT_EQ(MeasureSkewAndSpacing(page.get(), true, &spacing), 0.0);
        EXPECT_EQ(spacing, c.measured) << c.spacing;
        EXPECT_EQ(SuggestResolution(page.get()), c.suggested) << c.spacing;
    }
}

TEST(SkewAndSpacingTest, PagesWithoutStavesGiveNothing)
{
    RecordPtr blank = Paper(1000, 1400, 300);
    int spacing = -1;
    EXPECT_EQ(MeasureSkewAndSpacing(blank.get(), true, &spacing), 0.0);
    EXPECT_EQ(spacing, 0);
    EXPECT_EQ(SuggestResolution(blank.get()), 300);
    // A black border thicker than 300 / 5 + 1 rows is not a line.
    RecordPtr border = Paper(1000, 1400, 300);
    FillImageRect(border.get(), 0, 300, 1000, 70, 0);
    FillImageRect(border.get(), 0, 500, 1000, 70, 0);
    EXPECT_EQ(MeasureSkewAndSpacing(border.get(), true, &spacing), 0.0);
    EXPECT_EQ(spacing, 0);
    EXPECT_EQ(MeasureSkewAndSpacing(nullptr, true, &spacing), 0.0);
}

TEST(SkewAndSpacingTest, AnElevenHundredRowPreviewTriesTwoWindows)
{
    // Windows start at rows 137 (to 687) and 412 (to 962); the next would
    // end past 1100 - 137 and is not tried.
    RecordPtr lower = Paper(800, 1100, 100);
    DrawStaff(lower.get(), 800, 10, 40);
    DrawStaff(lower.get(), 870, 10, 40);
    EXPECT_LT(MeasureSkewAndSpacing(lower.get(), false, nullptr), -1.0);
    RecordPtr lowest = Paper(800, 1100, 100);
    DrawStaff(lowest.get(), 980, 10, 0);
    int spacing = -1;
    EXPECT_EQ(MeasureSkewAndSpacing(lowest.get(), true, &spacing), 0.0);
    EXPECT_EQ(spacing, 0);
}

} // namespace
} // namespace ov
