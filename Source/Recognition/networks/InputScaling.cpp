/*
 * Cuts a rectangle out of a page and brings it to a fixed size, by averaging blocks of source
 * pixels or, when the width grows, by linear interpolation. CutSymbol checks the rectangle and
 * crops it, FitToBox centres the scaled image on white, and ScaleGray does the resampling. The
 * rounding shapes the values a network sees, so changing it shifts the inputs.
 */
#include "Recognition/networks/InputScaling.h"

#include "Recognition/networks/TarvixCImg.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace ov::tarvix {

namespace {

// The block of source rows or columns [start, end) after the two lowerings at
// the source's size and the raising of an empty block.
void AdjustBlock(int size, int& start, int& end)
{
    // For size 10, a block [5, 10) becomes [5, 9) and loses the last pixel, while an empty [10,
    // 10) ends as [9, 10). A block therefore holds at least one pixel, and the average has no zero
    // divisor.
    if (start == size)
        --start;
    if (end == size)
        --end;
    if (end == start)
        ++end;
}

} // namespace

Image ScaleGray(const Image& image, int targetWidth, int targetHeight, bool keepAspect)
{
    if (image.spectrum() != 1)
        throw std::runtime_error("only scaling grayscale images supported");
    const int width = image.width();
    const int height = image.height();
    if (keepAspect) {
        // Cross-multiplying compares the two proportions without division, in 64 bits against
        // overflow. A 58 x 20 image for a 29 x 29 target is relatively wider, so its height
        // becomes 20 * 0.5 + 0.5, cut to 10.
        if (std::int64_t{width} * targetHeight >= std::int64_t{height} * targetWidth)
            targetHeight = static_cast<int>(static_cast<float>(height) *
                                                (static_cast<float>(targetWidth) / static_cast<float>(width)) +
                                            0.5f);
        else
            targetWidth = static_cast<int>(static_cast<float>(width) *
                                               (static_cast<float>(targetHeight) / static_cast<float>(height)) +
                                           0.5f);
    }
    if (targetWidth < 1)
        targetWidth = 1;
    if (targetHeight < 1)
        targetHeight = 1;

    // The width alone decides: if just the height grows, the averaging below repeats source rows.
    if (targetWidth > width)
        return image.get_resize(targetWidth, targetHeight, -100, -100, 3, 0, 0, 0, 0, 0);

    Image result(static_cast<unsigned>(targetWidth), static_cast<unsigned>(targetHeight), 1, 1);
    const double columnStep = static_cast<double>(width) / targetWidth;
    const double rowStep = static_cast<double>(height) / targetHeight;
    const unsigned char* source = image.data();
    unsigned char* target = result.data();
    double rowPosition = 0;
    for (int i = 0; i < targetHeight; ++i) {
        int r0 = static_cast<int>(rowPosition + 0.5);
        int r1 = static_cast<int>(rowPosition + rowStep + 0.5);
        rowPosition += rowStep;
        AdjustBlock(height, r0, r1);
        double columnPosition = 0;
        int previousEnd = 0;
        for (int j = 0; j < targetWidth; ++j) {
            int c0 = previousEnd;
            columnPosition += columnStep;
            int c1 = static_cast<int>(columnPosition + 0.5);
            // Saved before the adjustment, so the next block starts at the unadjusted end. Width
            // 10 to 4 has step 2.5 and gives the blocks [0, 3), [3, 5), [5, 8) and [8, 9).
            previousEnd = c1;
            AdjustBlock(width, c0, c1);
            // 64 bits: one block of a large shrink can hold a billion pixels.
            std::int64_t sum = 0;
            for (int r = r0; r < r1; ++r)
                for (int c = c0; c < c1; ++c)
                    sum += source[static_cast<std::size_t>(r) * width + c];
            target[static_cast<std::size_t>(i) * targetWidth + j] =
                static_cast<unsigned char>(sum / (std::int64_t{r1 - r0} * (c1 - c0)));
        }
    }
    return result;
}

Image FitToBox(const Image& image, int boxWidth, int boxHeight)
{
    if (boxWidth < 1)
        boxWidth = 1;
    if (boxHeight < 1)
        boxHeight = 1;
    Image canvas(static_cast<unsigned>(boxWidth), static_cast<unsigned>(boxHeight), 1, 1, 255);
    const Image scaled = ScaleGray(image, boxWidth, boxHeight, true);
    // An odd gap puts the extra pixel below or to the right: a height of 10 in 29 leaves 9 rows
    // above and 10 below.
    canvas.draw_image((boxWidth - scaled.width()) / 2, (boxHeight - scaled.height()) / 2, scaled);
    return canvas;
}

Image CutSymbol(const Image& page, const Rect& rect, int inputWidth, int inputHeight)
{
    // The crop takes inclusive corners, hence the - 1; 64 bits keep the sums from overflowing
    // before they are compared with the int range.
    const std::int64_t right = std::int64_t{rect.x} + rect.width - 1;
    const std::int64_t bottom = std::int64_t{rect.y} + rect.height - 1;
    if (page.is_empty() || rect.width < 1 || rect.height < 1 || rect.width > kMaxCutSide ||
        rect.height > kMaxCutSide || right > std::numeric_limits<int>::max() ||
        bottom > std::numeric_limits<int>::max())
        return {};
    Image cut = page.get_crop(rect.x, rect.y, static_cast<int>(right), static_cast<int>(bottom), 0);
    if (cut.width() == inputWidth && cut.height() == inputHeight)
        return cut;
    return FitToBox(cut, inputWidth, inputHeight);
}

} // namespace ov::tarvix
