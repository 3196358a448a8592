/*
 * Measures the ink of a page rectangle as normalised moments and derives shape numbers from them.
 * Compute walks the column runs, sums powers of each ink pixel's offset from the centre, divides
 * by the pixel count and converts the raw moments to central ones. The getters only combine those
 * stored values, so they describe the last rectangle computed and read 0 before that.
 */
#include "Recognition/classification/ShapeMoments.h"

#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <cmath>

namespace ov {

CShapeMoments::CShapeMoments(const CRlePage* page) : m_pPage(page) {}

void CShapeMoments::ClearMoments()
{
    m_dRadius = m_dMeanX = m_dMeanY = 0.0;
    m_m11 = m_m20 = m_m02 = m_m03 = m_m30 = m_m12 = m_m21 = 0.0;
    m_mu11 = m_mu20 = m_mu02 = m_mu12 = m_mu21 = m_mu30 = m_mu03 = 0.0;
}

double CShapeMoments::Compute(const CRect& rect)
{
    m_rect = rect;
    m_m00 = 1.0;
    m_nArea = 0;
    // Clearing comes before the early returns, so a failed measurement leaves zeros and not the
    // previous rectangle's moments.
    ClearMoments();
    if (m_pPage == nullptr)
        return 0.0;
    const int width = rect.Width();
    const int height = rect.Height();
    const double radius = 0.5 * std::sqrt(static_cast<double>(width) * width + static_cast<double>(height) * height);
    // A rectangle too small to measure still has its ink counted in m_nArea.
    const bool measured = width >= 2 && height >= 2;
    double sx = 0.0, sy = 0.0, sxy = 0.0, sxx = 0.0, syy = 0.0, syyy = 0.0, sxxx = 0.0, sxyy = 0.0, sxxy = 0.0;
    for (int j = 0; j < width; ++j) {
        const int column = rect.left + j;
        int row = rect.top;
        while (row < rect.top + height) {
            int from = row;
            int end = row;
            const int kind = m_pPage->GetColumnRun(column, from, end);
            // Outside the page the answer is an empty run: nothing more.
            if (end <= row)
                break;
            // Counting goes from row to last, so parts of the same run above or below the
            // rectangle stay out.
            const int last = std::min(end, rect.top + height);
            if (kind == kRleInkRun) {
                for (int y = row; y < last; ++y) {
                    ++m_nArea;
                    if (!measured)
                        continue;
                    // The halves are integer divisions. In a 6 x 8 rectangle the radius is 5, so j
                    // = 5 gives (5 - 3) / 5 = 0.4 and the top row gives -4 / 5 = -0.8.
                    const double x1 = (j - width / 2) / radius;
                    const double y1 = (y - rect.top - height / 2) / radius;
                    sx += x1;
                    sy += y1;
                    sxy += x1 * y1;
                    sxx += x1 * x1;
                    syy += y1 * y1;
                    syyy += y1 * y1 * y1;
                    sxxx += x1 * x1 * x1;
                    sxyy += x1 * y1 * y1;
                    sxxy += x1 * x1 * y1;
                }
            }
            row = last;
        }
    }
    if (m_nArea == 0 || !measured)
        return 0.0;
    const double n = m_nArea;
    m_dRadius = radius;
    m_dMeanX = sx / n;
    m_dMeanY = sy / n;
    m_m11 = sxy / n;
    m_m20 = sxx / n;
    m_m02 = syy / n;
    m_m03 = syyy / n;
    m_m30 = sxxx / n;
    m_m12 = sxyy / n;
    m_m21 = sxxy / n;
    const double a = m_dMeanX;
    const double b = m_dMeanY;
    // Expanding about the mean avoids a second pass over the ink. Offsets -0.2 and 0.4 have mean
    // 0.1 and m20 0.1, so mu20 is 0.1 - 0.01 = 0.09.
    m_mu20 = m_m20 - a * a;
    m_mu02 = m_m02 - b * b;
    m_mu11 = m_m11 - a * b;
    // The third-order formulas take the raw second moments, not the central ones just stored.
    m_mu30 = m_m30 - 3.0 * a * m_m20 + 2.0 * a * a * a;
    m_mu03 = m_m03 - 3.0 * b * m_m02 + 2.0 * b * b * b;
    m_mu21 = m_m21 - b * m_m20 - 2.0 * a * m_m11 + 2.0 * a * a * b;
    m_mu12 = m_m12 - a * m_m02 - 2.0 * b * m_m11 + 2.0 * b * b * a;
    return m_mu12;
}

double CShapeMoments::GetCentralMoment(int p, int q) const
{
    // The key keeps single-digit orders apart: (0, 2) gives 2 and (2, 0) gives 20.
    switch (p * 10 + q) {
    case 11:
        return m_mu11;
    case 20:
        return m_mu20;
    case 2:
        return m_mu02;
    case 30:
        return m_mu30;
    case 3:
        return m_mu03;
    case 21:
        return m_mu21;
    case 12:
        return m_mu12;
    default:
        return 0.0;
    }
}

double CShapeMoments::GetHu1() const
{
    return m_mu20 + m_mu02;
}

double CShapeMoments::GetHu2Root() const
{
    const double d = m_mu20 - m_mu02;
    // This is the difference of the two principal variances, whose sum is GetHu1.
    return std::sqrt(4.0 * m_mu11 * m_mu11 + d * d);
}

double CShapeMoments::GetHu3Root() const
{
    const double p = 3.0 * m_mu21 - m_mu03;
    const double q = m_mu30 - 3.0 * m_mu12;
    return std::sqrt(p * p + q * q);
}

double CShapeMoments::GetHu4Root() const
{
    const double p = m_mu03 + m_mu21;
    const double q = m_mu12 + m_mu30;
    return std::sqrt(p * p + q * q);
}

double CShapeMoments::GetHu5Root() const
{
    const double a = m_mu12 + m_mu30;
    const double b = m_mu03 + m_mu21;
    // The expression can be negative; the absolute value keeps the root real and drops the sign.
    return std::sqrt(std::abs(a * (m_mu30 - 3.0 * m_mu12) * (a * a - 3.0 * b * b) +
                              b * (3.0 * m_mu21 - m_mu03) * (3.0 * a * a - b * b)));
}

double CShapeMoments::GetHu6Root() const
{
    const double a = m_mu12 + m_mu30;
    const double b = m_mu03 + m_mu21;
    return std::sqrt(std::abs((m_mu20 - m_mu02) * (a * a - b * b) + 4.0 * m_mu11 * a * b));
}

} // namespace ov
