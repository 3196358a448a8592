#include "Recognition/networks/InputScaling.h"

#include "Recognition/networks/TarvixCImg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ov::tarvix {
namespace {

// A source whose neighbouring pixels all differ, so that a block taken one
// row or column off shows in the average.
Image Pattern(int width, int height)
{
    Image image(static_cast<unsigned>(width), static_cast<unsigned>(height), 1, 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image(static_cast<unsigned>(x), static_cast<unsigned>(y)) =
                static_cast<unsigned char>((x * 37 + y * 91 + (x * y) % 7) % 256);
    return image;
}

std::uint32_t Fnv1a(const Image& image)
{
    std::uint32_t hash = 2166136261u;
    for (const unsigned char* p = image.begin(); p != image.end(); ++p)
        hash = (hash ^ *p) * 16777619u;
    return hash;
}

bool SamePixels(const Image& a, const Image& b)
{
    return a.width() == b.width() && a.height() == b.height() && a.spectrum() == b.spectrum() &&
           std::equal(a.begin(), a.end(), b.begin());
}

// The block average of source rows [r0, r1) and columns [c0, c1).
unsigned char BlockAverage(const Image& source, int c0, int c1, int r0, int r1)
{
    int sum = 0;
    for (int y = r0; y < r1; ++y)
        for (int x = c0; x < c1; ++x)
            sum += source(static_cast<unsigned>(x), static_cast<unsigned>(y));
    return static_cast<unsigned char>(sum / ((r1 - r0) * (c1 - c0)));
}

TEST(ScaleGrayTest, SameSizeComesBackUnchanged)
{
    const Image source = Pattern(29, 29);
    EXPECT_TRUE(SamePixels(FitToBox(source, 29, 29), source));
    EXPECT_TRUE(SamePixels(ScaleGray(source, 29, 29, false), source));
}

TEST(ScaleGrayTest, TallSourceKeepsItsAspectCentredOnWhite)
{
    const Image source(10, 40, 1, 1, 0);
    const Image scaled = ScaleGray(source, 29, 29, true);
    EXPECT_EQ(scaled.width(), 7); // 10 * 29 / 40 = 7.25, plus 0.5, truncated
    EXPECT_EQ(scaled.height(), 29);

    const Image fitted = FitToBox(source, 29, 29);
    ASSERT_EQ(fitted.width(), 29);
    ASSERT_EQ(fitted.height(), 29);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 29; ++x) {
            const bool inside = x >= 11 && x < 18;
            ASSERT_EQ(fitted(static_cast<unsigned>(x), static_cast<unsigned>(y)), inside ? 0 : 255)
                << x << "," << y;
        }
}

TEST(ScaleGrayTest, WideningUsesCImgsLinearResize)
{
    const Image source = Pattern(20, 20);
    const Image scaled = ScaleGray(source, 29, 29, true);
    EXPECT_TRUE(SamePixels(scaled, source.get_resize(29, 29, -100, -100, 3, 0)));
    // Not the area average: that would repeat source pixels unchanged.
    EXPECT_FALSE(SamePixels(scaled, source.get_resize(29, 29, -100, -100, 1, 0)));
    // Pinned byte for byte: a change of interpolation, boundary or CImg
    // version changes what the trained networks see.
    EXPECT_EQ(Fnv1a(scaled), 2120012487u);
    EXPECT_EQ(scaled(0, 0), source(0, 0));
    EXPECT_EQ(scaled(28, 28), 130); // between source pixels, not the last one (132)
}

TEST(ScaleGrayTest, HalvingAveragesTwoByTwoButTheLastColumnAndRowAlone)
{
    const Image source = Pattern(58, 58);
    const Image scaled = ScaleGray(source, 29, 29, false);
    ASSERT_EQ(scaled.width(), 29);
    ASSERT_EQ(scaled.height(), 29);
    for (int i = 0; i < 29; ++i)
        for (int j = 0; j < 29; ++j) {
            const int c0 = 2 * j;
            const int c1 = j == 28 ? 57 : c0 + 2;
            const int r0 = 2 * i;
            const int r1 = i == 28 ? 57 : r0 + 2;
            ASSERT_EQ(scaled(static_cast<unsigned>(j), static_cast<unsigned>(i)),
                      BlockAverage(source, c0, c1, r0, r1))
                << j << "," << i;
        }
}

TEST(ScaleGrayTest, OnlyOneChannelIsScaled)
{
    const struct {
        const char* name;
        Image image;
    } cases[] = {
        {"three channels", Image(20, 20, 1, 3, 0)},
        {"no channel", Image()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ScaleGray(c.image, 29, 29, true);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "only scaling grayscale images supported");
        }
        EXPECT_THROW(FitToBox(c.image, 29, 29), std::runtime_error);
    }
}

// Every size a glyph box can have, into the network input and into odd
// targets: the running positions never leave the source (the sanitizers
// watch the reads) and every result has the size asked for.
TEST(ScaleGrayTest, EverySmallSourceStaysInsideItsPixels)
{
    for (int width = 1; width <= 64; ++width)
        for (int height = 1; height <= 64; height += 3) {
            const Image source = Pattern(width, height);
            const Image fitted = FitToBox(source, 29, 29);
            ASSERT_EQ(fitted.width(), 29);
            ASSERT_EQ(fitted.height(), 29);
            const Image odd = ScaleGray(source, 1 + width % 5, 3 + height % 50, false);
            ASSERT_EQ(odd.width(), 1 + width % 5);
            ASSERT_EQ(odd.height(), 3 + height % 50);
        }
}

TEST(ScaleGrayTest, TargetsBelowOneBecomeOne)
{
    const Image source = Pattern(5, 5);
    const Image scaled = ScaleGray(source, 0, -3, false);
    EXPECT_EQ(scaled.width(), 1);
    EXPECT_EQ(scaled.height(), 1);
    EXPECT_EQ(FitToBox(source, -4, 0).width(), 1);
}

TEST(ScaleGrayTest, CutSymbolReadsBlackOutsideThePage)
{
    Image page(100, 80, 1, 1, 255);
    // A 29 x 29 box half off the left edge: its first columns are black, the
    // rest the white page, with no rescaling.
    const Image cut = CutSymbol(page, {-10, 5, 29, 29});
    ASSERT_EQ(cut.width(), 29);
    ASSERT_EQ(cut.height(), 29);
    for (int x = 0; x < 29; ++x)
        EXPECT_EQ(cut(static_cast<unsigned>(x), 3), x < 10 ? 0 : 255) << x;
}

TEST(ScaleGrayTest, CutSymbolOfExactSizeIsNotRescaled)
{
    const Image page = Pattern(60, 60);
    const Image cut = CutSymbol(page, {7, 9, 29, 29});
    EXPECT_TRUE(SamePixels(cut, page.get_crop(7, 9, 35, 37)));
    // Any other size is fitted into the box.
    EXPECT_TRUE(SamePixels(CutSymbol(page, {7, 9, 40, 20}), FitToBox(page.get_crop(7, 9, 46, 28), 29, 29)));
}

TEST(ScaleGrayTest, CutSymbolOfAnEmptyRectangleIsEmpty)
{
    const Image page = Pattern(60, 60);
    const Rect empty[] = {{0, 0, 0, 10}, {0, 0, 10, 0}, {5, 5, -3, 4}, {2147483600, 0, 100, 10},
                          {0, 0, kMaxCutSide + 1, 1}};
    for (const Rect& rect : empty)
        EXPECT_TRUE(CutSymbol(page, rect).is_empty()) << rect.x << " " << rect.width;
    EXPECT_TRUE(CutSymbol(Image(), {0, 0, 5, 5}).is_empty());
}

} // namespace
} // namespace ov::tarvix
