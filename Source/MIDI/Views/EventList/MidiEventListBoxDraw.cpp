// CMidiEventListBox: its drawing objects and the drawing of a row as the
// cells under the event list view's header labels.

#include "MIDI/Views/EventList/MidiEventListBox.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/MetaEvents/MidiMetaEvent.h"
#include "MIDI/Views/EventList/MidiEventList.h"
#include "Mac/MacMFC/GDI/DC.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace ov {

namespace {

// One line, vertically centred, with external leading (0x200), not
// clipped; the right-aligned form adds DT_RIGHT.
constexpr UINT kListCellTextFormat = DT_SINGLELINE | DT_VCENTER | 0x200 | DT_NOCLIP;
// A lyric's columns from this one on hold its text.
constexpr int kListFirstLyricTextColumn = 5;
constexpr int kListLyricMetaType = 5;

} // namespace

// The pens, brushes and font are created once: a second call stops at m_bInitialized. DrawItem
// also tests that flag, so no row is painted before its drawing objects exist.
void CMidiEventListBox::Initialize()
{
    QListWidget* list = GetListWidget();
    if (m_bInitialized)
        return;
    m_font.CreateFont(kFontHeight, 0, 0, 0, kFontWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    SetFont(&m_font, FALSE);
    // The font is measured against the list widget. A text height of 15 with no leading gives rows
    // of 17.
    const QFontMetrics metrics(m_font.ToQFont(list));
    // The height with the leading above and below, and two pixels of air.
    m_nRowHeight = metrics.height() + std::max(0, metrics.leading()) + 2;
    // At least 1, because DrawItem insets the text by this margin less one, which must not go
    // negative.
    m_nTextMargin = std::max(1, metrics.averageCharWidth());
    m_separatorPen.CreatePen(PS_SOLID, 1, kSeparatorColour);
    m_rowLinePen.CreatePen(PS_SOLID, 1, kRowLineColour);
    m_rowBrush.CreateSolidBrush(kRowColour);
    m_selectedBrush.CreateSolidBrush(kSelectedRowColour);
    m_bInitialized = true;
    if (list == nullptr)
        return;
    // Uniform sizes let Qt take one row's size for all, so the rows already in the list are given
    // the same height here.
    list->setUniformItemSizes(true);
    for (int row = 0; row < GetCount(); ++row)
        SetItemHeight(row, static_cast<UINT>(m_nRowHeight));
    if (!m_bScrollConnected) {
        m_bScrollConnected = true;
        // The scroll is reported once the bar has moved (actions are
        // announced before they are carried out).
        QObject::connect(list->verticalScrollBar(), &QAbstractSlider::actionTriggered, list,
                         [this, list](int action) {
                             OnVScroll(static_cast<UINT>(action), static_cast<UINT>(list->verticalScrollBar()->value()),
                                       nullptr);
                         },
                         Qt::QueuedConnection);
    }
}

// Gives the cell as DrawItem last stored it, so its top and bottom belong to whichever row was
// painted last. A column out of range gets a shared static rectangle, which keeps the returned
// reference valid.
const CRect& CMidiEventListBox::GetCellRect(int column) const
{
    static const CRect kNone;
    return column >= 0 && column < kColumnCount ? m_cells[static_cast<std::size_t>(column)] : kNone;
}

void CMidiEventListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct == nullptr)
        return;
    lpMeasureItemStruct->itemWidth = 100;
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(m_nRowHeight);
}

// Nothing is erased here because DrawItem fills the background of each cell it draws.
BOOL CMidiEventListBox::OnEraseBkgnd(CDC* /*pDC*/)
{
    return FALSE;
}

// Paints the cells from the current positions of the header labels, so moving or resizing a label
// moves the column at the next paint. Nothing is drawn while m_bBusy is set, which is when
// StartEditing or EndEditing is building or removing the editors.
void CMidiEventListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == nullptr || !m_bInitialized || m_bBusy)
        return;
    CDC* dc = CDC::FromPainter(lpDrawItemStruct->hDC);
    const CMidiTrackEvent* event = GetEventAt(static_cast<int>(lpDrawItemStruct->itemID));
    QListWidget* list = GetListWidget();
    const CMidiEventList* view = GetView();
    if (dc == nullptr || event == nullptr || list == nullptr || view == nullptr)
        return;
    const CRect row(lpDrawItemStruct->rcItem);
    CBrush* brush = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0 ? &m_selectedBrush : &m_rowBrush;
    // Only the pen is read without being replaced: the loop selects two pens in turn, and this one
    // is put back after the last cell.
    CPen* oldPen = dc->GetCurrentPen();
    CFont* oldFont = dc->SelectFont(&m_font);
    CBrush* oldBrush = dc->SelectBrush(brush);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // An event with four parameters fills columns 0 to 3, and column 3 then runs on to the row's
    // right edge.
    const int columns = std::min(kColumnCount, event->GetParamCount());
    const auto* meta = dynamic_cast<const CMidiMetaEvent*>(event);
    const bool lyric = meta != nullptr && meta->GetMetaType() == kListLyricMetaType;
    for (int column = 0; column < columns; ++column) {
        const QWidget* label = view->GetHeaderLabel(column);
        if (label == nullptr)
            break;
        // The label and the list's viewport are different widgets, so the label's origin goes
        // through global coordinates; only its x is used.
        const QPoint left = list->viewport()->mapFromGlobal(label->mapToGlobal(QPoint(0, 0)));
        CRect cell(left.x(), row.top, left.x() + label->width(), row.bottom);
        if (column == columns - 1)
            cell.right = row.right;
        // Kept for GetCellRect and for StartEditing, which creates its editors with these
        // rectangles.
        m_cells[static_cast<std::size_t>(column)] = cell;
        // A filled rectangle leaves out its right and bottom edges. The extra pixels therefore
        // cover the column at cell.right and the lower row line at cell.bottom + 1.
        const CRect fill(cell.left, cell.top, cell.right + 1, cell.bottom + 2);
        dc->FillRect(&fill, brush);

        CString text = event->GetParamText(column, m_nTimeMode);
        // With a margin of 6, a cell from 100 to 200 gives a text box from 105 to 195.
        CRect box(cell.left + m_nTextMargin - 1, cell.top, cell.right - m_nTextMargin + 1, cell.bottom);
        const bool inner = column != 0 && column != columns - 1;
        const bool narrower = dc->GetTextExtent(text).cx < cell.Width() - 2 * m_nTextMargin;
        // Inner columns are right-aligned only if the text fits: in a cell 100 wide with a margin
        // of 6 it must be under 88. Wider text starts at the left, so that its beginning stays
        // visible.
        const bool right = inner && narrower && !(lyric && column >= kListFirstLyricTextColumn);
        dc->DrawTextString(text, &box, right ? kListCellTextFormat | DT_RIGHT : kListCellTextFormat);

        if (column > 0) {
            dc->SelectPen(&m_separatorPen);
            dc->MoveTo(cell.left, cell.top);
            dc->LineTo(cell.left, cell.bottom + 1);
        }
        dc->SelectPen(&m_rowLinePen);
        dc->MoveTo(cell.left, cell.top);
        dc->LineTo(cell.right, cell.top);
        dc->MoveTo(cell.left, cell.bottom + 1);
        dc->LineTo(cell.right, cell.bottom + 1);
    }
    // The context belongs to the caller, so its mode, brush, font and pen are all put back.
    dc->SetBkMode(oldMode);
    dc->SelectBrush(oldBrush);
    dc->SelectFont(oldFont);
    dc->SelectPen(oldPen);
}

} // namespace ov
