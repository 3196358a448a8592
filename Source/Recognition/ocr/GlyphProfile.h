#pragma once

// CGlyphProfile: the mean ink per band of rows (or of columns) of a picture,
// one integer per band of a given size, or an edge profile: per band, how
// near the ink comes to one side. A profile keeps the sizes of the
// first picture it measured and is re-made only when the band size changes,
// so the feature extractor reuses it for every 64 x 64 glyph view. Rows or
// columns after the last complete band belong to no band. One thread.

#include <cstdint>
#include <memory>

namespace ov {

class CPictureInterface;

// The side an edge profile looks from.
enum class EGlyphEdge { Top, Bottom, Left, Right };

class CGlyphProfile {
public:
    // Bands of `bandSize` rows, each value the band's summed ink divided by
    // the band size (integer division); pixels outside the picture count as
    // blank. A band size below 1 empties the profile.
    void ComputeRows(const CPictureInterface& picture, int bandSize);
    // The same over bands of columns.
    void ComputeColumns(const CPictureInterface& picture, int bandSize);
    // Per band of columns (top, bottom) or rows (left, right), the least
    // distance from that side to the first ink of a line; a line without
    // ink counts its whole length.
    void ComputeEdge(const CPictureInterface& picture, EGlyphEdge edge, int bandSize);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBandCount() const { return m_nBands; }
    // Value of band i; 0 outside 0 .. GetBandCount() - 1.
    std::int32_t GetValue(int band) const;

private:
    void Empty();
    // Empties a record made for another band size, then sizes an empty one
    // from the picture, its height (rows) or width in bands.
    void Prepare(const CPictureInterface& picture, int bandSize, bool rows);

    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::int32_t m_nBands = 0;
    std::unique_ptr<std::int32_t[]> m_pValues;
};

} // namespace ov
