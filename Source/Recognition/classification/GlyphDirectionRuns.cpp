/*
 * Measures stroke directions by cutting the view into straight lines and asking it for one run at
 * a time. Compute sends WalkLine along the columns, rows and diagonals, so that maps 1 to 4 hold
 * at an ink pixel the length of the run through it; a last pass compares the four and writes the
 * winning direction to map 0. Zone means read the run maps, band histograms the labels. Until
 * Compute has run, the getters give zeros.
 */
#include "Recognition/classification/GlyphDirectionRuns.h"

#include "Recognition/page/PictureInterface.h"

#include <algorithm>

namespace ov {

// Goes from run to run: `past`, which the view sets, is where the next run is asked for, so the
// view must move it forward or the loop would not end. Paper runs write nothing and leave the
// zeros set by Compute.
void CGlyphDirectionRuns::WalkLine(const CPictureInterface& view, int x, int y, int dx, int dy, int map)
{
    std::int32_t* lengths = Map(map);
    CPoint at(x, y);
    while (at.x >= 0 && at.x < m_nWidth && at.y >= 0 && at.y < m_nHeight) {
        CPoint first;
        CPoint past;
        int length = 0;
        int value = -1;
        if (dx == 0)
            value = view.GetRunInColumn(at, first, past, length);
        else if (dy == 0)
            value = view.GetRunInRow(at, first, past, length);
        else if (dy > 0)
            value = view.GetRunOnDiagonal(at, first, past, length);
        else
            value = view.GetRunOnAntiDiagonal(at, first, past, length);
        if (value < 0)
            return;
        if (value == 1) {
            // A view may answer past its reported size: only the map's
            // pixels are written.
            for (int i = 0; i < length; ++i) {
                const int px = first.x + i * dx;
                const int py = first.y + i * dy;
                if (px >= 0 && px < m_nWidth && py >= 0 && py < m_nHeight)
                    lengths[py * m_nWidth + px] = length;
            }
        }
        at = past;
    }
}

void CGlyphDirectionRuns::Compute(const CPictureInterface& view, bool /*flag*/)
{
    m_pView = &view;
    const int width = view.GetWidth();
    const int height = view.GetHeight();
    const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The null test makes the first call allocate even for a 0 x 0 view, whose size equals the
    // initial members.
    if (width != m_nWidth || height != m_nHeight || !m_maps[0]) {
        m_nWidth = width;
        m_nHeight = height;
        // Compute writes every value before it is read.
        for (auto& map : m_maps)
            map.reset(new std::int32_t[area]);
    }
    // Map 0 needs no clearing, as the labelling loop below writes each of its pixels.
    for (int i = 1; i <= 4; ++i)
        std::fill(Map(i), Map(i) + area, 0);

    for (int x = 0; x < width; ++x)
        WalkLine(view, x, 0, 0, 1, kGlyphVertical);
    for (int y = 0; y < height; ++y)
        WalkLine(view, 0, y, 1, 0, kGlyphHorizontal);
    // Down-right diagonals start on the left column or the top row. The column loop begins at y 1
    // because the top row owns the corner, so a 64 x 64 view gets 63 + 64 = 127 lines, none walked
    // twice.
    for (int y = 1; y < height; ++y)
        WalkLine(view, 0, y, 1, 1, kGlyphDownRight);
    for (int x = 0; x < width; ++x)
        WalkLine(view, x, 0, 1, 1, kGlyphDownRight);
    // Up-right diagonals start on the left column or the bottom row; here the column loop owns the
    // shared corner.
    for (int y = 0; y < height; ++y)
        WalkLine(view, 0, y, 1, -1, kGlyphUpRight);
    for (int x = 1; x < width; ++x)
        WalkLine(view, x, height - 1, 1, -1, kGlyphUpRight);

    // Counted and compared in locals; whole counts convert exactly.
    std::array<long long, 5> counts{};
    std::array<std::int32_t, 4> longestOf{};
    std::int32_t* labels = Map(0);
    const std::int32_t* lengths[4] = {Map(1), Map(2), Map(3), Map(4)};
    for (std::size_t p = 0; p < area; ++p) {
        std::int32_t longest = 0;
        int label = 0;
        for (int d = 0; d < 4; ++d) {
            const std::int32_t length = lengths[d][p];
            longestOf[static_cast<std::size_t>(d)] = std::max(longestOf[static_cast<std::size_t>(d)], length);
            // Ties go to the earlier direction.
            if (length > longest) {
                longest = length;
                label = d + 1;
            }
        }
        // A lone ink pixel has length 1 in all four directions and becomes vertical; paper has
        // four zeros and keeps label 0.
        labels[p] = label;
        ++counts[static_cast<std::size_t>(label)];
    }
    m_longest = longestOf;
    // counts[0], the pixels without a label, is dropped, so index d stands for label d + 1.
    for (std::size_t d = 0; d < 4; ++d)
        m_labelCounts[d] = static_cast<double>(counts[d + 1]);
}

std::array<double, 4> CGlyphDirectionRuns::ZoneMeans(int zx, int zy, int n) const
{
    std::array<double, 4> means{};
    if (n < 1 || !m_maps[0])
        return means;
    // A remainder at the right or bottom belongs to no zone: a map 66 wide split by 4 has zones of
    // 16 and leaves out columns 64 and 65.
    const int zoneWidth = m_nWidth / n;
    const int zoneHeight = m_nHeight / n;
    if (zoneWidth < 1 || zoneHeight < 1 || zx < 0 || zy < 0 || zx >= n || zy >= n)
        return means;
    for (int y = zy * zoneHeight; y < (zy + 1) * zoneHeight; ++y) {
        for (int x = zx * zoneWidth; x < (zx + 1) * zoneWidth; ++x) {
            for (int d = 1; d <= 4; ++d)
                means[static_cast<std::size_t>(d - 1)] += Map(d)[y * m_nWidth + x];
        }
    }
    // Run lengths are not cut at the zone's edge: a one-pixel stroke down all 64 rows gives a 16 x
    // 16 zone it crosses a vertical mean of 16 * 64 / 256 = 4.
    const double area = static_cast<double>(zoneWidth) * zoneHeight;
    for (double& mean : means)
        mean /= area;
    return means;
}

std::array<double, 4> CGlyphDirectionRuns::BandHistogram(int x0, int x1, int y0, int y1) const
{
    // x1 and y1 are exclusive, and the band is clipped to the map.
    std::array<double, 4> shares{};
    if (!m_maps[0])
        return shares;
    double labelled = 0.0;
    for (int y = std::max(0, y0); y < std::min(y1, m_nHeight); ++y) {
        for (int x = std::max(0, x0); x < std::min(x1, m_nWidth); ++x) {
            const std::int32_t label = Map(0)[y * m_nWidth + x];
            if (label > 0) {
                shares[static_cast<std::size_t>(label - 1)] += 1.0;
                labelled += 1.0;
            }
        }
    }
    // 30 vertical and 10 horizontal labels give 0.75 and 0.25. Without the test a band of paper
    // would divide 0 by 0.
    if (labelled > 0.0) {
        for (double& share : shares)
            share /= labelled;
    }
    return shares;
}

std::array<double, 4> CGlyphDirectionRuns::RowBandHistogram(int band, int n) const
{
    if (n < 1)
        return {};
    // With fewer rows than bands the height is 0, so the band is empty and its shares stay 0.
    const int bandHeight = m_nHeight / n;
    return BandHistogram(0, m_nWidth, band * bandHeight, (band + 1) * bandHeight);
}

std::array<double, 4> CGlyphDirectionRuns::ColumnBandHistogram(int band, int n) const
{
    if (n < 1)
        return {};
    const int bandWidth = m_nWidth / n;
    return BandHistogram(band * bandWidth, (band + 1) * bandWidth, 0, m_nHeight);
}

std::int32_t CGlyphDirectionRuns::GetLongestRun(int direction) const
{
    return direction >= 1 && direction <= 4 ? m_longest[static_cast<std::size_t>(direction - 1)] : 0;
}

double CGlyphDirectionRuns::GetLabelCount(int direction) const
{
    return direction >= 1 && direction <= 4 ? m_labelCounts[static_cast<std::size_t>(direction - 1)] : 0.0;
}

std::int32_t CGlyphDirectionRuns::GetLabel(int x, int y) const
{
    if (!m_maps[0] || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0;
    return Map(0)[y * m_nWidth + x];
}

} // namespace ov
