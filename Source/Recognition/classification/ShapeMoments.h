#pragma once

// CShapeMoments: the moments up to order three of the ink inside a
// rectangle of the run-length page, about the rectangle's centre and scaled
// by half its diagonal, and the rotation-insensitive shape numbers built
// from them like Hu's invariants. The page is not owned. One thread.

#include "Mac/MacMFC/Rect.h"

#include <cstdint>

namespace ov {

class CRlePage;

class CShapeMoments {
public:
    explicit CShapeMoments(const CRlePage* page);
    ~CShapeMoments() = default;

    // Measures the ink of the rectangle (right and bottom exclusive) and
    // returns mu12. A rectangle without ink, or narrower or lower than 2
    // pixels, has every moment 0.
    double Compute(const CRect& rect);
    // mu(p, q) for (1, 1), (2, 0), (0, 2), (3, 0), (0, 3), (2, 1), (1, 2);
    // 0 otherwise.
    double GetCentralMoment(int p, int q) const;
    std::int32_t GetArea() const { return m_nArea; }

    double GetHu1() const;
    double GetHu2Root() const;
    double GetHu3Root() const;
    double GetHu4Root() const;
    double GetHu5Root() const;
    double GetHu6Root() const;

private:
    void ClearMoments();

    const CRlePage* m_pPage = nullptr;
    double m_dRadius = 0.0;
    double m_dMeanX = 0.0;
    double m_dMeanY = 0.0;
    CRect m_rect;
    std::int32_t m_nArea = 0;
    double m_m00 = 0.0;
    double m_m11 = 0.0;
    double m_m20 = 0.0;
    double m_m02 = 0.0;
    double m_m03 = 0.0;
    double m_m30 = 0.0;
    double m_m12 = 0.0;
    double m_m21 = 0.0;
    double m_mu11 = 0.0;
    double m_mu20 = 0.0;
    double m_mu02 = 0.0;
    double m_mu12 = 0.0;
    double m_mu21 = 0.0;
    double m_mu30 = 0.0;
    double m_mu03 = 0.0;
};

} // namespace ov
