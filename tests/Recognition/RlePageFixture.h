#pragma once

// A run-length page over a held bilevel picture (paper in set bits, ink in
// clear bits) for the suites of the run tables and their queries, with the
// picture's own answer to "is this pixel ink" to check them against.

#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"
#include "Recognition/page/RlePage.h"

#include <cstdint>
#include <utility>

namespace ov::test {

class CRlePictureFixture {
public:
    explicit CRlePictureFixture(RecordPtr picture, std::int16_t unit = 4, std::int16_t sixth = 50)
        : m_picture(std::move(picture))
        , m_unit(unit)
        , m_sixth(sixth)
    {
        m_geometry.width = static_cast<std::uint16_t>(GetImageWidth(m_picture.get()));
        m_geometry.height = static_cast<std::uint16_t>(GetImageHeight(m_picture.get()));
        m_geometry.rowBytes = static_cast<std::uint16_t>(RleRowBytes(m_geometry.width));
        m_geometry.imageBytes = std::uint32_t(m_geometry.rowBytes) * m_geometry.height;
        m_geometry.polarity = 1;
        m_built = m_page.Build(m_geometry, GetImageBits(m_picture.get())) == 1;
    }

    bool IsBuilt() const { return m_built; }
    const CRlePage& Page() const { return m_page; }
    CRlePage& Page() { return m_page; }
    ImageRecord* Picture() const { return m_picture.get(); }
    int Width() const { return m_geometry.width; }
    int Height() const { return m_geometry.height; }
    bool Ink(int x, int y) const { return !BitAt(m_picture.get(), x, y); }
    // Brute-force ink of column x over rows [from, to) and of row y over
    // columns [from, to), both cut to the page.
    int ColumnInk(int x, int from, int to) const
    {
        int count = 0;
        for (int y = from < 0 ? 0 : from; y < to && y < Height(); ++y)
            count += Ink(x, y) ? 1 : 0;
        return count;
    }
    int RowInk(int y, int from, int to) const
    {
        int count = 0;
        for (int x = from < 0 ? 0 : from; x < to && x < Width(); ++x)
            count += Ink(x, y) ? 1 : 0;
        return count;
    }

private:
    RecordPtr m_picture;
    std::int16_t m_unit;
    std::int16_t m_sixth;
    CRleGeometry m_geometry;
    CRlePage m_page{&m_geometry, &m_sixth, &m_unit};
    bool m_built = false;
};

// A picture of paper (all bits set).
inline RecordPtr NewPaperBilevel(int width, int height)
{
    RecordPtr record = NewClearBilevel(width, height);
    FillImageRect(record.get(), 0, 0, width, height, 1);
    return record;
}

// Inks (clears) the rectangle of a held picture.
inline void InkRect(ImageRecord* record, int x, int y, int width, int height)
{
    FillImageRect(record, x, y, width, height, 0);
}

} // namespace ov::test
