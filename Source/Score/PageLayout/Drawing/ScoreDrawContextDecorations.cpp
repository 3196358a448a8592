// The drawing context's page decorations and overlays: margin frames, page
// numbers, the second header line, page images and messages, the selection
// rectangle, handles and their links, marker lines and lyrics.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/PageLayout/Texts/TextDataDrawer.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ov {

namespace {

// The first two numbers index m_colours, the third is the slot handed to the text drawing calls,
// and the last two are indices of text styles.
constexpr int kDecorationsMarginsColour = 16;
constexpr int kDecorationsHighlighted = 10;
constexpr int kDecorationsNumberSlot = 12;
constexpr int kDecorationsHeaderStyle = 3;
constexpr int kDecorationsLyricStyle = 1;
// Syllables are measured at 100 %: one device unit a layout unit.
constexpr double kDecorationsFullScale = 100.0;
// A page number is set at a line spacing of 1000 layout units.
constexpr double kDecorationsNumberSpacing = 10.0;
constexpr int kDecorationsMessageLine = 20;
constexpr COLORREF kDecorationsHandlePen = 0x555555;
// The byte order is blue, green, red, so this is an orange with full red and half green.
constexpr COLORREF kDecorationsMarkerColour = 0x0080FF;
constexpr int kDecorationsMarkerWidth = 3;
// An extender longer than any page is bad data; its copies stop here.
constexpr int kDecorationsMaxExtenderCopies = 10000;

// Reads the text as UTF-8. The length is passed explicitly, so the copy does not depend on finding
// a terminating zero.
std::u32string DecorationsText(const CString& text)
{
    return Utf8ToUcs4(std::string(text, static_cast<std::size_t>(text.GetLength())));
}

} // namespace

// Compares horizontally and ignores the height. The box is widened by its own width on both sides
// to allow for drawing that overhangs it: a box from 100 to 140 counts as touched unless the
// update area ends before 60 or starts after 180. A missing box or area counts as touched.
bool CScoreDrawContext::IsBoxInUpdateRange(const CChunkBox* box, const CRect* update) const
{
    if (!box || !update)
        return true;
    const int b = ToDeviceX(box->GetRect().left);
    const int a = ToDeviceX(box->GetRect().right);
    const int c = std::abs(a - b);
    return !(update->right < b - c || update->left > a + c);
}

// The margins come from the arguments, not from the page's own fields, so a frame can be shown for
// margins that the page does not have yet.
void CScoreDrawContext::DrawMarginFrame(int pageIndex, int topMargin, int bottomMargin, int leftMargin,
                                        int rightMargin)
{
    const Page* page = GetPage(pageIndex);
    if (!m_pDC || !page)
        return;
    const COLORREF colour = m_colours[kDecorationsMarginsColour];
    const int left = ScaleToDevice(leftMargin + page->left);
    const int top = ScaleToDevice(topMargin + page->top);
    // Width and height are scaled as lengths and added to the scaled corner, so rounding of the
    // page's place does not alter the size of the frame.
    const int bottom = top + ScaleToDevice(page->bottom - page->top - topMargin - bottomMargin);
    const int right = left + ScaleToDevice(page->right - page->left - leftMargin - rightMargin);
    PushPen(colour, 0, PS_SOLID);
    PushBrush(colour);
    PushTextColour(colour);
    m_pDC->MoveTo(left, top);
    m_pDC->LineTo(left, bottom);
    m_pDC->LineTo(right, bottom);
    m_pDC->LineTo(right, top);
    m_pDC->LineTo(left, top);
    PopTextColours(1);
    PopBrushes(1);
    PopPens(1);
}

// A negative alignment puts the number at the left margin, a positive one at the right margin and
// 0 midway between them. The distance is measured inward from the page's top or bottom edge.
void CScoreDrawContext::DrawPageNumber(int pageIndex, bool atTop, int distance, int leftMargin, int rightMargin,
                                       int alignment, int number)
{
    const Page* page = GetPage(pageIndex);
    if (!m_pDC || !page)
        return;
    PushPen(m_defaultColour, 0, PS_SOLID);
    PushBrush(m_defaultColour);
    PushTextColour(m_defaultColour);
    const int spacing = static_cast<int>(kDecorationsNumberSpacing * m_scale);
    // The font must be set before the text calls below, which are given a slot but no size.
    SetFontScale(m_pDC, spacing, spacing, m_scale);
    const int left = ScaleToDevice(leftMargin + page->left);
    const int right = left + ScaleToDevice(page->right - page->left - leftMargin - rightMargin);
    const int y = atTop ? ScaleToDevice(distance + page->top) : ScaleToDevice(page->bottom - distance);
    CString text;
    text.Format("%i", number);
    if (alignment < 0)
        DrawTextLeft(left, y, kDecorationsNumberSlot, text);
    else if (alignment > 0)
        DrawTextRight(right, y, kDecorationsNumberSlot, text);
    else
        DrawTextCentred((left + right) / 2, y, kDecorationsNumberSlot, text);
    PopTextColours(1);
    PopBrushes(1);
    PopPens(1);
}

// The given place is the lower right corner of the text: the right margin, and yOffset below the
// top margin. The block must therefore be measured before it is placed.
void CScoreDrawContext::DrawPageHeaderText(int yOffset, const CString& text)
{
    const Page* page = CurrentPage();
    if (!m_pDC || !page || !m_pTextStyles || m_pTextStyles->GetSize() == 0)
        return;
    const CTextData block(DecorationsText(text), kDecorationsHeaderStyle);
    CTextDataDrawer drawer(m_pDC, &block, m_pTextStyles, m_scale, 0);
    const int right = ScaleToDevice(page->right - page->rightMargin);
    const int bottom = ScaleToDevice(page->topMargin + page->top + yOffset);
    PushTextColour(TextStyleColour(kDecorationsHeaderStyle));
    drawer.Draw(right - drawer.GetBlockWidth(), bottom - drawer.GetBlockHeight());
    PopTextColours(1);
}

void CScoreDrawContext::DrawPageImage(int pageIndex, const CBitmap& bitmap)
{
    const Page* page = GetPage(pageIndex);
    if (!m_pDC || !page)
        return;
    const CSize size = bitmap.GetSize();
    const CPoint origin = m_pDC->GetViewportOrg();
    // The bitmap's target does not follow the viewport origin, so the origin is added here, as for
    // clip areas.
    const int left = ScaleToDevice(page->left) + origin.x;
    const int top = ScaleToDevice(page->top) + origin.y;
    // Target and source have the same size, so the image is copied pixel for pixel and must
    // already have been made for the current scale.
    const CRect target(left, top, left + size.cx, top + size.cy);
    const CRect source(0, 0, size.cx, size.cy);
    m_pDC->DrawBitmap(&target, &bitmap, &source);
}

// Writes the message line by line from the page's left edge, limited on the right and at the
// bottom by the page or the update area, whichever ends first.
void CScoreDrawContext::DrawPageMessage(int pageIndex, const CString& text, const CRect& update)
{
    const Page* page = GetPage(pageIndex);
    if (!m_pDC || !page)
        return;
    const int left = ScaleToDevice(page->left);
    const int right = std::min(ScaleToDevice(page->right), static_cast<int>(update.right));
    const int limit = std::min(ScaleToDevice(page->bottom), static_cast<int>(update.bottom));
    int top = ScaleToDevice(page->top) + kDecorationsMessageLine;
    const std::string message(text, static_cast<std::size_t>(text.GetLength()));
    std::size_t start = 0;
    while (start <= message.size()) {
        // A search that finds no break returns the largest possible value, which is cut to the end
        // of the text. For "a\r\nb" the pieces are "a", an empty one and "b". Empty pieces are
        // skipped without moving down, so the pair counts as one break, and blank lines take no
        // room.
        const std::size_t end = std::min(message.find_first_of("\r\n", start), message.size());
        if (end > start) {
            if (top >= limit)
                return;
            CRect box(left, top, right, top + kDecorationsMessageLine);
            const CString line(message.substr(start, end - start).c_str());
            m_pDC->DrawTextString(line, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            top += kDecorationsMessageLine;
        }
        // Stepping past the break also ends the loop: after the final piece, start is one more
        // than the size.
        start = end + 1;
    }
}

void CScoreDrawContext::DrawSelectionRect(const CRect& rect)
{
    if (!m_pDC)
        return;
    // The rectangle may come with its corners swapped, so a copy is put in order and the caller's
    // one stays as it was.
    CRect normalised(rect);
    normalised.NormalizeRect();
    m_pDC->DrawFocusRect(&normalised);
}

void CScoreDrawContext::DrawHandle(CChunkHitArea& hitArea)
{
    if (!m_pDC || !GetSelectedRow())
        return;
    const int x = ToDeviceX(hitArea.GetX());
    const int y = PositionToY(hitArea.GetY());
    // The pixel position is stored in the hit area, which is why it is passed as changeable. It
    // reflects the latest drawing and is not updated if the call returns early.
    hitArea.SetDevicePosition(x, y);
    PushPen(kDecorationsHandlePen, 0, PS_SOLID);
    PushBrush(m_colours[kDecorationsHighlighted]);
    // The right and bottom edges are left out, so this covers five pixels each way with x, y in
    // the middle.
    m_pDC->Rectangle(x - 2, y - 2, x + 3, y + 3);
    PopBrushes(1);
    PopPens(1);
}

void CScoreDrawContext::DrawHitAreaLink(const CChunkHitArea& hitArea)
{
    // An index of -1 means there is no partner, and GetPartner is called only after that test.
    const CChunkHitArea* partner = hitArea.GetPartnerIndex() != -1 ? hitArea.GetPartner() : nullptr;
    if (!m_pDC || !GetSelectedRow() || !partner)
        return;
    PushPen(m_colours[kDecorationsHighlighted], 0, PS_DOT);
    m_pDC->MoveTo(ToDeviceX(hitArea.GetX()), PositionToY(hitArea.GetY()));
    // Both ends are converted with the selected row, so the partner's position is read relative to
    // that same row.
    m_pDC->LineTo(ToDeviceX(partner->GetX()), PositionToY(partner->GetY()));
    PopPens(1);
}

void CScoreDrawContext::DrawMarkerLine(int x1, int x2, int position)
{
    if (!m_pDC || !GetSelectedRow())
        return;
    const int y = PositionToY(position);
    // The width is a fixed number of pixels and does not follow the scale.
    PushPen(kDecorationsMarkerColour, kDecorationsMarkerWidth, PS_SOLID);
    m_pDC->MoveTo(ToDeviceX(x1), y);
    m_pDC->LineTo(ToDeviceX(x2), y);
    PopPens(1);
}

// Shared by the syllables and their extenders, so that both have the same colour; in monochrome
// mode this is black.
COLORREF CScoreDrawContext::LyricColour() const
{
    return m_monochrome ? 0 : TextStyleColour(kDecorationsLyricStyle);
}

void CScoreDrawContext::DrawLyric(int x, int referencePosition, int verse, int shift, const CString& text)
{
    if (!m_pDC || !GetSelectedRow() || !m_pTextStyles || m_pTextStyles->GetSize() == 0)
        return;
    const CTextData block(DecorationsText(text), kDecorationsLyricStyle);
    CTextDataDrawer drawer(m_pDC, &block, m_pTextStyles, m_scale, 0);
    PushTextColour(LyricColour());
    // The height of the line comes from the reference position, the verse and the shift, as in
    // DrawLyricExtender, so a syllable and its extender with the same values share a line.
    drawer.Draw(ToDeviceX(x), GetLyricLineY(referencePosition, verse, shift));
    PopTextColours(1);
}

// Fills the way from x1 to x2 with copies of the text set side by side. The text is measured
// first, then the copies are joined and drawn in one call.
void CScoreDrawContext::DrawLyricExtender(int x1, int x2, int referencePosition, int verse, int shift,
                                          const CString& text, bool snap)
{
    if (!m_pDC || !GetSelectedRow() || !m_pTextStyles || m_pTextStyles->GetSize() == 0)
        return;
    const std::u32string one = DecorationsText(text);
    const CTextData single(one, kDecorationsLyricStyle);
    CTextDataDrawer measure(m_pDC, &single, m_pTextStyles, m_scale, 0);
    const int t = measure.GetLineWidth(0);
    // A text of no width cannot be counted out along the line.
    if (t <= 0)
        return;
    int u = ToDeviceX(x2);
    int v = ToDeviceX(x1);
    if (snap) {
        // Snapping moves the end down and the start up to multiples of the text's width, so
        // separate extenders share one grid. With a width of 10, a start of 23 becomes 30 and an
        // end of 67 becomes 60. The second remainder keeps this right for negative places, where %
        // gives a negative result.
        u -= ((u % t) + t) % t;
        v += (t - ((v % t) + t) % t) % t;
    }
    // The end is where the last copy may start, hence the added one: from 30 to 60 with a width of
    // 10 there are four copies, reaching to 70. An end a full width or more before the start gives
    // none.
    const int copies = std::min((u - v) / t + 1, kDecorationsMaxExtenderCopies);
    if (copies < 1)
        return;
    std::u32string run;
    for (int copy = 0; copy < copies; ++copy)
        run += one;
    const CTextData block(run, kDecorationsLyricStyle);
    CTextDataDrawer drawer(m_pDC, &block, m_pTextStyles, m_scale, 0);
    PushTextColour(LyricColour());
    drawer.Draw(v, GetLyricLineY(referencePosition, verse, shift));
    PopTextColours(1);
}

// Measures at the fixed full scale instead of m_scale, so the result is in layout units and does
// not change with the zoom. The first line alone is measured, and without a device context or
// styles the width is 0.
int CScoreDrawContext::MeasureLyricText(const CString& text) const
{
    if (!m_pDC || !m_pTextStyles || m_pTextStyles->GetSize() == 0)
        return 0;
    const CTextData block(DecorationsText(text), kDecorationsLyricStyle);
    CTextDataDrawer drawer(m_pDC, &block, m_pTextStyles, kDecorationsFullScale, 0);
    return drawer.GetLineWidth(0);
}

} // namespace ov
