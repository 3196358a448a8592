/*
 * Turns a glyph's view into a fixed sequence of numbers in two steps. Compute copies the view's
 * pixels and runs the measures on the copy; FillVector then writes their results in a set order,
 * after the proportions it reads from the view itself. The table of upper bounds follows the same
 * order, so a value moved in one must move in the other. SetView comes first, as both steps return
 * early without a view.
 */
#include "Recognition/classification/GlyphFeatures.h"

#include "Recognition/page/PictureInterface.h"
#include "Recognition/Vector.h"
#include "Recognition/ocr/RoundTwoStep.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

constexpr std::array<std::int32_t, kGlyphFeatures> MakeUpperBounds()
{
    // Positions as FillVector writes them: 0 proportions, 1 to 4 longest runs, 5 to 68 zone means,
    // 69 to 100 band shares, 101 to 116 densities, 117 and 118 run totals, 119 to 150 edges, 151
    // to 182 projections.
    std::array<std::int32_t, kGlyphFeatures> bounds{};
    bounds[0] = 99;
    // Grid runs: a line of 64 cells, a diagonal of at most 91 steps.
    constexpr std::int32_t runs[4] = {64, 64, 91, 91};
    for (int i = 1; i <= 68; ++i)
        bounds[static_cast<std::size_t>(i)] = runs[(i - 1) % 4];
    for (int i = 69; i <= 116; ++i)
        bounds[static_cast<std::size_t>(i)] = 100;
    bounds[117] = 2048;
    bounds[118] = 2048;
    for (int i = 119; i < kGlyphFeatures; ++i)
        bounds[static_cast<std::size_t>(i)] = 64;
    return bounds;
}

// Edge profiles look at groups of 8 lines, projections at groups of 4.
constexpr int kEdgeBand = 8;
// The grid's 64 lines make 64 / 8 = 8 edge groups and 64 / 4 = 16 projection groups.
constexpr int kEdgeValues = 8;
constexpr int kProjectionValues = 16;

} // namespace

const std::array<std::int32_t, kGlyphFeatures> kGlyphFeatureUpperBounds = MakeUpperBounds();

CGlyphFeatures::CGlyphFeatures() : m_pUpperBounds(kGlyphFeatureUpperBounds.data())
{
    m_moments.Reset();
}

void CGlyphFeatures::Compute(bool flag)
{
    if (m_pView == nullptr)
        return;
    m_raster.Capture(*m_pView);
    const CPictureInterface& view = m_raster;
    m_columnProjection.ComputeColumns(view, m_nZoneGrid);
    m_rowProjection.ComputeRows(view, m_nZoneGrid);
    m_topProfile.ComputeEdge(view, EGlyphEdge::Top, kEdgeBand);
    m_bottomProfile.ComputeEdge(view, EGlyphEdge::Bottom, kEdgeBand);
    m_leftProfile.ComputeEdge(view, EGlyphEdge::Left, kEdgeBand);
    m_rightProfile.ComputeEdge(view, EGlyphEdge::Right, kEdgeBand);
    m_directionRuns.Compute(view, flag);
    m_columnRunCounts.CountColumnRuns(view);
    m_rowRunCounts.CountRowRuns(view);
    m_zoneDensities.Compute(view, m_nZoneGrid);
}

void CGlyphFeatures::FillVector(int limit, CVector& vector, int& width, int& height)
{
    width = 0;
    height = 0;
    if (m_pView == nullptr)
        return;
    // Inclusive; an empty vector makes it -1, so nothing is stored though width and height are
    // still set.
    const int last = std::min({m_nFeatureCount - 1, limit, vector.GetSize() - 1});
    int index = 0;
    const auto put = [&](double value) {
        if (index <= last)
            vector.SetAt(index, value);
        ++index;
    };

    m_pView->SetResampled(false);
    width = m_pView->GetWidth();
    height = m_pView->GetHeight();
    // A width of 0 must not divide, so the height stands in. 30 high by 20 wide gives 15; 120 by
    // 10 gives 120, capped at 99.
    const double ratio = width < 1 ? height : static_cast<double>(height) / width;
    put(std::min(99.0, std::trunc(10.0 * ratio)));
    m_pView->SetResampled(true);

    for (int d = kGlyphVertical; d <= kGlyphUpRight; ++d)
        put(RoundTwoStep(m_directionRuns.GetLongestRun(d)));
    // Zones go column by column: the means of zone (1, 2) start at 5 + 4 * (4 * 1 + 2) = 29.
    for (int zx = 0; zx < m_nZoneGrid; ++zx) {
        for (int zy = 0; zy < m_nZoneGrid; ++zy) {
            for (double mean : m_directionRuns.ZoneMeans(zx, zy, m_nZoneGrid))
                put(RoundTwoStep(mean));
        }
    }
    for (int band = 0; band < m_nZoneGrid; ++band) {
        for (double share : m_directionRuns.RowBandHistogram(band, m_nZoneGrid))
            put(RoundTwoStep(100.0 * share));
    }
    for (int band = 0; band < m_nZoneGrid; ++band) {
        for (double share : m_directionRuns.ColumnBandHistogram(band, m_nZoneGrid))
            put(RoundTwoStep(100.0 * share));
    }
    for (int zone = 0; zone < m_nZoneGrid * m_nZoneGrid; ++zone)
        put(RoundTwoStep(100.0 * m_zoneDensities.GetValue(zone)));
    // Rows come before columns here, but after them in the projections below.
    put(m_rowRunCounts.GetTotal());
    put(m_columnRunCounts.GetTotal());
    for (const CGlyphProfile* profile : {&m_topProfile, &m_bottomProfile, &m_leftProfile, &m_rightProfile}) {
        for (int i = 0; i < kEdgeValues; ++i)
            put(profile->GetValue(i));
    }
    for (int i = 0; i < kProjectionValues; ++i)
        put(m_columnProjection.GetValue(i));
    for (int i = 0; i < kProjectionValues; ++i)
        put(m_rowProjection.GetValue(i));
}

} // namespace ov
