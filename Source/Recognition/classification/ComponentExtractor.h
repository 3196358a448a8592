#pragma once

// CComponentExtractor: the whole 8-connected piece of pixels of one value
// (ink or paper) that a seed pixel belongs to, grown run by run on the
// network library's byte image (0 black, 255 white) within bounds and an
// optional size limit; and three small searches for ink on that image.
// Over the page's byte image it is also the locators' object map
// (CLocObjectMap): FindInk and GetObjectBox.
//
// Borrows the image; one thread. Boxes are x, y, width, height in pixels.

#include "Mac/MacMFC/Point.h"
#include "Recognition/Box.h"
#include "Recognition/networks/TarvixImage.h"

#include <utility>
#include <vector>

namespace ov {

class CComponentExtractor {
public:
    explicit CComponentExtractor(const tarvix::Image* image);

    // (0, 0) is no limit.
    void SetSizeLimit(int width, int height);
    // The bounding box of the seed's piece within the bounds (the image's
    // box when none); (0, 0, 0, 0) when a size limit is set and the piece
    // exceeds it, or the seed lies outside the image.
    CBox Extract(int seedX, int seedY, const CBox* bounds = nullptr);

    // The object map's names: the ink nearest the box's centre, and the
    // object at a point under the size limit set before.
    CPoint FindInk(const CBox& box) const;
    CBox GetObjectBox(int x, int y) { return Extract(x, y); }

    int Width() const;
    int Height() const;

private:
    struct SFoundRun {
        int row;
        int x0;
        int x1;
    };
    int Pixel(int x, int y) const;
    bool IsRecorded(int row, int x, int& skipTo) const;
    // Records the run, widens the box; false when the limit is passed.
    bool Record(int row, int x0, int x1, CBox& box);

    const tarvix::Image* m_pImage;
    std::vector<std::vector<std::pair<int, int>>> m_rowRuns;
    std::vector<SFoundRun> m_found;
    int m_limitWidth = 0;
    int m_limitHeight = 0;
};

using CLocObjectMap = CComponentExtractor;

// The first ink pixel scanning the box's rows from the bottom up (from the
// top down), each row left to right; (-1, -1) when it has none.
CPoint FindLowestInk(const tarvix::Image& image, const CBox& box);
CPoint FindHighestInk(const tarvix::Image& image, const CBox& box);
// The ink pixel nearest the box's centre along a square spiral; (-1, -1)
// when the spiral leaves the box first.
CPoint FindInkNearCentre(const tarvix::Image& image, const CBox& box);

} // namespace ov
