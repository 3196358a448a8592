#pragma once

// CPictureInterfaceOld: the base of the whole-image glyph view, with a
// rectangle of its own beside the base view's, and
// CNormalizedPictureInterfaceOld: a view of a whole image stretched onto a
// 64 x 64 grid, answering from the grid while resampled. The three-class
// glyph classifiers measure their cut-outs through it. The image is not
// owned. One thread at a time.

#include "Recognition/classification/NormalizedPictureInterface.h"

#include <cstdint>

namespace ov {

class CPictureInterfaceOld : public CPictureInterface {
protected:
    std::int32_t m_nOldWidth = 0;
    std::int32_t m_nOldHeight = 0;
    CRect m_oldEdges;
    const CImage* m_pOldImage = nullptr;
};

class CNormalizedPictureInterfaceOld : public CPictureInterfaceOld {
public:
    CNormalizedPictureInterfaceOld() = default;

    bool Prepare() override;
    int GetPixel(int x, int y) const override;
    int GetWidth() const override;
    int GetHeight() const override;
    void SetResampled(bool resampled) override { m_bResampled = resampled; }
    bool IsResampled() const override { return m_bResampled; }

    // Views the whole image and stretches it onto the grid.
    void Attach(const CImage* image);
    // Stretches the rectangle onto the grid; the flag stays as it was.
    void Resample();

private:
    TGlyphGrid m_grid = {};
    bool m_bResampled = true;
};

} // namespace ov
