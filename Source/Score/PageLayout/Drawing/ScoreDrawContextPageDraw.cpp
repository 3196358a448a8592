// The drawing context's page drawing: the page with its background and
// shadow, the band behind a system line and the page title.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/PageLayout/Texts/TextDataDrawer.h"
#include "Score/Texts/ETextStyleMgr.h"

namespace ov {

namespace {

constexpr COLORREF kPageDrawShadow = 0x888888;
constexpr int kPageDrawImageBackground = 13;
constexpr int kPageDrawBackground = 12;
constexpr int kPageDrawTitleStyle = 2;
// The band keeps this far inside the page's left and right edges.
constexpr int kPageDrawBandInset = 10;

} // namespace

// The band runs from the top of the space above the first row to the end of the space below the
// last one. Both rows are selected in turn to read their geometry, so the last row stays selected
// afterwards.
void CScoreDrawContext::DrawSystemBand(const CENFStaff* firstRow, const CENFStaff* lastRow)
{
    if (!m_pDC)
        return;
    SetStaffRow(firstRow);
    const StaffRow* first = GetSelectedRow();
    const Page* firstPage = CurrentPage();
    if (!first || !firstPage)
        return;
    const int top = first->topY - first->above;
    const int left = ScaleToDevice(firstPage->left) + kPageDrawBandInset;
    SetStaffRow(lastRow);
    const StaffRow* last = GetSelectedRow();
    const Page* lastPage = CurrentPage();
    if (!last || !lastPage)
        return;
    // With topY 100, steps 8 apart, a spacing of 8 and 20 pixels below, the band ends at 100 + 4 *
    // 8 + 20 = 152.
    const int bottom = last->topY + (last->topStep - last->bottomStep) / 2 * last->spacing + last->below;
    const int right = ScaleToDevice(lastPage->right) - kPageDrawBandInset;
    const COLORREF background = m_colours[kPageDrawBackground];
    COLORREF colour = 0;
    // Each byte is mixed by itself, seven parts background to one part default colour, which keeps
    // the band a faint tint. A background byte of 255 over a default byte of 0 gives 1785 / 8 =
    // 223.
    for (int shift = 0; shift < 32; shift += 8)
        colour |= ((7 * (background >> shift & 0xFF) + (m_defaultColour >> shift & 0xFF)) / 8) << shift;
    PushPen(colour, 0, PS_SOLID);
    PushBrush(colour);
    PushTextColour(colour);
    m_pDC->Rectangle(left, top, right, bottom);
    PopTextColours(1);
    PopBrushes(1);
    PopPens(1);
}

// An index without a page keeps the old selection. A valid one leaves no row selected, so
// GetSelectedRow returns null and row based drawing does nothing until SetStaffRow is called.
void CScoreDrawContext::SetCurrentPage(int pageIndex)
{
    if (!GetPage(pageIndex))
        return;
    m_currentPage = pageIndex;
    m_currentStaff = -1;
}

void CScoreDrawContext::DrawPageFrame(int pageIndex, bool imagePage)
{
    const Page* page = GetPage(pageIndex);
    if (!m_pDC || !page)
        return;
    m_currentPage = pageIndex;
    m_currentStaff = -1;
    const int left = ScaleToDevice(page->left);
    // The width is scaled apart from the position, so pages of equal width come out equally wide
    // wherever they lie. At scale 50, left 15 and right 116 give 7 + 50 = 57, while scaling 116
    // directly would give 58.
    const int right = left + ScaleToDevice(page->right - page->left);
    const int top = ScaleToDevice(page->top);
    const int bottom = top + ScaleToDevice(page->bottom - page->top);
    PushPen(0, 0, PS_SOLID);
    PushBrush(imagePage ? m_colours[kPageDrawImageBackground] : GetStateColour(-1, kStateBackground, 0));
    m_pDC->Rectangle(left, top, right, bottom);
    PopBrushes(1);
    PopPens(1);

    // The added 1 keeps a shadow visible even when the scaled gap truncates to 0. It is drawn as
    // two strips, below and to the right of the page, which share the corner square and leave the
    // page itself untouched.
    const int shadow = 1 + ScaleToDevice(kPageGap);
    PushPen(kPageDrawShadow, 0, PS_SOLID);
    PushBrush(kPageDrawShadow);
    PushTextColour(kPageDrawShadow);
    m_pDC->Rectangle(left + shadow, bottom, right + shadow, bottom + shadow);
    m_pDC->Rectangle(right, top + shadow, right + shadow, bottom + shadow);
    PopTextColours(1);
    PopBrushes(1);
    PopPens(1);
}

// Draws nothing without a current page or any text styles. The title is centred between the page
// edges by the width of its first line.
void CScoreDrawContext::DrawPageTitle(int yOffset, const CString& title)
{
    const Page* page = CurrentPage();
    if (!m_pDC || !page || !m_pTextStyles || m_pTextStyles->GetSize() == 0)
        return;
    const CTextData block(Utf8ToUcs4(std::string(title, static_cast<std::size_t>(title.GetLength()))),
                          kPageDrawTitleStyle);
    // The drawer is given the block's address, so the block has to stay alive until drawing is
    // done.
    CTextDataDrawer drawer(m_pDC, &block, m_pTextStyles, m_scale, 0);
    const int width = drawer.GetLineWidth(0);
    const int height = drawer.GetBlockHeight();
    PushTextColour(TextStyleColour(kPageDrawTitleStyle));
    // The block height is subtracted so that the title ends at the top margin plus yOffset instead
    // of starting there.
    drawer.Draw(ScaleToDevice((page->left + page->right) / 2) - width / 2,
                ScaleToDevice(page->topMargin + page->top + yOffset) - height);
    PopTextColours(1);
}

} // namespace ov
