/*
 * Measures small drawn pictures with CGlyphFeatures and checks the 183 numbers it gives. A view
 * resamples a rectangle of the picture onto its grid, the features take that view, Compute
 * measures it, and FillVector writes the results with the glyph's width and height.
 * StretchedFeatures runs this chain for one picture. Blank and full pictures give values that can
 * be worked out by hand, and a drawn glyph is compared with a stored list.
 */
#include "Recognition/classification/GlyphFeatures.h"

#include "GlyphTestImages.h"
#include "Recognition/Vector.h"
#include "Recognition/classification/NormalizedPictureInterface.h"

#include <gtest/gtest.h>

#include <vector>

namespace ov {
namespace {

using test::BlankGlyphImage;
using test::InkBox;

// The features of the rectangle stretched onto the grid.
std::vector<double> StretchedFeatures(const CImage& image, const CRect& rect, int limit = kGlyphFeatures,
                                      double fill = 0.0)
{
    CNormalizedPictureInterface view;
    view.Resample(&image, rect, rect.left, rect.top);
    CGlyphFeatures features;
    features.SetView(&view);
    features.Compute(false);
    CVector vector(kGlyphFeatures);
    // Entries that FillVector does not write keep this value, which makes the effect of the limit
    // visible.
    for (int i = 0; i < kGlyphFeatures; ++i)
        vector.SetAt(i, fill);
    int width = 0;
    int height = 0;
    features.FillVector(limit, vector, width, height);
    EXPECT_TRUE(view.IsResampled());
    return std::vector<double>(vector.GetData(), vector.GetData() + kGlyphFeatures);
}

void ExpectRange(const std::vector<double>& values, int from, int to, double expected)
{
    for (int i = from; i <= to; ++i)
        EXPECT_EQ(values[static_cast<std::size_t>(i)], expected) << "feature " << i;
}

TEST(GlyphFeaturesTest, AnEmptyGridIsPaperFromEdgeToEdge)
{
    const CImage image = BlankGlyphImage(20, 20);
    const std::vector<double> values = StretchedFeatures(image, CRect(0, 0, 20, 20));
    // Feature 0 is ten times height over width, each taken as the size less one: 10 x 19 / 19 =
    // 10.
    EXPECT_EQ(values[0], 10.0);
    ExpectRange(values, 1, 118, 0.0);
    // With no ink in the way the 32 values from 119 are the whole grid side of 64, and the 32 from
    // 151 are 0. A full grid turns the two groups round.
    ExpectRange(values, 119, 150, 64.0);
    ExpectRange(values, 151, 182, 0.0);
}

TEST(GlyphFeaturesTest, AFullGridIsVerticalInkEverywhere)
{
    CImage image = BlankGlyphImage(20, 20);
    InkBox(image, 0, 0, 20, 20);
    const std::vector<double> values = StretchedFeatures(image, CRect(0, 0, 20, 20));
    ExpectRange(values, 1, 4, 64.0);
    for (int band = 0; band < 8; ++band) {
        // Eight groups of four values begin at 69 and end at 100; in each the first takes the full
        // 100 and the other three nothing.
        const int at = 69 + 4 * band;
        EXPECT_EQ(values[static_cast<std::size_t>(at)], 100.0) << band;
        ExpectRange(values, at + 1, at + 3, 0.0);
    }
    // Every zone holds runs of 64 both ways.
    for (int zone = 0; zone < 16; ++zone) {
        // Sixteen zones of four values fill 5 to 68; the first two of each are the runs in the two
        // directions.
        EXPECT_EQ(values[static_cast<std::size_t>(5 + 4 * zone)], 64.0) << zone;
        EXPECT_EQ(values[static_cast<std::size_t>(6 + 4 * zone)], 64.0) << zone;
    }
    ExpectRange(values, 101, 116, 100.0);
    EXPECT_EQ(values[117], 64.0);
    EXPECT_EQ(values[118], 64.0);
    ExpectRange(values, 119, 150, 0.0);
    ExpectRange(values, 151, 182, 64.0);
}

TEST(GlyphFeaturesTest, ATallRectangleCapsTheProportionAt99)
{
    const CImage image = BlankGlyphImage(30, 300);
    // 10 x 299 / 29 = 103 lies over the bound of 99 and is cut to it.
    EXPECT_EQ(StretchedFeatures(image, CRect(0, 0, 30, 300))[0], 99.0);
    // 10 x 19 / 29 = 6.55: truncated.
    EXPECT_EQ(StretchedFeatures(image, CRect(0, 0, 30, 20))[0], 6.0);
}

TEST(GlyphFeaturesTest, TheLimitStopsTheWriting)
{
    CImage image = BlankGlyphImage(20, 20);
    InkBox(image, 0, 0, 20, 20);
    const std::vector<double> values = StretchedFeatures(image, CRect(0, 0, 20, 20), 10, -7.0);
    ExpectRange(values, 1, 4, 64.0);
    ExpectRange(values, 5, 5, 64.0);
    // Entries past the limit of 10 are left as they were, still -7; with a limit of 0 not even
    // entry 1 is written.
    ExpectRange(values, 11, 182, -7.0);
    EXPECT_EQ(StretchedFeatures(image, CRect(0, 0, 20, 20), 0, -7.0)[1], -7.0);
}

TEST(GlyphFeaturesTest, TheUpperBoundsHoldForEveryFeature)
{
    CGlyphFeatures features;
    const std::int32_t* bounds = features.GetUpperBounds();
    EXPECT_EQ(features.GetFeatureCount(), 183);
    EXPECT_EQ(bounds[0], 99);
    EXPECT_EQ(bounds[1], 64);
    EXPECT_EQ(bounds[4], 91);
    EXPECT_EQ(bounds[67], 91);
    EXPECT_EQ(bounds[68], 91);
    EXPECT_EQ(bounds[69], 100);
    EXPECT_EQ(bounds[117], 2048);
    EXPECT_EQ(bounds[182], 64);

    CImage image = BlankGlyphImage(40, 50);
    InkBox(image, 5, 5, 30, 3);
    InkBox(image, 18, 5, 4, 40);
    InkBox(image, 5, 44, 30, 1);
    const std::vector<double> values = StretchedFeatures(image, CRect(0, 0, 40, 50));
    for (int i = 0; i < kGlyphFeatures; ++i) {
        EXPECT_GE(values[static_cast<std::size_t>(i)], 0.0) << i;
        EXPECT_LE(values[static_cast<std::size_t>(i)], bounds[i]) << i;
    }
}

// A drawn "T" with a foot: a bar on top, a stem, a thin foot.
CImage DrawnGlyph()
{
    CImage image = BlankGlyphImage(40, 50);
    InkBox(image, 5, 5, 30, 3);
    InkBox(image, 18, 5, 4, 40);
    InkBox(image, 5, 44, 30, 1);
    image.SetPixel(33, 20, 1);
    return image;
}

TEST(GlyphFeaturesTest, ADrawnGlyphGivesItsPinnedValues)
{
    const std::vector<double> values = StretchedFeatures(DrawnGlyph(), CRect(0, 0, 40, 50));
    const std::vector<double> pinned = {
#include "DrawnGlyphFeatures.inc"
    };
    // The loop below indexes the list up to 182, so a list of another length must stop the test
    // here.
    ASSERT_EQ(pinned.size(), 183u);
    for (int i = 0; i < kGlyphFeatures; ++i)
        EXPECT_EQ(values[static_cast<std::size_t>(i)], pinned[static_cast<std::size_t>(i)]) << "feature " << i;
}

TEST(GlyphFeaturesTest, BuffersAreKeptBetweenGlyphs)
{
    // The same extractor measures one glyph after another: the second
    // answer must not depend on the first.
    CNormalizedPictureInterface view;
    CGlyphFeatures features;
    features.SetView(&view);
    CVector first(kGlyphFeatures);
    CVector again(kGlyphFeatures);
    int width = 0;
    int height = 0;
    const CImage glyph = DrawnGlyph();
    CImage full = BlankGlyphImage(20, 20);
    InkBox(full, 0, 0, 20, 20);
    view.Resample(&glyph, CRect(0, 0, 40, 50), 0, 0);
    features.Compute(false);
    features.FillVector(kGlyphFeatures, first, width, height);
    // The sizes come out as last minus first: 39 for 40 columns and 49 for 50 rows.
    EXPECT_EQ(width, 39);
    EXPECT_EQ(height, 49);
    // The full square leaves its own values in the buffers, and remains of them would show when
    // the glyph is measured again.
    view.Resample(&full, CRect(0, 0, 20, 20), 0, 0);
    features.Compute(false);
    features.FillVector(kGlyphFeatures, again, width, height);
    view.Resample(&glyph, CRect(0, 0, 40, 50), 0, 0);
    features.Compute(false);
    features.FillVector(kGlyphFeatures, again, width, height);
    for (int i = 0; i < kGlyphFeatures; ++i)
        EXPECT_EQ(again.GetAt(i), first.GetAt(i)) << i;
}

TEST(GlyphFeaturesTest, NoViewWritesNothing)
{
    CGlyphFeatures features;
    features.Compute(false);
    CVector vector(kGlyphFeatures);
    vector.SetAt(0, 5.0);
    int width = -1;
    int height = -1;
    features.FillVector(kGlyphFeatures, vector, width, height);
    EXPECT_EQ(vector.GetAt(0), 5.0);
    // Both sizes are set to 0 even without a view, while the vector keeps its 5.
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

} // namespace
} // namespace ov
