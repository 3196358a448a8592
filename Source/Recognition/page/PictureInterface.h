#pragma once

// CPictureInterface: a view of a rectangle of a bilevel CImage, the picture
// that glyph moments, ink profiles and glyph features read. The image is not
// owned and must outlive the view. The run walkers answer through GetPixel,
// so they follow a derived view's own picture (the grid of a resampled
// one). One thread at a time.

#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"

#include <cstdint>

namespace ov {

class CImage;

class CPictureInterface {
public:
    CPictureInterface() = default;
    // Edges are inclusive image coordinates.
    CPictureInterface(const CImage* image, const CRect& edges);
    virtual ~CPictureInterface() = default;

    // Makes the view ready to be measured; the plain view always is.
    virtual bool Prepare() { return true; }
    // The pixel at (left + x, top + y): 1 ink (a set bit), 0 blank, -1 when
    // outside the view or the image, or without an image. Answers one more
    // column and row than GetWidth and GetHeight report.
    virtual int GetPixel(int x, int y) const;
    // right - left and bottom - top, at least 1.
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    // Views over a sampled grid read it while the flag is set; the plain
    // view has no grid and ignores it.
    virtual void SetResampled(bool /*resampled*/) {}
    virtual bool IsResampled() const { return false; }

    int GetPixelAt(const CPoint& point) const { return GetPixel(point.x, point.y); }
    // The ink pixels (GetPixel 1) of columns x0 .. x1 - 1 of rows y0 .. y1 -
    // 1. A view that holds its pixels in memory may count them directly.
    virtual long long CountInk(int x0, int y0, int x1, int y1) const;

    // The run of equal pixels through `start` along a line: its first
    // point, the point just past its last one and its length. Returns the
    // start's value; -1 (nothing else set) when the start is outside. A
    // view that holds its pixels in memory may walk them directly.
    virtual int GetRunInRow(const CPoint& start, CPoint& first, CPoint& past, int& length) const;
    virtual int GetRunInColumn(const CPoint& start, CPoint& first, CPoint& past, int& length) const;
    // Down-right (x + 1, y + 1) and up-right (x + 1, y - 1) diagonals.
    virtual int GetRunOnDiagonal(const CPoint& start, CPoint& first, CPoint& past, int& length) const;
    virtual int GetRunOnAntiDiagonal(const CPoint& start, CPoint& first, CPoint& past, int& length) const;

    const CImage* GetImage() const { return m_pImage; }
    const CRect& GetEdges() const { return m_edges; }
    // Filled by a normalising view; grid coordinates after it.
    const CPoint& GetCentre() const { return m_centre; }
    const CPoint& GetFarPoint() const { return m_farPoint; }
    const CPoint& GetCentroid() const { return m_centroid; }

protected:
    // The image pixel (x, y) when it lies inside `edges` and the image: 1
    // ink, 0 blank; else -1.
    static int ReadImagePixel(const CImage* image, const CRect& edges, long long x, long long y);
    // The base view's own pixel, whatever a derived view answers.
    int GetRectPixel(int x, int y) const { return CPictureInterface::GetPixel(x, y); }

    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    CRect m_edges;
    const CImage* m_pImage = nullptr;
    CPoint m_centre;
    CPoint m_farPoint;
    CPoint m_centroid;
    CPoint m_centroidCopy;

private:
    int Walk(const CPoint& start, int dx, int dy, CPoint& first, CPoint& past, int& length) const;
};

// right - left (or bottom - top) of inclusive edges, at least 1.
int PictureExtentOf(int low, int high);

} // namespace ov
