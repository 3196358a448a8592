/*
 * Fills and paints a list box whose entries are a colour swatch and a text. AddColor allocates a
 * record per entry and stores its pointer as the entry's data; DrawItem and MeasureItem read it
 * back from there. The list owns the records and frees them in OnDestroy, while the entries can
 * still be read.
 */
#include "MIDI/Views/ColorListBox.h"

#include "MIDI/Params/ColorCombo.h"
#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/Windows/OwnerDraw.h"
#include "QtKit/Themes/Theme.h"

namespace ov {

namespace {

constexpr DWORD kVariableOwnerDraw = 0x20;
constexpr DWORD kFixedOwnerDraw = 0x10;
constexpr int kSwatchInset = 2;
// One line, vertically centred, with external leading.
constexpr UINT kItemTextFormat = DT_SINGLELINE | DT_VCENTER | 0x200;
constexpr int kOwnFontWeight = 400;

} // namespace

IMPLEMENT_DYNCREATE(CColorListBox, CListBox)

CColorListBox::CColorListBox() = default;

// The window has to go here, while the object is still a CColorListBox; from the base destructor
// the call would no longer reach this class's OnDestroy and the records would leak.
CColorListBox::~CColorListBox()
{
    DestroyWindow();
}

int CColorListBox::AddColor(COLORREF color, LPCSTR text)
{
    if (GetListWidget() == nullptr)
        return LB_ERR;
    // A null text becomes an empty one. The record passes to the list once the insert succeeds; if
    // it fails, it is deleted here.
    auto* record = new SColorItem{ color, CString(text != nullptr ? text : "") };
    // A list made from a form may keep strings: its entry's text stays
    // empty and the record is its data.
    const int index = InsertString(-1, m_bHasStrings ? "" : reinterpret_cast<LPCSTR>(record));
    if (index < 0) {
        delete record;
        return LB_ERR;
    }
    if (m_bHasStrings)
        SetItemDataPtr(index, record);
    return index;
}

const CColorListBox::SColorItem* CColorListBox::GetColorItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return static_cast<const SColorItem*>(GetItemDataPtr(index));
}

BOOL CColorListBox::PreCreateWindow(CREATESTRUCT& cs)
{
    // Without LBS_HASSTRINGS the list keeps the pointer given to InsertString as the entry's data,
    // which is what AddColor relies on.
    cs.style &= ~static_cast<LONG>(kVariableOwnerDraw | LBS_HASSTRINGS);
    cs.style |= static_cast<LONG>(kFixedOwnerDraw);
    return TRUE;
}

int CColorListBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListBox::OnCreate(lpCreateStruct) != 0)
        return -1;
    InstallItemDelegate();
    return 0;
}

void CColorListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    const CFont* font = GetFont();
    if (font == nullptr || lpMeasureItemStruct == nullptr)
        return;
    const auto* record = reinterpret_cast<const SColorItem*>(lpMeasureItemStruct->itemData);
    MeasureColorItem(*font, GetSafeHwnd(), record != nullptr ? static_cast<LPCSTR>(record->text) : nullptr,
                     lpMeasureItemStruct);
}

void CColorListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An item ID of -1 means there is no entry to draw, as in an empty list.
    if (lpDrawItemStruct == nullptr || static_cast<int>(lpDrawItemStruct->itemID) < 0)
        return;
    const SColorItem* record = GetColorItem(static_cast<int>(lpDrawItemStruct->itemID));
    CDC* dc = CDC::FromPainter(lpDrawItemStruct->hDC);
    if (record == nullptr || dc == nullptr)
        return;
    const CTheme& theme = GetCurrentTheme();
    const bool highlighted = (lpDrawItemStruct->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
    const COLORREF background = QColorToColorRef(theme.GetColor(highlighted ? TC_HIGHLIGHT : TC_BASE));
    const COLORREF text = QColorToColorRef(theme.GetColor(highlighted ? TC_HIGHLIGHTED_TEXT : TC_TEXT));

    const CRect item(lpDrawItemStruct->rcItem);
    // The pen has the background's colour, so the rectangle shows no border.
    CPen backgroundPen;
    backgroundPen.CreatePen(PS_SOLID, 1, background);
    CBrush backgroundBrush(background);
    CPen* oldPen = dc->SelectPen(&backgroundPen);
    CBrush* oldBrush = dc->SelectBrush(&backgroundBrush);
    dc->Rectangle(item.left, item.top, item.right, item.bottom);

    CRect swatch = item;
    // A square as high as the row less the inset on both sides: in a row 18 high starting at 0,
    // the swatch runs from 2 to 16 and the text box starts at 17.
    swatch.DeflateRect(kSwatchInset, kSwatchInset);
    swatch.right = swatch.left + swatch.Height();
    CBrush swatchBrush(record->color);
    // With the painter's former pen back, the swatch gets an outline in that pen. The brush
    // returned by the next call is the background one, so oldBrush stays the one to restore.
    dc->SelectPen(oldPen);
    dc->SelectBrush(&swatchBrush);
    dc->Rectangle(swatch.left, swatch.top, swatch.right, swatch.bottom);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(text);

    CRect textBox(swatch.right + 1, item.top, item.right, item.bottom);
    CFont ownFont;
    CFont* oldFont = nullptr;
    if (m_bOwnFont) {
        // The height is the row's, so the font is made anew for each entry drawn.
        ownFont.CreateFont(textBox.Height(), 0, 0, 0, kOwnFontWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                           0, 0, "Arial");
        oldFont = dc->SelectFont(&ownFont);
    } else if (dc->GetCurrentFont() == nullptr && GetFont() != nullptr) {
        oldFont = dc->SelectFont(GetFont());
    }
    dc->DrawTextString(record->text, &textBox, kItemTextFormat);
    // The own font must be deselected even if there was no font before, because ownFont is
    // destroyed on return.
    if (oldFont != nullptr || m_bOwnFont)
        dc->SelectFont(oldFont);

    // The painter outlives this call, so its settings are put back before the local pen and
    // brushes are destroyed.
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
}

void CColorListBox::OnDestroy()
{
    // Must come before the base class's OnDestroy, since the records are found through the list's
    // entries.
    DeleteRecords();
    CListBox::OnDestroy();
}

void CColorListBox::DeleteRecords()
{
    for (int index = 0; index < GetCount(); ++index)
        delete static_cast<SColorItem*>(GetItemDataPtr(index));
    // Removing the entries leaves no pointer to a deleted record, and a second call finds nothing
    // to delete.
    ResetContent();
}

} // namespace ov
