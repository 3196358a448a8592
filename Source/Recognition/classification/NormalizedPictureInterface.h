#pragma once

// CNormalizedPictureInterface: a glyph view that trims the nearly empty rows
// off its rectangle, finds the glyph's centroid, far point and main
// direction, and holds a 64 x 64 sampled copy of the glyph centred on its
// centroid (or a plain stretch of the rectangle). While resampled it answers
// from that grid. Reused for every glyph; the image is not owned. One
// thread at a time.

#include "Recognition/page/PictureInterface.h"
#include "Recognition/classification/PictureRaster.h"

#include <cstdint>

namespace ov {

constexpr int kGlyphGridSide = 64;

// The 64 x 64 sampled glyph, x-major: cell [x][y], 1 ink, 0 paper.
using TGlyphGrid = std::int32_t[kGlyphGridSide][kGlyphGridSide];

class CNormalizedPictureInterface : public CPictureInterface {
public:
    CNormalizedPictureInterface() = default;

    bool Prepare() override;
    int GetPixel(int x, int y) const override;
    int GetWidth() const override;
    int GetHeight() const override;
    void SetResampled(bool resampled) override { m_bResampled = resampled; }
    bool IsResampled() const override { return m_bResampled; }

    // Views the rectangle of Width(size) x Height(size) pixels at (x, y),
    // trims its nearly empty top and bottom rows and normalises it.
    void Attach(const CImage* image, const CRect& size, int x, int y);
    // Views the rectangle as Attach does, untrimmed, and stretches it onto
    // the grid.
    void Resample(const CImage* image, const CRect& size, int x, int y);
    // Measures the rectangle (density, centroid, far point, angle, scale)
    // and samples the glyph onto the grid centred on its centroid; the
    // points move into grid coordinates. Returns the resampled flag.
    bool Normalize();
    // A point of the rectangle, relative to its top left, in grid
    // coordinates (the centroid maps to (32, 32)).
    CPoint ToNormalizedFrame(const CPoint& point) const;

    double GetAngle() const { return m_dAngle; }
    double GetScale() const { return m_dScale; }
    double GetDensity() const { return m_dDensity; }

private:
    void SetRectangle(const CImage* image, const CRect& size, int x, int y);
    void TrimRows();
    bool IsSignificantRow(int row, int limit) const;

    TGlyphGrid m_grid = {};
    // The rectangle's own pixels while Normalize measures them.
    CPictureRaster m_rectangle;
    bool m_bResampled = true;
    double m_dAngle = 0.0;
    double m_dScale = 0.0;
    double m_dDensity = 0.0;
};

} // namespace ov
