// Building bitmaps from the pixel data of page images, one to one and
// scaled by averaging.

#include "Mac/MacMFC/GDI/Bitmap.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace ov {

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000U;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFU;
constexpr std::uint32_t kGreyWeight = 0x010101U;
constexpr std::uint32_t kAlphaMask = 0xFF000000U;

// Picture sizes whose 32-bit pixels stay addressable by a QImage.
bool IsDrawableSize(int width, int height)
{
    // The product is formed in 64 bits because two large ints could overflow. The limit is
    // 2147483647 / 4 = 536870911 pixels: 23170 x 23170 passes, 23171 x 23171 does not.
    return width >= 1 && height >= 1
           && static_cast<std::int64_t>(width) * height <= std::numeric_limits<int>::max() / 4;
}

// Bytes per row, rounded up to whole bytes and then to a multiple of 4: 33 pixels need 5 bytes and
// take 8.
std::size_t BilevelStride(int width)
{
    return ((static_cast<std::size_t>(width) + 7) / 8 + 3) & ~std::size_t{3};
}

// One byte per pixel, rounded up to a multiple of 4: a width of 5 takes 8 bytes, a width of 8
// stays 8.
std::size_t GreyStride(int width)
{
    return (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
}

// A one-bit source picture; rows are numbered from the top of the picture
// and stored bottom-up.
struct BilevelSource {
    const BYTE* bits;
    int width;
    int height;
    std::size_t stride;

    // Row 0 is the last stored line, hence height - 1 - row. Column 10 is in byte 10 >> 3 = 1
    // under the mask 0x80 >> 2 = 0x20. Neither index is checked, so callers must stay inside the
    // picture.
    bool IsInk(int row, int column) const
    {
        const BYTE* line = bits + static_cast<std::size_t>(height - 1 - row) * stride;
        return (line[column >> 3] & (0x80 >> (column & 7))) != 0;
    }
};

// The source window averaged into target pixel (row, column): rows
// [firstRow, lastRow] and columns [firstColumn, lastColumn], inclusive.
struct Window {
    int firstRow;
    int lastRow;
    int firstColumn;
    int lastColumn;

    // The + 1 terms are there because both ends belong to the window; a window of one pixel counts
    // 1.
    int Count() const { return (lastRow - firstRow + 1) * (lastColumn - firstColumn + 1); }
};

// Scaling windows: each target pixel averages a window of the rounded scale
// factor (plus one) source pixels, centred on the source position of the
// target pixel.
class WindowGrid {
public:
    // Adding half the target size before dividing rounds the scale to the nearest whole number: 10
    // source columns on 4 target columns give (10 + 2) / 4 = 3. Enlarging more than twofold gives
    // 0, a window of a single pixel. The target sizes must not be 0, which the callers check
    // first.
    WindowGrid(int targetWidth, int targetHeight, int sourceWidth, int sourceHeight)
        : m_targetWidth(targetWidth), m_targetHeight(targetHeight), m_sourceWidth(sourceWidth),
          m_sourceHeight(sourceHeight), m_gx((sourceWidth + targetWidth / 2) / targetWidth),
          m_gy((sourceHeight + targetHeight / 2) / targetHeight)
    {
    }

    // With 300 source columns on 100 target columns m_gx is 3, so target column 10 starts at 30 -
    // 1 = 29 and ends at 32, four columns. Column 0 would start at -1 and is cut to 0 to 2. For a
    // row and column inside the target the window holds at least one pixel, so dividing by Count()
    // cannot divide by zero.
    Window At(int row, int column) const
    {
        const int top = static_cast<int>(static_cast<std::int64_t>(m_sourceHeight) * row / m_targetHeight) - m_gy / 2;
        const int left =
            static_cast<int>(static_cast<std::int64_t>(m_sourceWidth) * column / m_targetWidth) - m_gx / 2;
        return Window{std::max(top, 0), std::min(top + m_gy, m_sourceHeight - 1), std::max(left, 0),
                      std::min(left + m_gx, m_sourceWidth - 1)};
    }

private:
    int m_targetWidth;
    int m_targetHeight;
    int m_sourceWidth;
    int m_sourceHeight;
    int m_gx;
    int m_gy;
};

} // namespace

BOOL CBitmap::CreateFromBilevel(int width, int height, const BYTE* bits, BYTE alphaMode, bool invert)
{
    if (!bits || !IsDrawableSize(width, height)) {
        DropPicture();
        return FALSE;
    }
    std::uint32_t ink = kOpaqueBlack;
    // Paper is opaque white in mode 0 and fully transparent otherwise; ink is opaque black in
    // both. Inverting exchanges the finished pixel values, so the loop needs no case for it.
    std::uint32_t paper = alphaMode == 0 ? kOpaqueWhite : 0;
    if (invert)
        std::swap(ink, paper);
    const BilevelSource source{bits, width, height, BilevelStride(width)};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        std::uint32_t* line = pixels.data() + static_cast<std::size_t>(row) * width;
        for (int column = 0; column < width; ++column)
            line[column] = source.IsInk(row, column) ? ink : paper;
    }
    // The rows were written top-down, the order that SetPixels and RebuildPixmap expect.
    SetPixels(std::move(pixels), width, height, alphaMode);
    return TRUE;
}

BOOL CBitmap::CreateFromBilevelScaled(int targetWidth, int targetHeight, int sourceWidth, int sourceHeight,
                                      const BYTE* bits, BYTE alphaMode, bool invert)
{
    // Equal sizes need their own path: at scale 1 a window would still span two rows and two
    // columns and blur the picture. The check for missing data or a bad size is then made by
    // CreateFromBilevel.
    if (targetWidth == sourceWidth && targetHeight == sourceHeight)
        return CreateFromBilevel(sourceWidth, sourceHeight, bits, alphaMode, invert);
    if (!bits || !IsDrawableSize(targetWidth, targetHeight) || !IsDrawableSize(sourceWidth, sourceHeight)) {
        DropPicture();
        return FALSE;
    }
    // Weights of the ink and paper shares; all arithmetic is modulo 2^32.
    const std::uint32_t grey = alphaMode == 0 ? kGreyWeight : 0;
    // A weight places a share from 0 to 255 in its bytes by multiplication. In mode 0 paper counts
    // as grey in the three colour bytes and ink adds nothing; in mode 1 ink counts in the alpha
    // byte and paper adds nothing.
    std::uint32_t inkWeight = static_cast<std::uint32_t>(alphaMode) << 24;
    std::uint32_t paperWeight = grey;
    if (invert)
        std::swap(inkWeight, paperWeight);

    const BilevelSource source{bits, sourceWidth, sourceHeight, BilevelStride(sourceWidth)};
    const WindowGrid grid(targetWidth, targetHeight, sourceWidth, sourceHeight);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(targetWidth) * targetHeight);
    for (int row = 0; row < targetHeight; ++row) {
        std::uint32_t* line = pixels.data() + static_cast<std::size_t>(row) * targetWidth;
        for (int column = 0; column < targetWidth; ++column) {
            const Window window = grid.At(row, column);
            std::uint32_t inkCount = 0;
            for (int r = window.firstRow; r <= window.lastRow; ++r) {
                for (int c = window.firstColumn; c <= window.lastColumn; ++c)
                    inkCount += source.IsInk(r, c) ? 1 : 0;
            }
            const auto total = static_cast<std::uint32_t>(window.Count());
            const std::uint32_t paperCount = total - inkCount;
            // With 3 ink pixels out of 12, the paper share is 9 * 255 / 12 = 191 and the ink share
            // 3 * 255 / 12 = 63. Uninverted, mode 0 gives 0xFFBFBFBF once the alpha is set below,
            // and mode 1 gives 0x3F000000.
            std::uint32_t pixel = (paperCount * 255 / total) * paperWeight + (inkCount * 255 / total) * inkWeight;
            // In mode 0 the weights reach only the colour bytes, so without this the pixel would
            // have alpha 0.
            if (alphaMode == 0)
                pixel |= kAlphaMask;
            line[column] = pixel;
        }
    }
    SetPixels(std::move(pixels), targetWidth, targetHeight, alphaMode);
    return TRUE;
}

BOOL CBitmap::CreateFromGreyScaled(int targetWidth, int targetHeight, int sourceWidth, int sourceHeight,
                                   const BYTE* grey, BYTE alphaMode)
{
    if (!grey || !IsDrawableSize(targetWidth, targetHeight) || !IsDrawableSize(sourceWidth, sourceHeight)) {
        DropPicture();
        return FALSE;
    }
    const std::size_t stride = GreyStride(sourceWidth);
    // Only one of the two weights is non-zero: mode 0 keeps the grey level as colour, other modes
    // turn the darkness 255 - level into alpha over black.
    const std::uint32_t greyWeight = alphaMode == 0 ? kGreyWeight : 0;
    const std::uint32_t alphaWeight = static_cast<std::uint32_t>(alphaMode) << 24;
    const WindowGrid grid(targetWidth, targetHeight, sourceWidth, sourceHeight);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(targetWidth) * targetHeight);
    for (int row = 0; row < targetHeight; ++row) {
        std::uint32_t* line = pixels.data() + static_cast<std::size_t>(row) * targetWidth;
        for (int column = 0; column < targetWidth; ++column) {
            const Window window = grid.At(row, column);
            double sum = 0.0;
            for (int r = window.firstRow; r <= window.lastRow; ++r) {
                // Target and window rows count from the top while the source is stored bottom-up,
                // so the row is mirrored here.
                const BYTE* sourceLine = grey + static_cast<std::size_t>(sourceHeight - 1 - r) * stride;
                for (int c = window.firstColumn; c <= window.lastColumn; ++c)
                    sum += sourceLine[c];
            }
            // The average is cut to a whole number: 10, 20, 25 and 0 sum to 55, and 55 / 4 = 13.75
            // gives level 13. The pixel is then 0xFF0D0D0D in mode 0, or alpha 255 - 13 = 242
            // (0xF2000000) in mode 1.
            const auto level = static_cast<std::uint32_t>(sum / window.Count());
            std::uint32_t pixel = level * greyWeight + (255 - level) * alphaWeight;
            if (alphaMode == 0)
                pixel |= kAlphaMask;
            line[column] = pixel;
        }
    }
    SetPixels(std::move(pixels), targetWidth, targetHeight, alphaMode);
    return TRUE;
}

BOOL CBitmap::CreateFromGrey(int width, int height, const BYTE* grey)
{
    if (!grey || !IsDrawableSize(width, height)) {
        DropPicture();
        return FALSE;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // Source and buffer share the same order and have no padding, so one index serves both. Level
    // 0x80 becomes 0xFF808080; even 255 gives only 0xFFFFFF, so the sum never carries into the
    // alpha byte.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = kOpaqueBlack + grey[i] * kGreyWeight;
    SetPixels(std::move(pixels), width, height, 0);
    return TRUE;
}

} // namespace ov
