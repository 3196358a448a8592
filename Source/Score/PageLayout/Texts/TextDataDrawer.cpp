/*
 * Measures and draws a text block with one font, built from the text's style and a scale at
 * construction. Line height keeps the sign of the style's height, and the vertical formulas
 * subtract it, so with a negative height the lines run towards larger y from the block's origin.
 * Measuring and drawing share the font through nested FontScope objects on the device context. The
 * context, text and styles are held by pointer and must outlive the drawer; a style changed later
 * does not rebuild the font.
 */
#include "Score/PageLayout/Texts/TextDataDrawer.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <algorithm>

namespace ov {

namespace {

// One point is 127 layout units; style heights are points.
constexpr double kTextDrawerLayoutPerPoint = 127.0;
// Keeps absurd stored heights or scales inside what a font can be.
constexpr double kTextDrawerLargestLineHeight = 1 << 24;

} // namespace

CTextDataDrawer::FontScope::FontScope(CTextDataDrawer& drawer) : m_drawer(drawer)
{
    // Only the outermost scope selects the font and remembers the previous one. Nested scopes, as
    // when GetBlockWidth calls TextExtentUpTo, merely count, so the remembered font is never
    // overwritten by the drawer's own.
    if (m_drawer.m_selectDepth++ == 0)
        m_drawer.m_pPreviousFont = m_drawer.m_pDC->SelectFont(&m_drawer.m_font);
}

CTextDataDrawer::FontScope::~FontScope()
{
    if (--m_drawer.m_selectDepth == 0)
        m_drawer.m_pDC->SelectFont(m_drawer.m_pPreviousFont);
}

CTextDataDrawer::CTextDataDrawer(CDC* dc, const CTextData* text, const CETextStyleMgr* styles, double scale,
                                 int centred)
    : m_pDC(dc), m_pText(text), m_pStyles(styles), m_scale(scale), m_centred(centred)
{
    m_logicalFont = GetStyle().font;
    // A style height of -12 at scale 100 gives -12 * 127 * 100 * 0.75 / 100 = -1143. The clamp
    // comes before the conversion because a double outside the range of int has no defined result.
    const double height = m_logicalFont.lfHeight * kTextDrawerLayoutPerPoint * scale * 0.75 / 100.0;
    m_lineHeight = static_cast<int>(std::clamp(height, -kTextDrawerLargestLineHeight, kTextDrawerLargestLineHeight));
    m_logicalFont.lfHeight = m_lineHeight;
    m_font.CreateFontIndirect(&m_logicalFont);
}

CTextDataDrawer::~CTextDataDrawer()
{
    m_font.DeleteObject();
}

const tagETextStyle& CTextDataDrawer::GetStyle() const
{
    return m_pStyles->GetAt(m_pText->GetStyle());
}

int CTextDataDrawer::TextExtentUpTo(int line, int count)
{
    const FontScope font(*this);
    const std::u32string text = m_pText->GetLine(line);
    const auto length = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(text.size())));
    // Measures the prefix as one string instead of adding up single widths, so the result is the
    // context's own extent for that run.
    return m_pDC->GetTextExtent(CString(Ucs4ToUtf8(text.substr(0, length)))).cx;
}

void CTextDataDrawer::DrawLine(int line, int x, int y)
{
    const FontScope font(*this);
    // Where the text lands around x and y depends on the alignment already set on the context;
    // Draw sets it before its loop.
    m_pDC->TextOutString(x, y, CString(Ucs4ToUtf8(m_pText->GetLine(line))));
}

void CTextDataDrawer::HitTest(int dx, int dy, int& column, int& line)
{
    const FontScope font(*this);
    // A style of height 0 has no lines to tell apart.
    line = m_lineHeight != 0 ? -(dy / m_lineHeight) : 0;
    if (dx <= 0) {
        column = -1;
        return;
    }
    const int length = static_cast<int>(m_pText->GetLine(line).size());
    // Finds the first code point whose right edge reaches dx. With widths of 10 each, dx 15 gives
    // column 1; beyond the text the column ends at the line's length.
    for (column = 0; column < length; ++column) {
        if (TextExtentUpTo(line, column + 1) >= dx)
            return;
    }
}

void CTextDataDrawer::Draw(int x, int y)
{
    const FontScope font(*this);
    m_pDC->SetTextAlign(m_centred ? TA_BOTTOM | TA_CENTER : TA_BOTTOM);
    m_pDC->SetBkMode(TRANSPARENT);
    for (int line = 0; line < m_pText->GetLineCount(); ++line)
        DrawLine(line, x, y - (line + 1) * m_lineHeight);
    DrawFrame(x, y);
}

void CTextDataDrawer::DrawFrame(int x, int y)
{
    // Bit 0 turns the frame on, and bit 1 or 2 makes it a rectangle: flags 1 draw an ellipse, 3 or
    // 5 a rectangle, 2 nothing.
    const DWORD flags = GetStyle().frameFlags;
    if ((flags & 1) == 0)
        return;
    const int margin = static_cast<int>(m_scale * 6);
    CBrush empty;
    CPen pen(PS_SOLID, static_cast<int>(m_scale * 2), 0);
    CBrush* previousBrush = m_pDC->SelectBrush(&empty);
    CPen* previousPen = m_pDC->SelectPen(&pen);
    const int right = x + GetBlockWidth() + margin;
    const int bottom = y + GetBlockHeight() + margin;
    if (flags & 6)
        m_pDC->Rectangle(x - margin, y - margin, right, bottom);
    else
        m_pDC->Ellipse(x - margin - margin / 2, y - margin, right + margin / 2, bottom);
    // The previous objects go back before the local pen and brush are destroyed, so the context is
    // not left holding either.
    m_pDC->SelectBrush(previousBrush);
    m_pDC->SelectPen(previousPen);
}

int CTextDataDrawer::GetLineWidth(int line)
{
    return TextExtentUpTo(line, static_cast<int>(m_pText->GetLine(line).size()));
}

int CTextDataDrawer::GetBlockWidth()
{
    // Holds the font across the loop, so it is not selected again for each line.
    const FontScope font(*this);
    int width = 0;
    for (int line = 0; line < m_pText->GetLineCount(); ++line)
        width = std::max(width, GetLineWidth(line));
    return width;
}

int CTextDataDrawer::GetBlockHeight() const
{
    // The negation turns three lines of height -100 into 300.
    return -(m_pText->GetLineCount() * m_lineHeight);
}

int CTextDataDrawer::BoxTop(int y, int line) const
{
    return y + m_lineHeight / -10 - m_lineHeight * (line + 1);
}

void CTextDataDrawer::DrawCaret(int x, int y, int column, int line, bool visible)
{
    // Exclusive-or with white inverts the pixels under the caret, so it shows
    // on any background; black leaves them as they are.
    const COLORREF colour = visible ? 0xFFFFFF : 0;
    // Under this mode a second identical call restores the pixels, which is how a caret can be
    // removed again.
    const int previousMode = m_pDC->SetROP2(R2_XORPEN);
    CBrush brush(colour);
    CPen pen(PS_SOLID, 0, colour);
    CBrush* previousBrush = m_pDC->SelectBrush(&brush);
    CPen* previousPen = m_pDC->SelectPen(&pen);
    const int h = m_lineHeight;
    const int cx = x + TextExtentUpTo(line, column) - 1;
    const int y1 = BoxTop(y, line);
    const int y2 = y1 + h + h / 5;
    m_pDC->MoveTo(cx, y1);
    m_pDC->LineTo(cx, y2);
    m_pDC->MoveTo(cx + 1, y1);
    m_pDC->LineTo(cx + 1, y2);
    m_pDC->SelectBrush(previousBrush);
    m_pDC->SelectPen(previousPen);
    m_pDC->SetROP2(previousMode);
}

void CTextDataDrawer::DrawSelection(CDC* dc, int x, int y, int fromColumn, int fromLine, int toColumn, int toLine)
{
    const FontScope font(*this);
    const int h = m_lineHeight;
    for (int line = fromLine; line <= toLine; ++line) {
        const int first = line == fromLine ? fromColumn : 0;
        const int last = line == toLine ? toColumn : static_cast<int>(m_pText->GetLine(line).size());
        const int top = BoxTop(y, line);
        // Widths are measured on the drawer's own context while the box goes to the one passed in;
        // the shift by 1 matches the caret's.
        dc->Rectangle(x - 1 + TextExtentUpTo(line, first), top, x - 1 + TextExtentUpTo(line, last),
                      top + h + h / 5);
    }
}

} // namespace ov
