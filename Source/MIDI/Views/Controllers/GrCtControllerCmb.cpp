/*
 * Runs a drop-down list for choosing velocity, tempo or a MIDI controller as the lane. OnCreate
 * fills it and stores each lane's number as item data; DrawItem turns that number back into a name
 * through LaneName, so the number and not the stored string decides what is shown. The chooser can
 * sit in a view, made by Create, or in a form, and MeasureItem gives different entry sizes for the
 * two.
 */
#include "MIDI/Views/Controllers/GrCtControllerCmb.h"

#include "Mac/MacMFC/Controls/ControlTypes.h"
#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/Windows/OwnerDraw.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"

#include <QtWidgets/QWidget>

#include <algorithm>

namespace ov {

namespace {

constexpr DWORD kChooserOwnerDraw = 0x10;
constexpr int kRowHeight = 18;
// Controller names follow this ID by number: controller 7 is 33007, and 127 is 33127, just below
// the velocity name.
constexpr UINT kFirstControllerName = 33000;
constexpr UINT kVelocityName = 33128;
constexpr UINT kTempoName = 33129;
constexpr UINT kViewItemWidth = 167;
constexpr UINT kViewItemHeight = 15;
constexpr UINT kFormItemWidth = 64;
constexpr UINT kFormItemHeight = 12;
constexpr int kTextIndent = 5;
constexpr int kFontWeight = 300;
// Vertically centred, not clipped.
constexpr UINT kChooserTextFormat = DT_VCENTER | DT_NOCLIP;

// Steps the height with the room available: 16 gives 15, 19 gives 17, and 20 or more gives 20.
// From a bottom of 15 upward the field therefore never starts above 0.
int FieldHeight(int bottom)
{
    if (bottom < 17)
        return 15;
    if (bottom < 20)
        return 17;
    return 20;
}

} // namespace

IMPLEMENT_DYNCREATE(CGrCtControllerCmb, CComboBox)

BOOL CGrCtControllerCmb::Create(CWnd* view, int width, int visibleRows)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | kChooserOwnerDraw | CBS_DROPDOWNLIST;
    // The height covers the opened list as well as the field: 10 visible rows ask for 180.
    if (!CComboBox::Create(style, CRect(0, 0, width, kRowHeight * visibleRows), view, kControlId))
        return FALSE;
    // MeasureItem takes a set owner view as the sign that the chooser sits in a view.
    m_pOwnerView = view;
    return TRUE;
}

// Keeps the left edge and fits the field to the right and bottom given. With left 4, right 100 and
// bottom 19 it is placed at top 2, 96 wide and 17 high; a right edge before the left gives width
// 0.
void CGrCtControllerCmb::SetPlacement(int right, int bottom)
{
    QWidget* widget = GetSafeHwnd();
    if (widget == nullptr)
        return;
    const int height = FieldHeight(bottom);
    const int left = widget->geometry().left();
    MoveWindow(left, bottom - height, std::max(0, right - left), height);
}

CString CGrCtControllerCmb::LaneName(DWORD_PTR lane)
{
    CString name;
    if (lane == kVelocity)
        name.LoadString(kVelocityName);
    else if (lane == kTempo)
        name.LoadString(kTempoName);
    else
        name.LoadString(kFirstControllerName + static_cast<UINT>(lane));
    return name;
}

int CGrCtControllerCmb::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CComboBox::OnCreate(lpCreateStruct) != 0)
        return -1;
    // Entries already in the box would have no lane number from here, so the list starts empty.
    ResetContent();
    // The data goes to the index AddString returns, which stays correct even if the box sorts its
    // entries. Velocity and tempo are added first, then the controllers from 1; controller 0 is
    // not offered.
    for (DWORD_PTR lane : { kVelocity, kTempo })
        SetItemData(AddString(LaneName(lane)), lane);
    for (int controller = 1; controller <= kLastController; ++controller)
        SetItemData(AddString(LaneName(static_cast<DWORD_PTR>(controller))), static_cast<DWORD_PTR>(controller));
    InstallItemDelegate();
    return 0;
}

void CGrCtControllerCmb::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct == nullptr)
        return;
    const bool inView = m_pOwnerView != nullptr;
    lpMeasureItemStruct->itemWidth = inView ? kViewItemWidth : kFormItemWidth;
    lpMeasureItemStruct->itemHeight = inView ? kViewItemHeight : kFormItemHeight;
}

void CGrCtControllerCmb::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = lpDrawItemStruct != nullptr ? CDC::FromPainter(lpDrawItemStruct->hDC) : nullptr;
    if (dc == nullptr)
        return;
    // The drop-down list paints the highlight under the current entry.
    const bool highlighted =
        (lpDrawItemStruct->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0 && GetDroppedState() != FALSE;
    CBrush white(RGB(255, 255, 255));
    CBrush* oldBrush = dc->SelectBrush(&white);
    const DWORD_PTR lane = lpDrawItemStruct->itemData;
    // The lane is unsigned, so the first test excludes just 0, and the error value -1 needs a test
    // of its own. For either one no text is drawn.
    if (lane > 0 && lane != static_cast<DWORD_PTR>(CB_ERR)) {
        const CRect item(lpDrawItemStruct->rcItem);
        const COLORREF oldText = dc->SetTextColor(highlighted ? RGB(255, 255, 255) : RGB(0, 0, 0));
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        CFont font;
        // The smaller side sets the font height, so a row 15 high and 167 wide gets a font of 15.
        font.CreateFont(std::min(item.Height(), item.Width()), 0, 0, 0, kFontWeight, FALSE, FALSE, FALSE,
                        DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        CFont* oldFont = dc->SelectFont(&font);
        CPen nullPen;
        nullPen.CreateStockObject(NULL_PEN);
        CPen* oldPen = dc->SelectPen(&nullPen);
        CRect box(item.left + kTextIndent, item.top, item.right, item.bottom);
        dc->DrawTextString(LaneName(lane), &box, kChooserTextFormat);
        // The font and pen are local, so the former ones must be selected again before they are
        // destroyed.
        dc->SelectPen(oldPen);
        dc->SelectFont(oldFont);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldText);
    }
    dc->SelectBrush(oldBrush);
}

// Returning TRUE ends the cursor handling, so the arrow stays and no parent window sets its own
// cursor over the chooser.
BOOL CGrCtControllerCmb::OnSetCursor(CWnd* /*pWnd*/, UINT /*nHitTest*/, UINT /*message*/)
{
    SetCursor(LoadCursorA(nullptr, static_cast<UINT_PTR>(IDC_ARROW)));
    return TRUE;
}

} // namespace ov
