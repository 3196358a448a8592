#pragma once

// Helpers of the glyph, mark and chord drawing tests: a device context over
// a white offscreen image that records every text output (where, what, in
// which font and alignment) before drawing it, and the ink box of an image.

#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/Rect.h"
#include "Resources/NotationGlyphCode.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ov::test {

// One text output as the context received it.
struct GlyphTextCall {
    int x;
    int y;
    std::string text;
    UINT align;
    std::string face;
    LONG height;
    COLORREF colour;
};

// One text drawn into a rectangle.
struct GlyphBoxCall {
    std::string text;
    CRect rect;
};

class RecordingGlyphDC : public CDC {
public:
    using CDC::CDC;
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format) override
    {
        const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
        m_boxes.push_back({ std::string(text, length), rect ? CRect(*rect) : CRect() });
        return CDC::DrawText(text, count, rect, format);
    }
    BOOL TextOut(int x, int y, LPCSTR text, int count) override
    {
        const CFont* font = GetCurrentFont();
        m_calls.push_back({ x, y, std::string(text, static_cast<std::size_t>(std::max(count, 0))), GetTextAlign(),
                            font ? font->GetLogFontRecord().lfFaceName : "", font ? font->GetLogFontRecord().lfHeight : 0,
                            GetTextColor() });
        return CDC::TextOut(x, y, text, count);
    }
    std::vector<GlyphTextCall> m_calls;
    std::vector<GlyphBoxCall> m_boxes;
};

// The ink box of an image: the dark pixels' bounds (right and bottom
// inclusive); empty when there is no ink.
struct GlyphInk {
    bool empty = true;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int count = 0;
    double MiddleX() const { return (left + right) / 2.0; }
    double MiddleY() const { return (top + bottom) / 2.0; }
};

// A white image with a recording context over it.
class GlyphImage {
public:
    GlyphImage(int width, int height) : m_image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        m_image.fill(Qt::white);
        m_dc = std::make_unique<RecordingGlyphDC>(nullptr, new QPainter(&m_image));
    }
    RecordingGlyphDC& DC() { return *m_dc; }
    const std::vector<GlyphTextCall>& Calls() const { return m_dc->m_calls; }
    // Ends the painting; the image is final.
    const QImage& Finish()
    {
        if (m_dc) {
            m_calls = m_dc->m_calls;
            m_dc.reset();
        }
        return m_image;
    }
    const std::vector<GlyphTextCall>& FinishedCalls() const { return m_calls; }
    // Ink: pixels darker than mid grey.
    static GlyphInk InkOf(const QImage& image, int left = 0, int top = 0, int right = -1, int bottom = -1)
    {
        GlyphInk ink;
        const int endX = right < 0 ? image.width() : std::min(right, image.width());
        const int endY = bottom < 0 ? image.height() : std::min(bottom, image.height());
        for (int y = std::max(top, 0); y < endY; ++y) {
            for (int x = std::max(left, 0); x < endX; ++x) {
                if (qGray(image.pixel(x, y)) >= 128)
                    continue;
                if (ink.empty) {
                    ink = { false, x, y, x, y, 0 };
                }
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
        }
        return ink;
    }

private:
    QImage m_image;
    std::unique_ptr<RecordingGlyphDC> m_dc;
    std::vector<GlyphTextCall> m_calls;
    std::vector<GlyphBoxCall> m_boxes;
};

// The one-character string of a glyph id.
inline std::string GlyphText(int id, int count = 1)
{
    return std::string(static_cast<std::size_t>(count), static_cast<char>(NotationGlyphCode(id)));
}

} // namespace ov::test
