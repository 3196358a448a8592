#pragma once

// CPictureMoments: the first-order pixel moments of a picture: its ink
// density (m00) and the mean column and row of its ink (m10 / m00 and
// m01 / m00, the centroid). A record refilled for every glyph; one thread.

#include "Mac/MacMFC/Point.h"

#include <cstdint>

namespace ov {

class CPictureInterface;

class CPictureMoments {
public:
    // Size, picture, ink total and centroid become zero; the moments stay.
    void Reset();
    // Reads every pixel of the picture (outside pixels count as blank). A
    // picture without ink keeps the centroid of the previous one.
    void Compute(const CPictureInterface& picture);
    // m[p][q] for p, q in {0, 1}; 0.0 otherwise. m11 is never computed.
    double GetMoment(int p, int q) const;
    // The centroid rounded with RoundTwoStep.
    CPoint GetCentroid() const;

    std::int32_t GetInkTotal() const { return m_nInkTotal; }

private:
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    const CPictureInterface* m_pPicture = nullptr;
    std::int32_t m_nInkTotal = 0;
    // m[p][q]: p the power of the column, q of the row.
    double m_moments[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    double m_centroidX = 0.0;
    double m_centroidY = 0.0;
};

} // namespace ov
