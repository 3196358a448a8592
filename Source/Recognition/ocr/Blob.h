#pragma once

// CBlob: one connected component of ink cut from a region picture, with its
// bounding box in that picture, the gaps and marks the line finder's merge
// rules record, and its own small picture. In a blob's picture ink is a
// CLEAR bit on a background of set bits. Copies share the picture (it is
// never changed once made, only replaced), so sorting and merging copy no
// pixels; the picture goes with its last holder. One thread at a time.
//
// ExtractBlobs cuts a picture whose set bits are ink into blobs; IsTinyBlob
// is the speck filter of the line finder.

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

class CImage;

class CBlob {
public:
    CBlob() = default;

    // Takes the picture over (a new holder), sizes the box from it and
    // forgets the pixel count (-1).
    void SetImage(CImage* image);
    // Becomes the union of both boxes; the picture holds the ink of both,
    // and the pixel count is the sum of both counts. Gaps, dot state and
    // umlaut mark stay as they were.
    void Merge(const CBlob& other);

    const CImage* GetImage() const { return m_pImage.get(); }

    std::int32_t m_nLeft = 0;
    std::int32_t m_nTop = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    // Smallest horizontal distance from a taller blob on the left.
    std::int32_t m_nLeftGap = INT_MAX;
    // Smallest vertical distance to a blob below that spans this one.
    std::int32_t m_nBelowGap = INT_MAX;
    // -1 not yet tested, 0 not a dot, 1 a dot.
    std::int32_t m_nDotState = -1;
    // -1 nothing known, 0 a pair of umlaut dots, above 0 a letter under
    // umlaut dots (the rows from the dots' top to the letter's top).
    std::int32_t m_nUmlautMark = -1;
    // Ink pixels; -1 until counted.
    std::int32_t m_nPixelCount = 0;

private:
    std::shared_ptr<const CImage> m_pImage;
};

// The 8-connected components of the set bits of `image`, in the raster
// order of their first pixels. Clears every set bit. Components wider than
// 350 or taller than 250 pixels are dropped. Throws std::bad_alloc when a
// blob picture cannot be made.
std::vector<CBlob> ExtractBlobs(CImage& image);

// True for specks: a box of fewer than 9 pixels.
bool IsTinyBlob(const CBlob& blob);

} // namespace ov
