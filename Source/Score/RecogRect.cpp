/*
 * Stores, loads and merges page rectangles, with the page number deciding whether the four sides
 * count. Reading and writing both stop after the page when there is none, and merging uses the
 * same test to skip or copy.
 */
#include "Score/RecogRect.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"

#include <algorithm>
#include <cstdint>

namespace ov {

CRecogRect::CRecogRect(int left, int top, int right, int bottom, int page)
    : m_left(left), m_top(top), m_right(right), m_bottom(bottom), m_page(page)
{
}

void CRecogRect::Read(CENFReader& reader)
{
    // Signed 16 bits, so the 0xFFFF written for no page widens back to -1 and matches kNoPage.
    std::int16_t page = 0;
    reader.ReadBigEndian(&page, 2);
    m_page = page;
    if (m_page == kNoPage)
        return;
    for (int* side : { &m_left, &m_right, &m_top, &m_bottom }) {
        std::int32_t value = 0;
        reader.ReadBigEndian(&value, 4);
        *side = value;
    }
}

void CRecogRect::Write(CENFWriter& writer) const
{
    const auto page = static_cast<std::uint16_t>(m_page);
    writer.WriteBigEndian(&page, 2);
    if (m_page == kNoPage)
        return;
    // Must keep the side order of Read, since the record carries no tags.
    for (const int* side : { &m_left, &m_right, &m_top, &m_bottom }) {
        const auto value = static_cast<std::int32_t>(*side);
        writer.WriteBigEndian(&value, 4);
    }
}

void CRecogRect::Unite(const CRecogRect& other)
{
    if (!other.HasPage())
        return;
    if (!HasPage()) {
        *this = other;
        return;
    }
    // Sides 10 to 50 united with 30 to 80 give 10 to 80; m_page stays.
    m_left = std::min(m_left, other.m_left);
    m_top = std::min(m_top, other.m_top);
    m_right = std::max(m_right, other.m_right);
    m_bottom = std::max(m_bottom, other.m_bottom);
}

bool CRecogRect::operator==(const CRecogRect& other) const
{
    return m_left == other.m_left && m_top == other.m_top && m_right == other.m_right && m_bottom == other.m_bottom
        && m_page == other.m_page;
}

} // namespace ov
