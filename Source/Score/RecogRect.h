#pragma once

// CRecogRect: where on which scanned page an object (a measure, a duration
// chunk, a note head) was recognised: a rectangle in the page image's pixels
// (right and bottom exclusive) and the page's index, -1 for none. A value
// type; its record form is a 16-bit page and, only for a page, the four
// sides.

namespace ov {

class CENFReader;
class CENFWriter;

class CRecogRect {
public:
    static constexpr int kNoPage = -1;

    // Empty, on no page.
    CRecogRect() = default;
    CRecogRect(int left, int top, int right, int bottom, int page);

    // i16 page; unless it is -1, i32 left, right, top and bottom (in this
    // order). Without a page the rectangle keeps what it held.
    void Read(CENFReader& reader);
    // u16 page (-1 as 0xFFFF); unless it is -1, left, right, top, bottom.
    void Write(CENFWriter& writer) const;
    // Takes in the other: nothing when it has no page, a copy of it when this
    // one has none, else the union of the rectangles on this one's page.
    void Unite(const CRecogRect& other);

    int GetLeft() const { return m_left; }
    int GetTop() const { return m_top; }
    int GetRight() const { return m_right; }
    int GetBottom() const { return m_bottom; }
    int GetPage() const { return m_page; }
    bool HasPage() const { return m_page != kNoPage; }

    bool operator==(const CRecogRect& other) const;
    bool operator!=(const CRecogRect& other) const { return !(*this == other); }

private:
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    int m_page = kNoPage;
};

} // namespace ov
