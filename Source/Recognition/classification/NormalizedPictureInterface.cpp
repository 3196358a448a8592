#include "Recognition/classification/NormalizedPictureInterface.h"

#include "Recognition/ocr/PictureMoments.h"
#include "Recognition/ocr/RoundTwoStep.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

constexpr double kQuarterTurn = 1.5707963267949;
// Pixels of the largest rectangle Normalize copies before measuring it.
constexpr long long kLargestCopy = 1LL << 22;

} // namespace

int CNormalizedPictureInterface::GetPixel(int x, int y) const
{
    if (!m_bResampled)
        return GetRectPixel(x, y);
    if (x < 0 || y < 0 || x >= kGlyphGridSide || y >= kGlyphGridSide)
        return -1;
    return m_grid[x][y];
}

int CNormalizedPictureInterface::GetWidth() const
{
    return m_bResampled ? kGlyphGridSide : CPictureInterface::GetWidth();
}

int CNormalizedPictureInterface::GetHeight() const
{
    return m_bResampled ? kGlyphGridSide : CPictureInterface::GetHeight();
}

bool CNormalizedPictureInterface::Prepare()
{
    Normalize();
    return true;
}

void CNormalizedPictureInterface::SetRectangle(const CImage* image, const CRect& size, int x, int y)
{
    m_pImage = image;
    m_nWidth = size.Width();
    m_nHeight = size.Height();
    m_edges = CRect(x, y, x + m_nWidth - 1, y + m_nHeight - 1);
}

void CNormalizedPictureInterface::Attach(const CImage* image, const CRect& size, int x, int y)
{
    SetRectangle(image, size, x, y);
    TrimRows();
    Normalize();
}

void CNormalizedPictureInterface::Resample(const CImage* image, const CRect& size, int x, int y)
{
    SetRectangle(image, size, x, y);
    const double stepX = std::max(1, m_nWidth - 1) / 64.0;
    const double stepY = std::max(1, m_nHeight - 1) / 64.0;
    // The rounding is slow: each grid line's source column and row is
    // rounded once.
    int columns[kGlyphGridSide];
    for (int j = 0; j < kGlyphGridSide; ++j)
        columns[j] = RoundTwoStep(j * stepX);
    for (int i = 0; i < kGlyphGridSide; ++i) {
        const int row = RoundTwoStep(i * stepY);
        for (int j = 0; j < kGlyphGridSide; ++j)
            m_grid[j][i] = GetRectPixel(columns[j], row) == 1 ? 1 : 0;
    }
}

bool CNormalizedPictureInterface::IsSignificantRow(int row, int limit) const
{
    int ink = 0;
    for (int x = 0; x <= m_edges.right - m_edges.left; ++x)
        ink += GetRectPixel(x, row) == 1 ? 1 : 0;
    return ink > limit;
}

void CNormalizedPictureInterface::TrimRows()
{
    const int limit = std::min(3, RoundTwoStep(0.1 * (m_edges.right - m_edges.left)));
    const int span = m_edges.bottom - m_edges.top;
    int skipped = 0;
    while (skipped < span && !IsSignificantRow(skipped, limit))
        ++skipped;
    // Rows are read relative to the top, which moves only at the end.
    for (int n = span; n >= 0; --n) {
        if (IsSignificantRow(n, limit))
            break;
        --m_edges.bottom;
    }
    m_edges.top += skipped;
}

bool CNormalizedPictureInterface::Normalize()
{
    const bool resampled = m_bResampled;
    m_bResampled = false;
    const int width = GetWidth();
    const int height = GetHeight();
    // The measures below read the rectangle's pixels several times: from a
    // copy, which answers as the view does, unless it is too large to copy.
    const bool copied = (static_cast<long long>(width) + 1) * (static_cast<long long>(height) + 1) <= kLargestCopy;
    if (copied)
        m_rectangle.Capture(*this);
    const CPictureInterface& pixels = copied ? static_cast<const CPictureInterface&>(m_rectangle) : *this;
    CPictureMoments moments;
    moments.Reset();
    moments.Compute(pixels);
    m_dDensity = static_cast<double>(moments.GetInkTotal()) / (static_cast<double>(width) * height);
    const CPoint centroid = moments.GetInkTotal() > 0 ? moments.GetCentroid() : CPoint(0, 0);
    m_centroid = centroid;
    m_centroidCopy = centroid;
    m_centre = CPoint(std::max(1, m_edges.right - m_edges.left) / 2, std::max(1, m_edges.bottom - m_edges.top) / 2);

    // A glyph with no ink away from its centroid keeps the centroid itself
    // as its far point, so the angle is a quarter turn.
    long long best = 0;
    CPoint far = centroid;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (pixels.GetPixel(x, y) != 1)
                continue;
            const long long dx = static_cast<long long>(centroid.x) - x;
            const long long dy = static_cast<long long>(centroid.y) - y;
            const long long d = dx * dx + dy * dy;
            if (d > best) {
                best = d;
                far = CPoint(x, y);
            }
        }
    }
    m_farPoint = far;
    const double radius = std::sqrt(static_cast<double>(best));
    m_dAngle = std::atan2(static_cast<double>(far.y - centroid.y), static_cast<double>(far.x - centroid.x)) +
               kQuarterTurn;
    m_dScale = (2.0 * std::trunc(radius) + 2.0) / 64.0;

    // The grid's offsets from the centroid are the same across and down:
    // each is rounded once.
    int offsets[kGlyphGridSide];
    for (int g = 0; g < kGlyphGridSide; ++g)
        offsets[g] = RoundTwoStep((g - 32) * m_dScale);
    for (int gy = 0; gy < kGlyphGridSide; ++gy) {
        const int y = centroid.y + offsets[gy];
        for (int gx = 0; gx < kGlyphGridSide; ++gx)
            m_grid[gx][gy] = pixels.GetPixel(centroid.x + offsets[gx], y) == 1 ? 1 : 0;
    }
    m_farPoint = ToNormalizedFrame(m_farPoint);
    m_centre = ToNormalizedFrame(m_centre);
    m_centroid = ToNormalizedFrame(m_centroid);
    m_bResampled = resampled;
    return m_bResampled;
}

CPoint CNormalizedPictureInterface::ToNormalizedFrame(const CPoint& point) const
{
    // Before the first Normalize there is no scale: points keep their size.
    const double scale = m_dScale > 0.0 ? m_dScale : 1.0;
    const double dx = (point.x - m_centroidCopy.x) / scale;
    const double dy = (point.y - m_centroidCopy.y) / scale;
    const double t = -m_dAngle;
    return CPoint(RoundTwoStep(std::cos(t) * dx - std::sin(t) * dy) + 32,
                  RoundTwoStep(std::cos(t) * dy + std::sin(t) * dx) + 32);
}

} // namespace ov
