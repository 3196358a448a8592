/*
 * Checks how connected ink in a bilevel picture becomes blobs and how the blobs are joined,
 * marked, dropped and grouped into text lines. The first tests call ExtractBlobs and the CBlob
 * methods directly on pictures made of rectangles, where boxes and pixel counts can be worked out
 * by hand. The later ones go through LinesOf, which runs a CBlobLineFinder from image to finished
 * lines, on rectangles or on text drawn in real fonts. Extraction uses up its picture, so a test
 * that needs the same ink twice draws it twice.
 */
#include "Recognition/ocr/BlobLineFinder.h"

#include "ImageEditor/Records/Image.h"
#include "Recognition/ocr/TextPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace ov {
namespace {

using test::STextPiece;

// A filled rectangle of ink; the extraction cases also use it for the box expected of a blob.
struct SInk {
    int left;
    int top;
    int width;
    int height;
};

// Paints the rectangles as set pixels on a cleared picture. Rectangles may overlap or touch, in
// which case their ink forms one component.
std::unique_ptr<CImage> PictureWith(int width, int height, const std::vector<SInk>& ink)
{
    auto image = std::make_unique<CImage>(width, height);
    image->Fill(0);
    for (const SInk& box : ink) {
        for (int y = box.top; y < box.top + box.height; ++y) {
            for (int x = box.left; x < box.left + box.width; ++x)
                image->SetPixel(x, y, 1);
        }
    }
    return image;
}

// Tells whether extraction has removed all the ink, including that of components it does not
// return.
bool IsClear(const CImage& image)
{
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.GetPixel(x, y) != 0)
                return false;
        }
    }
    return true;
}

struct SExtractCase {
    const char* name;
    int width;
    int height;
    std::vector<SInk> ink;
    // Boxes (left, top, width, height) of the blobs expected, in order.
    std::vector<SInk> blobs;
};

TEST(BlobLineFinderTest, ExtractionFindsEightConnectedComponents)
{
    // The size limits are inclusive: 350 by 250 is kept, while 351 wide or 251 tall is dropped.
    // Blobs come in the order of their first pixel, row by row, so the bar starting in row 1
    // precedes the square in row 2 although it reaches down to row 9. In the corner case at the
    // picture's edge the first pixel met is (12, 7), yet the box must grow left to column 11.
    const SExtractCase cases[] = {
        {"empty", 20, 20, {}, {}},
        {"square", 20, 20, {{5, 5, 3, 3}}, {{5, 5, 3, 3}}},
        {"too wide", 400, 300, {{10, 10, 351, 10}}, {}},
        {"too tall", 400, 300, {{10, 10, 10, 251}}, {}},
        {"largest kept", 400, 300, {{10, 10, 350, 250}}, {{10, 10, 350, 250}}},
        {"corner touch", 20, 20, {{3, 3, 1, 1}, {4, 4, 1, 1}}, {{3, 3, 2, 2}}},
        {"last column and row", 13, 9, {{12, 7, 1, 1}, {11, 8, 1, 1}, {12, 8, 1, 1}}, {{11, 7, 2, 2}}},
        {"raster order", 30, 30, {{20, 2, 2, 2}, {2, 5, 2, 2}, {10, 1, 1, 9}}, {{10, 1, 1, 9}, {20, 2, 2, 2}, {2, 5, 2, 2}}},
        {"large beside small", 400, 300, {{0, 0, 360, 4}, {380, 0, 3, 3}}, {{380, 0, 3, 3}}},
    };
    for (const SExtractCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CImage> image = PictureWith(c.width, c.height, c.ink);
        const std::vector<CBlob> blobs = ExtractBlobs(*image);
        // Stops this test on a wrong count, since the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(blobs.size(), c.blobs.size());
        for (std::size_t i = 0; i < blobs.size(); ++i) {
            EXPECT_EQ(blobs[i].m_nLeft, c.blobs[i].left);
            EXPECT_EQ(blobs[i].m_nTop, c.blobs[i].top);
            EXPECT_EQ(blobs[i].m_nWidth, c.blobs[i].width);
            EXPECT_EQ(blobs[i].m_nHeight, c.blobs[i].height);
        }
        // Components that are too large are missing from the result but must be erased from the
        // picture as well.
        EXPECT_TRUE(IsClear(*image));
    }
}

TEST(BlobLineFinderTest, BlobPicturesHoldInkAsClearBits)
{
    std::unique_ptr<CImage> image = PictureWith(20, 20, {{3, 3, 1, 1}, {4, 4, 1, 1}});
    const std::vector<CBlob> blobs = ExtractBlobs(*image);
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_EQ(blobs[0].m_nPixelCount, 2);
    // The polarity is the reverse of the source picture: there ink is a set bit, here a clear one.
    // The two ink pixels lie on the diagonal of the 2 by 2 box, so the other two corners read 1.
    const CImage& picture = *blobs[0].GetImage();
    EXPECT_EQ(picture.GetPixel(0, 0), 0);
    EXPECT_EQ(picture.GetPixel(1, 1), 0);
    EXPECT_EQ(picture.GetPixel(1, 0), 1);
    EXPECT_EQ(picture.GetPixel(0, 1), 1);
}

TEST(BlobLineFinderTest, SpeckFilterKeepsNinePixelBoxes)
{
    // Only the box size is filled in. 3 by 3 covers 9 pixels and is kept; 2 by 4 is taller but
    // covers 8 and counts as tiny.
    CBlob blob;
    blob.m_nWidth = 3;
    blob.m_nHeight = 3;
    EXPECT_FALSE(IsTinyBlob(blob));
    blob.m_nWidth = 2;
    blob.m_nHeight = 4;
    EXPECT_TRUE(IsTinyBlob(blob));
}

TEST(BlobLineFinderTest, CopiesShareThePictureAndMergeAddsInk)
{
    // The bar's row 5 runs through the square's last row, so both rectangles make a single
    // component.
    std::unique_ptr<CImage> image = PictureWith(20, 20, {{2, 2, 4, 4}, {4, 5, 5, 1}});
    std::vector<CBlob> blobs = ExtractBlobs(*image);
    ASSERT_EQ(blobs.size(), 1u);
    const CBlob copy = blobs[0];
    EXPECT_EQ(copy.GetImage(), blobs[0].GetImage());

    // Overlapping boxes: the second blob's background must not wipe out
    // the first one's ink.
    std::unique_ptr<CImage> twoParts = PictureWith(20, 20, {{2, 2, 6, 6}, {10, 2, 3, 3}});
    std::vector<CBlob> parts = ExtractBlobs(*twoParts);
    ASSERT_EQ(parts.size(), 2u);
    // Changing the position moves the blob without touching its picture. At (5, 4) the 3 by 3
    // square covers columns 5 to 7 and rows 4 to 6, wholly inside the first blob's 2 to 7, so the
    // merged box must not grow.
    CBlob moved = parts[1];
    moved.m_nLeft = 5;
    moved.m_nTop = 4;
    // This copy shares its picture with parts[0], so Merge has to give it a picture of its own
    // before adding ink.
    CBlob merged = parts[0];
    merged.Merge(moved);
    EXPECT_EQ(merged.m_nLeft, 2);
    EXPECT_EQ(merged.m_nTop, 2);
    EXPECT_EQ(merged.m_nWidth, 6);
    EXPECT_EQ(merged.m_nHeight, 6);
    // The counts are simply added, 36 + 9 = 45, even though the merged box has only 36 pixels;
    // overlapping ink is counted twice.
    EXPECT_EQ(merged.m_nPixelCount, 45);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(merged.GetImage()->GetPixel(x, y), 0) << x << "," << y;
    }
    // The first blob's own picture is untouched.
    EXPECT_EQ(parts[0].GetImage()->GetWidth(), 6);
    EXPECT_NE(merged.GetImage(), parts[0].GetImage());
}

struct SFont {
    const char* family;
    double points;
};

// Two families in two sizes, so that the joining rules are tried on different dot shapes and
// distances.
const SFont kFonts[] = {{"DejaVu Sans", 10}, {"DejaVu Sans", 14}, {"Liberation Serif", 10}, {"Liberation Serif", 14}};

// The lines found in a picture of the pieces.
std::vector<std::unique_ptr<CBlobLine>> LinesOf(std::unique_ptr<CImage> image, const std::vector<CRect>& bands = {})
{
    // The bands and the image have to be set before BuildLines. release() gives up ownership, so
    // this function no longer frees the picture; a null picture takes the same path.
    CBlobLineFinder finder;
    finder.SetTextBands(bands);
    finder.SetImage(image.release());
    finder.BuildLines();
    // The lines are copied because the finder is destroyed on return.
    std::vector<std::unique_ptr<CBlobLine>> lines;
    for (const auto& line : finder.GetLines())
        lines.push_back(std::make_unique<CBlobLine>(*line));
    return lines;
}

// Counts over all lines, so a test can check which blobs survive without depending on how they
// were grouped.
std::size_t BlobsIn(const std::vector<std::unique_ptr<CBlobLine>>& lines)
{
    std::size_t count = 0;
    for (const auto& line : lines)
        count += line->m_blobs.size();
    return count;
}

TEST(BlobLineFinderTest, DotOfAnIJoinsItsStem)
{
    for (const SFont& font : kFonts) {
        SCOPED_TRACE(font.family);
        SCOPED_TRACE(font.points);
        const std::vector<STextPiece> text = {{"i", font.family, font.points, 20, 20}};
        std::unique_ptr<CImage> picture = test::DrawTextBilevel(120, 140, text);
        std::unique_ptr<CImage> copy = test::DrawTextBilevel(120, 140, text);
        // The unjoined parts serve as the reference. They come from a second drawing because
        // extraction clears the one it reads, and the dot is parts[0] because it starts higher
        // than the stem.
        const std::vector<CBlob> parts = ExtractBlobs(*copy);
        ASSERT_EQ(parts.size(), 2u);
        const auto lines = LinesOf(std::move(picture));
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0]->m_blobs.size(), 1u);
        EXPECT_EQ(lines[0]->m_blobs[0].m_nPixelCount, parts[0].m_nPixelCount + parts[1].m_nPixelCount);
        EXPECT_EQ(lines[0]->m_blobs[0].m_nTop, parts[0].m_nTop);
    }
}

TEST(BlobLineFinderTest, UmlautDotsBecomeOneBlobAndMarkTheLetter)
{
    for (const SFont& font : kFonts) {
        SCOPED_TRACE(font.family);
        SCOPED_TRACE(font.points);
        const auto lines =
            LinesOf(test::DrawTextBilevel(240, 140, {{QString::fromUtf8("Bär"), font.family, font.points, 20, 20}}));
        ASSERT_EQ(lines.size(), 1u);
        // B, the dots, a, r.
        ASSERT_EQ(lines[0]->m_blobs.size(), 4u);
        const auto& blobs = lines[0]->m_blobs;
        // The dots may start left or right of the letter's own left edge, so their place in the
        // line is not fixed; the one with the smaller top is the dots.
        const CBlob& dots = blobs[1].m_nTop < blobs[2].m_nTop ? blobs[1] : blobs[2];
        const CBlob& letter = blobs[1].m_nTop < blobs[2].m_nTop ? blobs[2] : blobs[1];
        EXPECT_EQ(dots.m_nUmlautMark, 0);
        // The letter's mark is how far its top lies below that of the dots: tops at 28 and 20
        // would give 8. The dots themselves carry 0, and blobs without an umlaut -1.
        EXPECT_EQ(letter.m_nUmlautMark, letter.m_nTop - dots.m_nTop);
        // Being more than twice as wide as high shows that both dots are in this blob, not just
        // one.
        EXPECT_GT(dots.m_nWidth, 2 * dots.m_nHeight);
        EXPECT_EQ(blobs[0].m_nUmlautMark, -1);
        EXPECT_EQ(blobs[3].m_nUmlautMark, -1);
    }
}

TEST(BlobLineFinderTest, ColonDotsMergeWhenCloserThanTwiceTheirHeight)
{
    // Bold colons: the dots lie less than twice their height apart.
    for (const SFont& font : kFonts) {
        SCOPED_TRACE(font.family);
        SCOPED_TRACE(font.points);
        STextPiece colon{":", font.family, font.points, 20, 20};
        colon.bold = true;
        const auto lines = LinesOf(test::DrawTextBilevel(120, 140, {colon}));
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0]->m_blobs.size(), 1u);
        // A single dot is about as high as wide, so this height proves that the blob spans both.
        EXPECT_GT(lines[0]->m_blobs[0].m_nHeight, 2 * lines[0]->m_blobs[0].m_nWidth);
    }
    // The regular DejaVu Sans colon's dots lie further apart: they stay two.
    const auto apart = LinesOf(test::DrawTextBilevel(120, 140, {{":", "DejaVu Sans", 10, 20, 20}}));
    EXPECT_EQ(BlobsIn(apart), 2u);
}

TEST(BlobLineFinderTest, BandsDropBlobsCrossingTheirBottom)
{
    // Three squares; the middle one crosses the first band's bottom (row 40).
    const std::vector<SInk> squares = {{10, 10, 12, 12}, {40, 35, 12, 12}, {70, 12, 12, 12}};
    EXPECT_EQ(BlobsIn(LinesOf(PictureWith(120, 100, squares))), 3u);
    // The squares cover rows 10 to 21, 35 to 46 and 12 to 23, so only the middle one reaches past
    // row 40.
    EXPECT_EQ(BlobsIn(LinesOf(PictureWith(120, 100, squares), {CRect(0, 5, 120, 40)})), 2u);
    // A blob below the last band goes too.
    EXPECT_EQ(BlobsIn(LinesOf(PictureWith(120, 100, {{10, 10, 12, 12}, {40, 60, 12, 12}}), {CRect(0, 5, 120, 40)})),
              1u);
}

TEST(BlobLineFinderTest, LeftGapNeedsTheBlobToStartItsOwnHeightBelowTheTallerOnesTop)
{
    // A tall bar with two small squares on its right: one starting more
    // than its own height below the bar's top gets the gap, one starting
    // higher does not.
    const auto lines = LinesOf(PictureWith(200, 100, {{10, 10, 12, 60}, {40, 40, 6, 6}, {60, 13, 6, 6}}));
    // Gathers the blobs of all lines, since the grouping does not matter here, and sorts them by
    // left edge: the bar, the low square, the high square.
    std::vector<CBlob> blobs;
    for (const auto& line : lines)
        blobs.insert(blobs.end(), line->m_blobs.begin(), line->m_blobs.end());
    ASSERT_EQ(blobs.size(), 3u);
    std::sort(blobs.begin(), blobs.end(), [](const CBlob& a, const CBlob& b) { return a.m_nLeft < b.m_nLeft; });
    // The low square starts at row 40, beyond 10 + 6 = 16, and gets 40 - 10 - 12 + 1 = 19. The
    // high one starts at row 13, short of 16, and keeps INT_MAX, which stands for no gap.
    EXPECT_EQ(blobs[1].m_nLeftGap, 40 - 10 - 12 + 1);
    EXPECT_EQ(blobs[2].m_nLeftGap, INT_MAX);
    EXPECT_EQ(blobs[0].m_nLeftGap, INT_MAX);
}

TEST(BlobLineFinderTest, TwoTextLinesGiveTwoLinesLeftToRight)
{
    for (const SFont& font : kFonts) {
        SCOPED_TRACE(font.family);
        SCOPED_TRACE(font.points);
        // Twice the font size in pixels keeps the descenders of the upper line clear of the lower
        // one.
        const int lineHeight = test::PixelsOfPoints(font.points, 300) * 2;
        const auto lines = LinesOf(test::DrawTextBilevel(
            1400, 40 + 3 * lineHeight,
            {{"Allegro moderato", font.family, font.points, 30, 20},
             {"cresc. poco a poco", font.family, font.points, 30, 20 + lineHeight}}));
        ASSERT_EQ(lines.size(), 2u);
        // Spaces leave no blob: 7 + 8 letters here, and below 6 for the word with its full stop,
        // then 4 + 1 + 4, also 15.
        EXPECT_EQ(lines[0]->m_blobs.size(), 15u);
        EXPECT_EQ(lines[1]->m_blobs.size(), 15u);
        for (const auto& line : lines) {
            for (std::size_t i = 1; i < line->m_blobs.size(); ++i)
                EXPECT_GE(line->m_blobs[i].m_nLeft, line->m_blobs[i - 1].m_nLeft);
        }
        // Comparing every pair proves that the upper line comes first and that no blob strayed
        // into the other line.
        for (const CBlob& upper : lines[0]->m_blobs) {
            for (const CBlob& lower : lines[1]->m_blobs)
                EXPECT_LT(upper.m_nTop + upper.m_nHeight, lower.m_nTop);
        }
    }
}

TEST(BlobLineFinderTest, OneBlobMakesOneLine)
{
    const auto lines = LinesOf(PictureWith(50, 50, {{10, 10, 8, 20}}));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0]->m_blobs.size(), 1u);
    EXPECT_EQ(lines[0]->m_blobs[0].m_nLeft, 10);
    // A picture without ink and a missing picture both give an empty list rather than one empty
    // line.
    EXPECT_TRUE(LinesOf(PictureWith(50, 50, {})).empty());
    EXPECT_TRUE(LinesOf(nullptr).empty());
}

} // namespace
} // namespace ov
