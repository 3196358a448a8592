#pragma once

// CGlyphDirectionRuns: for every ink pixel of a view, the lengths of the ink
// runs through it vertically, horizontally and along both diagonals, and the
// direction of its longest run (its label); with the label counts, the
// longest run of each direction, zone means and band histograms of the
// labels. The maps are kept while the view's size stays. One thread.

#include <array>
#include <cstdint>
#include <memory>

namespace ov {

class CPictureInterface;

// Labels of the direction map (0 for paper).
enum EGlyphDirection { kGlyphVertical = 1, kGlyphHorizontal, kGlyphDownRight, kGlyphUpRight };

class CGlyphDirectionRuns {
public:
    // Measures the view's pixels 0 .. width - 1 by 0 .. height - 1. The flag
    // changes nothing.
    void Compute(const CPictureInterface& view, bool flag);

    // The mean run length of each direction (vertical, horizontal,
    // down-right, up-right) over zone (zx, zy) of an n x n split, paper
    // counting 0.
    std::array<double, 4> ZoneMeans(int zx, int zy, int n) const;
    // The share of each label among the labelled pixels of row band b (of
    // n), or of column band b; zeros for a band without ink.
    std::array<double, 4> RowBandHistogram(int band, int n) const;
    std::array<double, 4> ColumnBandHistogram(int band, int n) const;

    // The longest run of a direction (EGlyphDirection).
    std::int32_t GetLongestRun(int direction) const;
    // Ink pixels with the label.
    double GetLabelCount(int direction) const;
    // The label of pixel (x, y); 0 outside.
    std::int32_t GetLabel(int x, int y) const;

private:
    // The map of a direction: 0 the labels, 1 to 4 the run lengths.
    std::int32_t* Map(int index) const { return m_maps[static_cast<std::size_t>(index)].get(); }
    // Walks a line of the view from `x`, `y` in steps of (dx, dy) and writes
    // each ink run's length into its pixels of the map.
    void WalkLine(const CPictureInterface& view, int x, int y, int dx, int dy, int map);
    std::array<double, 4> BandHistogram(int x0, int x1, int y0, int y1) const;

    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::array<std::unique_ptr<std::int32_t[]>, 5> m_maps;
    std::array<double, 4> m_labelCounts{};
    std::array<std::int32_t, 4> m_longest{};
    const CPictureInterface* m_pView = nullptr;
};

} // namespace ov
