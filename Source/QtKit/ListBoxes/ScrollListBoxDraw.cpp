/*
 * Paints one item of the list box. DrawItem takes the painter from the draw structure, clips out
 * the excluded rectangle, picks the background and then either draws the text whole or, when stop
 * positions are set, hands it to DrawColumns. DrawColumns splits the text at its tabs and fills,
 * colours and draws the columns from left to right, calling ShortenToColumn and DrawMarker where
 * the style or the marker column asks for them. The text colour, background colour and background
 * mode are saved before the drawing and put back after it.
 */
#include "QtKit/ListBoxes/ScrollListBox.h"

#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/GDI/Rgn.h"
#include "QtKit/Themes/Theme.h"

#include <algorithm>
#include <string>
#include <vector>

// The drawing of the scroll list box's items.

namespace ov {

namespace {

constexpr UINT kScrollListTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// The text of a column starts this far right of its left edge.
constexpr int kScrollListTextInset = 5;

// The pieces of an item text between tab characters.
std::vector<CString> ScrollListPieces(const CString& text)
{
    // A text with n tabs gives n + 1 pieces, empty ones included, so piece numbers match column
    // numbers; an empty text gives one empty piece.
    std::vector<CString> pieces;
    const char* start = text;
    const char* const end = start + text.GetLength();
    for (;;) {
        const char* tab = std::find(start, end, '\t');
        pieces.emplace_back(start, static_cast<int>(tab - start));
        if (tab == end)
            return pieces;
        start = tab + 1;
    }
}

bool IsUtf8Continuation(char byte)
{
    // The top bits 10 mark a continuation byte: 0xA9 gives 0x80, while the lead byte 0xC3 gives
    // 0xC0 and the letter 0x41 gives 0x40.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Adds the band to the region (no empty bands).
void AddScrollListBand(CRgn& region, bool& bFirst, int left, int top, int right, int bottom)
{
    if (left >= right || top >= bottom)
        return;
    CRgn band;
    band.CreateRectRgn(left, top, right, bottom);
    if (bFirst) {
        region.CopyRgn(&band);
        region.SetNull(false);
        bFirst = false;
        return;
    }
    // The region is the destination of the union, so its present shape is copied to serve as a
    // source.
    CRgn previous;
    previous.CopyRgn(&region);
    region.CombineRgn(&previous, &band, RGN_OR);
}

} // namespace

// The disabled colour wins over the others: at once for a disabled window, at the end for a
// disabled item or column. In between, the selection colour replaces the normal one unless the
// style keeps colours or item colours are on and the item's differs from the column's.
COLORREF CScrollListBox::ColumnTextColor(int nColumn, const TScrollListItem& item, bool bSelectedLook) const
{
    if (!IsWindowEnabled())
        return GetThemeColorRef(TC_DISABLED_TEXT);
    const TScrollListColumn column = nColumn >= 0 && nColumn < static_cast<int>(m_columns.size())
                                         ? m_columns[static_cast<size_t>(nColumn)]
                                         : TScrollListColumn{GetThemeColorRef(TC_TEXT), 1};
    const bool bItemColors = (m_nStyle & kStyleItemColors) != 0;
    COLORREF color = bItemColors ? item.color : column.color;
    if (bSelectedLook && (m_nStyle & kStyleKeepSelColor) == 0 && !(bItemColors && item.color != column.color))
        color = GetThemeColorRef(TC_HIGHLIGHTED_TEXT);
    // With the item at 1 and the column at 0, the either-enabled style keeps the colour; without
    // it both must be non-zero.
    const bool bEnabled = (m_nStyle & kStyleEitherEnabled) != 0 ? (item.nEnabled != 0 || column.nEnabled != 0)
                                                                 : (item.nEnabled != 0 && column.nEnabled != 0);
    return bEnabled ? color : GetThemeColorRef(TC_DISABLED_TEXT);
}

CString CScrollListBox::ShortenToColumn(CDC* pDC, const CString& piece, const CRect& column) const
{
    CRect rect = column;
    rect.right -= m_nColumnGap;
    rect.NormalizeRect();
    if (rect.IsRectEmpty())
        return CString();
    const int width = rect.Width();
    if (pDC->GetTextExtent(piece).cx <= width)
        return piece;
    const std::string bytes(static_cast<const char*>(piece), static_cast<size_t>(piece.GetLength()));
    // Whole characters are added until prefix + "..." is too wide.
    size_t length = 0;
    // Holds the last length that fitted. At 8 pixels a character and a width of 50, "abc..." takes
    // 48 and "abcd..." 56, so the loop stops with 3 here. If not even one character fits, the
    // result is "..." alone.
    size_t previous = 0;
    while (length < bytes.size()) {
        previous = length;
        ++length;
        // Takes in the rest of a multi-byte character, so that the cut never falls inside one.
        while (length < bytes.size() && IsUtf8Continuation(bytes[length]))
            ++length;
        if (pDC->GetTextExtent(CString(bytes.substr(0, length) + "...")).cx > width)
            break;
    }
    return CString(bytes.substr(0, previous) + "...");
}

void CScrollListBox::DrawMarker(CDC* pDC, CRect rect)
{
    rect.DeflateRect(2, 2);
    const int width = rect.Width();
    const int height = rect.Height();
    // The circle's diameter is the shorter side. A 26 x 12 rectangle keeps its left edge and
    // becomes 12 wide; a 6 x 16 one moves down by 5 and becomes 6 high.
    if (width > height) {
        rect.right = rect.left + height;
    } else if (height > width) {
        rect.top += (height - width) / 2;
        rect.bottom = rect.top + width;
    }
    const COLORREF text = GetThemeColorRef(TC_TEXT);
    CBrush brush(text);
    CPen pen(PS_SOLID, 1, text);
    CBrush* pOldBrush = pDC->SelectBrush(&brush);
    CPen* pOldPen = pDC->SelectPen(&pen);
    pDC->EllipseRect(&rect);
    // The old objects go back before the local brush and pen are destroyed, so the DC is not left
    // with dead ones.
    pDC->SelectBrush(pOldBrush);
    pDC->SelectPen(pOldPen);
}

void CScrollListBox::DrawColumns(CDC* pDC, const CRect& item, const CString& text, const TScrollListItem& record,
                                 bool bSelectedLook, COLORREF background)
{
    const std::vector<CString> pieces = ScrollListPieces(text);
    const int nStops = static_cast<int>(m_stopPositions.size());
    for (int j = 0; j <= nStops; ++j) {
        // Stops at 100 and 200 in an item from 0 to 300 give three columns: 0 to 100, 100 to 200
        // and 200 to 300.
        CRect column(j == 0 ? item.left : m_stopPositions[static_cast<size_t>(j - 1)], item.top,
                     j == nStops ? item.right : m_stopPositions[static_cast<size_t>(j)], item.bottom);
        // Filling just before drawing lets each column cover text that ran over from the one on
        // its left, so the left-to-right order matters.
        pDC->FillSolidRect(&column, background);
        pDC->SetTextColor(ColumnTextColor(j, record, bSelectedLook));
        if (j == 0)
            column.left += GetFirstColumnIndent();
        if (j == m_nMarkerColumn) {
            DrawMarker(pDC, column);
            continue;
        }
        // Columns without a piece show only background, and pieces beyond the last column are not
        // drawn.
        if (j < static_cast<int>(pieces.size())) {
            const CString piece = (m_nStyle & kStyleShorten) != 0 ? ShortenToColumn(pDC, pieces[static_cast<size_t>(j)], column)
                                                                  : pieces[static_cast<size_t>(j)];
            CRect textRect = column;
            textRect.left += kScrollListTextInset;
            pDC->DrawTextString(piece, &textRect, kScrollListTextFormat);
        }
        if (m_nColumnGap > 0) {
            const CRect strip(std::max(column.left - m_nColumnGap, 0), item.top, column.left, item.bottom);
            if (!strip.IsRectEmpty())
                pDC->FillSolidRect(&strip, background);
        }
    }
}

void CScrollListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == nullptr)
        return;
    CDC* pDC = CDC::FromPainter(lpDrawItemStruct->hDC);
    if (pDC == nullptr)
        return;
    if (!m_rectExclude.IsRectEmpty()) {
        CRect box;
        pDC->GetClipBox(&box);
        CRect exclude = m_rectExclude;
        exclude.OffsetRect(pDC->GetViewportOrg());
        CRgn region;
        bool bFirst = true;
        // Four bands surround the exclusion: left and right at full height, below and above only
        // between its sides. If it covers the whole clip box, no band is added and the empty
        // region lets nothing be drawn.
        AddScrollListBand(region, bFirst, box.left, box.top, exclude.left, box.bottom);
        AddScrollListBand(region, bFirst, exclude.right, box.top, box.right, box.bottom);
        AddScrollListBand(region, bFirst, exclude.left, exclude.bottom, exclude.right, box.bottom);
        AddScrollListBand(region, bFirst, exclude.left, box.top, exclude.right, exclude.top);
        if (bFirst)
            region.CreateRectRgn(0, 0, 0, 0);
        region.SetNull(false);
        pDC->SelectClipRgn(&region);
    }
    if ((lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return;
    const int nIndex = static_cast<int>(lpDrawItemStruct->itemID);
    const TScrollListItem* record = GetItemRecord(nIndex);
    if (record == nullptr)
        return;

    // Saved after the last early return, so every path that changes these values also reaches the
    // restoring calls at the end.
    const COLORREF oldText = pDC->GetTextColor();
    const COLORREF oldBack = pDC->GetBkColor();
    const int nOldMode = pDC->SetBkMode(OPAQUE);

    const bool bSelectedLook = IsWindowEnabled() && (lpDrawItemStruct->itemState & ODS_SELECTED) != 0 &&
                               (record->nEnabled != 0 || (m_nStyle & kStyleNoDisabledSel) == 0);
    const COLORREF background = GetThemeColorRef(bSelectedLook ? TC_HIGHLIGHT : TC_BASE);
    pDC->SetBkColor(background);

    CString text;
    GetText(nIndex, text);
    const CRect item(lpDrawItemStruct->rcItem);
    if (m_stopPositions.empty()) {
        pDC->FillSolidRect(&item, background);
        pDC->SetTextColor(ColumnTextColor(0, *record, bSelectedLook));
        CRect textRect = item;
        pDC->DrawTextString(text, &textRect, kScrollListTextFormat);
    } else {
        DrawColumns(pDC, item, text, *record, bSelectedLook, background);
    }

    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    pDC->SetBkMode(nOldMode);
}

} // namespace ov
