/*
 * Cuts a 1-bit picture into connected components by flood fill and joins two of them into one.
 * ExtractBlobs scans row by row, and at each set bit it spreads to all connected set bits,
 * clearing them as it goes, so the picture is used up and no pixel is found twice. The polarity
 * turns over on the way: ink is a set bit in the source and a clear bit in a blob's own picture.
 * Merge relies on that form to add up the ink of two blobs in a new picture.
 */
#include "Recognition/ocr/Blob.h"

#include "ImageEditor/Records/Image.h"
#include "Recognition/ocr/BilevelImageIterator.h"

#include <algorithm>
#include <deque>
#include <new>

namespace ov {

namespace {

constexpr int kMaxBlobWidth = 350;
constexpr int kMaxBlobHeight = 250;

struct SBlobPoint {
    int x;
    int y;
};

// A picture of the size, every bit set (no ink).
CImage* NewBlankBlobImage(int width, int height)
{
    auto* image = new CImage(width, height);
    // A picture still empty after construction counts as a failed allocation.
    if (image->IsEmpty()) {
        delete image;
        throw std::bad_alloc();
    }
    image->Fill(1);
    return image;
}

// Clears in `target`, at (x, y) on, every pixel that is ink (clear) in
// `source`; the target is large enough.
void AddBlobInk(CImage& target, int x, int y, const CImage& source)
{
    for (int row = 0; row < source.GetHeight(); ++row) {
        for (int column = 0; column < source.GetWidth(); ++column) {
            if (source.GetPixel(column, row) == 0)
                target.SetPixel(x + column, y + row, 0);
        }
    }
}

} // namespace

void CBlob::SetImage(CImage* image)
{
    // Drops only this blob's hold on the old picture; copies that share it keep it.
    m_pImage.reset(image);
    m_nWidth = image != nullptr ? image->GetWidth() : 0;
    m_nHeight = image != nullptr ? image->GetHeight() : 0;
    m_nPixelCount = -1;
}

void CBlob::Merge(const CBlob& other)
{
    const int left = std::min(m_nLeft, other.m_nLeft);
    const int top = std::min(m_nTop, other.m_nTop);
    // Right and bottom are one past the box: columns 2 to 4 and 7 to 8 give left 2, right 9, width
    // 7.
    const int right = std::max(m_nLeft + m_nWidth, other.m_nLeft + other.m_nWidth);
    const int bottom = std::max(m_nTop + m_nHeight, other.m_nTop + other.m_nHeight);
    CImage* merged = NewBlankBlobImage(right - left, bottom - top);
    // Ink is added, never painted over: where the boxes overlap, the
    // other's background must not wipe out this blob's ink.
    if (m_pImage)
        AddBlobInk(*merged, m_nLeft - left, m_nTop - top, *m_pImage);
    if (other.m_pImage)
        AddBlobInk(*merged, other.m_nLeft - left, other.m_nTop - top, *other.m_pImage);
    // Summed before SetImage, which resets the count to -1 and replaces the box size.
    const int count = m_nPixelCount + other.m_nPixelCount;
    SetImage(merged);
    m_nLeft = left;
    m_nTop = top;
    m_nPixelCount = count;
}

std::vector<CBlob> ExtractBlobs(CImage& image)
{
    std::vector<CBlob> blobs;
    if (image.IsEmpty())
        return blobs;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    CBilevelImageIterator around(image);
    std::deque<SBlobPoint> queue;
    std::deque<SBlobPoint> pixels;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = image.GetRow(y);
        for (int x = 0; x < width; ++x) {
            // Whole blank bytes are passed at once.
            if (x % 8 == 0 && row[x / 8] == 0) {
                // The loop's own ++x completes the step to the next byte.
                x += 7;
                continue;
            }
            if ((row[x / 8] & (0x80 >> (x % 8))) == 0)
                continue;
            around.SetXY(x, y);
            // Cleared when queued, not when taken out, so that no pixel enters the queue twice.
            around.Clear();
            queue.push_back({x, y});
            pixels.clear();
            int minX = x, maxX = x, minY = y, maxY = y;
            // A component past the size caps keeps only its box: a black
            // scan border costs no pixel list.
            bool tooLarge = false;
            while (!queue.empty()) {
                const SBlobPoint point = queue.front();
                queue.pop_front();
                if (!tooLarge)
                    pixels.push_back(point);
                const int lastY = std::min(point.y + 1, height - 1);
                const int firstX = std::max(point.x - 1, 0);
                const int lastX = std::min(point.x + 1, width - 1);
                for (int ny = std::max(point.y - 1, 0); ny <= lastY; ++ny) {
                    around.SetXY(firstX, ny);
                    for (int nx = firstX; nx <= lastX; ++nx) {
                        if (around.IsSet()) {
                            around.Clear();
                            queue.push_back({nx, ny});
                            minX = std::min(minX, nx);
                            maxX = std::max(maxX, nx);
                            minY = std::min(minY, ny);
                            maxY = std::max(maxY, ny);
                        }
                        // The cursor stops at the last neighbour and so never steps past the end
                        // of the row.
                        if (nx < lastX)
                            around.NextX();
                    }
                }
                // The fill goes on after a cap is passed, because the rest of the component must
                // still be cleared; left set, it would come back as smaller blobs.
                if (!tooLarge && (maxX - minX + 1 > kMaxBlobWidth || maxY - minY + 1 > kMaxBlobHeight)) {
                    tooLarge = true;
                    pixels.clear();
                }
            }
            if (tooLarge)
                continue;
            CImage* picture = NewBlankBlobImage(maxX - minX + 1, maxY - minY + 1);
            for (const SBlobPoint& pixel : pixels)
                picture->SetPixel(pixel.x - minX, pixel.y - minY, 0);
            CBlob blob;
            blob.SetImage(picture);
            blob.m_nLeft = minX;
            blob.m_nTop = minY;
            // Set after SetImage, which puts the count at -1.
            blob.m_nPixelCount = static_cast<std::int32_t>(pixels.size());
            blobs.push_back(std::move(blob));
        }
    }
    return blobs;
}

bool IsTinyBlob(const CBlob& blob)
{
    // 2 x 4 = 8 is a speck, 3 x 3 = 9 is not.
    return static_cast<long long>(blob.m_nWidth) * blob.m_nHeight < 9;
}

} // namespace ov
