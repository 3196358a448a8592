#pragma once

// CGlyphFeatures: the 183 numbers a linear classifier weighs for a glyph:
// its proportions (on the attached rectangle), and on the view's 64 x 64
// grid the longest strokes of four directions, the mean stroke lengths per
// zone, the direction shares per band, the zone densities, the ink runs, how
// near the outline comes to each side, and the ink per group of columns and
// rows. The three-class glyph classifiers and the text recogniser share it.
// Its buffers are kept between glyphs of one size. One thread.

#include "Recognition/classification/GlyphDirectionRuns.h"
#include "Recognition/classification/PictureRaster.h"
#include "Recognition/classification/RunCountProfile.h"
#include "Recognition/classification/ZoneDensity.h"
#include "Recognition/ocr/GlyphProfile.h"
#include "Recognition/ocr/PictureMoments.h"

#include <array>
#include <cstdint>

namespace ov {

class CPictureInterface;
class CVector;

constexpr int kGlyphFeatures = 183;

// The largest value each feature can take.
extern const std::array<std::int32_t, kGlyphFeatures> kGlyphFeatureUpperBounds;

class CGlyphFeatures {
public:
    CGlyphFeatures();

    // The view measured (not owned); set by the owner before Compute.
    void SetView(CPictureInterface* view) { m_pView = view; }
    CPictureInterface* GetView() const { return m_pView; }

    // Measures the view as it reads now (the owners resample it first). The
    // flag changes nothing. Nothing happens without a view.
    void Compute(bool flag);
    // Writes values 0 .. min(183, limit) that the vector can hold; width
    // and height receive the view's size read with the resampled flag
    // cleared, which is set again afterwards.
    void FillVector(int limit, CVector& vector, int& width, int& height);

    const std::int32_t* GetUpperBounds() const { return m_pUpperBounds; }
    int GetFeatureCount() const { return m_nFeatureCount; }

private:
    CPictureInterface* m_pView = nullptr;
    // The view's pixels as Compute found them, which every measure reads.
    CPictureRaster m_raster;
    CGlyphProfile m_columnProjection;
    CGlyphProfile m_rowProjection;
    CGlyphProfile m_topProfile;
    CGlyphProfile m_bottomProfile;
    CGlyphProfile m_leftProfile;
    CGlyphProfile m_rightProfile;
    CPictureMoments m_moments;
    CGlyphDirectionRuns m_directionRuns;
    CRunCountProfile m_columnRunCounts;
    CRunCountProfile m_rowRunCounts;
    CZoneDensity m_zoneDensities;
    std::int32_t m_nZoneGrid = 4;
    std::int32_t m_nFeatureCount = kGlyphFeatures;
    const std::int32_t* m_pUpperBounds = nullptr;
};

} // namespace ov
