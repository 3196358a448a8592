// The drawing context's drawing at the left of a system line: system
// brackets and braces, staff names, the staff marker of the staff-property
// tool and the bounds of staff areas. Positions are device pixels unless
// said otherwise.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/PageLayout/Texts/TextDataDrawer.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ov {

namespace {

// The brace is this face's "{" character, stretched to the height of the rows.
constexpr char kBracketsBraceFace[] = "Times New Roman";
constexpr int kBracketsNameStyle = 4;
// The staff-area bars keep this far inside the page's edges.
constexpr int kBracketsBoundsInset = 10;
constexpr int kBracketsBoundsHeight = 2;

} // namespace

// The bar is b pixels wide and leaves a gap of 2 * b to x. At a scale of 5, b is 13 and the bar
// runs from x - 39 to x - 26. The lower bound of 1 keeps it visible at small scales.
void CScoreDrawContext::DrawBracket(int x, int top, int bottom)
{
    if (!m_pDC)
        return;
    const int b = std::max(1, static_cast<int>(2.74 * m_scale));
    // The colour set here has its counterpart in EndDraw(1) after the last hook, so a return added
    // in between would have to call it too.
    SetDrawColour(GetStateColour(-1, kStateActiveRow, 0));
    m_pDC->Rectangle(x - 3 * b, top, x - 2 * b, bottom);
    SetFontScale(m_pDC, static_cast<int>(9.14 * m_scale), m_averageSpacingValue, m_scale);
    DrawBracketHook(true, x - 3 * b, top);
    DrawBracketHook(false, x - 3 * b, bottom);
    EndDraw(1);
}

// Takes x and the top from the first row and the bottom from the last one. It works by moving the
// context's selected row, which stays on lastRow afterwards. On false the outputs may be partly
// written, so callers must not use them.
bool CScoreDrawContext::RowSpan(const CENFStaff* firstRow, const CENFStaff* lastRow, int& x, int& top, int& bottom)
{
    SetStaffRow(firstRow);
    const StaffRow* first = GetSelectedRow();
    if (!first)
        return false;
    // The row's x is in layout units and needs scaling, while topY is already in device pixels.
    x = ScaleToDevice(first->x);
    top = first->topY;
    SetStaffRow(lastRow);
    const StaffRow* last = GetSelectedRow();
    if (!last)
        return false;
    bottom = RowBottomY(*last);
    return true;
}

void CScoreDrawContext::DrawBracketForStaves(const CENFStaff* firstRow, const CENFStaff* lastRow)
{
    int x = 0;
    int top = 0;
    int bottom = 0;
    // The device context is tested first, so without one the selected row is not moved.
    if (m_pDC && RowSpan(firstRow, lastRow, x, top, bottom))
        DrawBracket(x, top, bottom);
}

void CScoreDrawContext::DrawBrace(const CENFStaff* firstRow, const CENFStaff* lastRow, bool shifted)
{
    int x = 0;
    int top = 0;
    int bottom = 0;
    if (!m_pDC || !RowSpan(firstRow, lastRow, x, top, bottom))
        return;
    // A brace over no height has nothing to stretch to: no font of height 0.
    const int height = (bottom - top) * 10 / 9;
    // The font is made a ninth taller than the rows: a span of 90 pixels gives a height of 100.
    if (height <= 0)
        return;
    // The step is four bar widths, computed as in DrawBracket. That bar's left edge is three
    // widths from x, so a shifted brace ends one width to its left; both formulas must change
    // together.
    if (shifted)
        x -= 4 * std::max(1, static_cast<int>(2.74 * m_scale));

    LOGFONT logFont;
    std::memset(&logFont, 0, sizeof(logFont));
    // A negative height asks for the character height without the internal leading, as opposed to
    // the cell height.
    logFont.lfHeight = -height;
    logFont.lfWidth = static_cast<int>(15.24 * m_scale);
    logFont.lfCharSet = DEFAULT_CHARSET;
    // The copy stops one byte short of the field, and the structure was zeroed before, so the face
    // name stays terminated.
    std::strncpy(logFont.lfFaceName, kBracketsBraceFace, sizeof(logFont.lfFaceName) - 1);
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* previousFont = m_pDC->SelectFont(&font);
    const int previousMode = m_pDC->SetBkMode(TRANSPARENT);
    const UINT previousAlign = m_pDC->SetTextAlign(TA_BASELINE | TA_RIGHT);
    TEXTMETRIC metrics;
    std::memset(&metrics, 0, sizeof(metrics));
    m_pDC->GetTextMetrics(&metrics);
    // With right and baseline alignment, x is the brace's right edge. Raising the baseline by the
    // descent puts the bottom of the character cell on the bottom of the last row.
    m_pDC->TextOut(x, bottom - metrics.tmDescent, "{", 1);
    // The old state goes back before the font is deleted, because a font must not be deleted while
    // it is selected into a device context.
    m_pDC->SetTextAlign(previousAlign);
    m_pDC->SetBkMode(previousMode);
    m_pDC->SelectFont(previousFont);
    font.DeleteObject();
}

// Selects the given row and leaves it selected. The name starts at x, measured from the page's
// left edge, and is centred on the height of the row; small sets it at three quarters of the
// scale.
void CScoreDrawContext::DrawStaffName(const CENFStaff* row, const CString& text, int x, bool small)
{
    if (!m_pDC || !m_pTextStyles || m_pTextStyles->GetSize() == 0)
        return;
    SetStaffRow(row);
    const StaffRow* record = GetSelectedRow();
    const Page* page = CurrentPage();
    if (!record || !page)
        return;
    // A style list with fewer than five entries falls back to its first style, which exists
    // because an empty list was turned away above.
    const int style = kBracketsNameStyle < m_pTextStyles->GetSize() ? kBracketsNameStyle : 0;
    const CTextData block(Utf8ToUcs4(std::string(text, static_cast<std::size_t>(text.GetLength()))), style);
    CTextDataDrawer drawer(m_pDC, &block, m_pTextStyles, small ? m_scale * 0.75 : m_scale, 0);
    const int staffHeight = RowBottomY(*record) - record->topY;
    PushTextColour(TextStyleColour(kBracketsNameStyle));
    // For a row from 100 to 140 and a block 20 high, the text starts at 100 + 20 - 10 = 110 and so
    // is centred on 120.
    drawer.Draw(ScaleToDevice(x + page->left), record->topY + staffHeight / 2 - drawer.GetBlockHeight() / 2);
    PopTextColours(1);
}

// Works on the row already selected and returns the rectangle around the marker, or an empty one
// if nothing was drawn.
CRect CScoreDrawContext::DrawStaffMarker(int x, int offset)
{
    const StaffRow* row = GetSelectedRow();
    if (!m_pDC || !row)
        return CRect();
    const int px = ToDeviceX(x);
    const int py = row->topY + ScaleToDevice(offset);
    PushPen(m_defaultColour, 0, PS_SOLID);
    PushBrush(GetStateColour(-1, kStateHighlighted, 0));
    // A triangle pointing right, its tip three pixels left of the given place. The sizes are plain
    // pixels and do not grow with the scale.
    const POINT points[3] = { { px - 10, py - 7 }, { px - 3, py }, { px - 10, py + 7 } };
    m_pDC->Polygon(points, 3);
    PopBrushes(1);
    PopPens(1);
    return CRect(px - 10, py - 7, px - 3, py + 7);
}

void CScoreDrawContext::DrawStaffAreaBounds(const CENFStaff* firstRow, const CENFStaff* lastRow)
{
    if (!m_pDC)
        return;
    // The last row is looked up first so that the selection ends on the first row, whose page and
    // index the loop below relies on.
    SetStaffRow(lastRow);
    const int lastPage = m_currentPage;
    const int lastIndex = GetSelectedRow() ? m_currentStaff : -1;
    SetStaffRow(firstRow);
    const Page* page = CurrentPage();
    if (!page || !GetSelectedRow())
        return;
    // If the last row is on another page, the bars run to the final row of the first row's page.
    // An unknown last row on the same page gives -1, and the loop draws nothing.
    const int end = lastPage == m_currentPage ? lastIndex : static_cast<int>(page->rows.size()) - 1;
    const int left = ScaleToDevice(page->left) + kBracketsBoundsInset;
    const int right = ScaleToDevice(page->right) - kBracketsBoundsInset;
    SetDrawColour(GetStateColour(-1, kStateHighlighted, 0));
    for (int index = m_currentStaff; index <= end; ++index) {
        const StaffRow& row = page->rows[static_cast<std::size_t>(index)];
        // The row's room above and below is added without scaling, as it is in device pixels like
        // topY.
        const int below = RowBottomY(row) + row.below;
        const int above = row.topY - row.above;
        m_pDC->Rectangle(left, below, right, below + kBracketsBoundsHeight);
        m_pDC->Rectangle(left, above, right, above + kBracketsBoundsHeight);
    }
    EndDraw(1);
}

} // namespace ov
