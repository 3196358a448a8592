// CMidiEventListBox: the in-place edit of a row: one editor per column of
// the row's event, floating over the row under the header labels, and the
// values written into the event.

#include "MIDI/Views/EventList/MidiEventListBox.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Params/MidiParam.h"
#include "MIDI/Params/MidiParamEditors.h"
#include "MIDI/Views/EventList/MidiEventList.h"
#include "MIDI/Views/MidiView.h"
#include "Score/Operations/OperationRecorder.h"

#include <QtWidgets/QListWidget>

#include <algorithm>

namespace ov {

namespace {

// The editors stand out of the row by this much above and below.
constexpr int kEditorOverhang = 2;

} // namespace

// Null means either a column out of range or one with no open editor. The box keeps ownership of
// the window.
CWnd* CMidiEventListBox::GetEditor(int column) const
{
    if (column < 0 || column >= kColumnCount)
        return nullptr;
    return m_editors[static_cast<std::size_t>(column)].get();
}

// Opens an edit only when none is open, so a caller that wants another row must end the current
// one first. The editors are built under m_bBusy, which holds off painting, OnApply and OnCancel
// while the arrays are half filled.
void CMidiEventListBox::StartEditing(int row)
{
    QListWidget* list = GetListWidget();
    CMidiTrackEvent* event = GetEventAt(row);
    if (list == nullptr || event == nullptr || !CanEditTrack() || IsEditing())
        return;
    m_bBusy = true;
    // The event, not the row number, identifies the edit: RepositionEditors and the apply and
    // cancel handlers look its row up again.
    m_pEditedEvent = event;
    const int columns = std::min(kColumnCount, event->GetParamCount());
    for (int column = 0; column < columns; ++column) {
        const auto index = static_cast<std::size_t>(column);
        // The slot takes ownership of the new parameter. A null one leaves the column without an
        // editor.
        m_params[index].reset(event->CreateParam(column));
        CMidiParam* param = m_params[index].get();
        if (param == nullptr)
            continue;
        // The time base goes in before the refresh, so that the refresh already runs under the
        // list's time mode.
        param->SetTimeBase(m_nTimeMode);
        param->Refresh();
        m_editors[index] = param->CreateEditor(m_cells[index], this, kFirstEditorId + static_cast<UINT>(column));
        if (QWidget* widget = m_editors[index] != nullptr ? m_editors[index]->GetSafeHwnd() : nullptr) {
            // Beside the list's viewport, not in it: the editors float
            // above the rows.
            widget->setParent(list->parentWidget());
            // Qt hides a widget when its parent changes, so it has to be shown again.
            widget->show();
        }
    }
    m_bBusy = false;
    RepositionEditors();
}

// Takes each editor's x from its header label and its y from the row, both converted to the
// parent's coordinates. StartEditing and OnSize call it; without an open edit or a row for the
// event it does nothing.
void CMidiEventListBox::RepositionEditors()
{
    QListWidget* list = GetListWidget();
    const CMidiEventList* view = GetView();
    const int row = FindRow(m_pEditedEvent);
    if (!IsEditing() || list == nullptr || view == nullptr || row < 0)
        return;
    const QRect rowRect = list->visualItemRect(list->item(row));
    QWidget* floor = list->parentWidget();
    if (floor == nullptr)
        return;
    // The row in the coordinates of the editors' parent.
    const QPoint rowTopLeft = list->viewport()->mapTo(floor, rowRect.topLeft());
    const QPoint rowRight = list->viewport()->mapTo(floor, QPoint(rowRect.right(), rowRect.top()));
    const int columns = std::min(kColumnCount, m_pEditedEvent->GetParamCount());
    for (int column = 0; column < columns; ++column) {
        CWnd* editor = GetEditor(column);
        const QWidget* label = view->GetHeaderLabel(column);
        QWidget* widget = editor != nullptr ? editor->GetSafeHwnd() : nullptr;
        if (widget == nullptr || label == nullptr)
            continue;
        const int left = floor->mapFromGlobal(label->mapToGlobal(QPoint(0, 0))).x();
        int right = left + label->width();
        if (column == columns - 1)
            right = rowRight.x();
        // A row at y 40 with height 17 gives an editor from 38 to 59, 21 high.
        const int top = rowTopLeft.y() - kEditorOverhang;
        const int bottom = rowTopLeft.y() + rowRect.height() + kEditorOverhang;
        // The width is held at zero if the last label starts to the right of the row's end.
        widget->setGeometry(left, top, std::max(0, right - left), bottom - top);
        widget->raise();
        widget->update();
    }
}

// Closes the edit, writing the values first if asked. They are written only in time mode 1 and
// with a model; otherwise the editors just go.
void CMidiEventListBox::EndEditing(bool apply)
{
    if (!IsEditing())
        return;
    m_bBusy = true;
    CMidiTrackEvent* event = m_pEditedEvent;
    CMidi* model = apply ? event->GetMidi() : nullptr;
    // Must come before the clean-up below, since it works on the parameters and editors that are
    // about to be destroyed.
    const bool changed = model != nullptr && m_nTimeMode == 1 && ApplyMidiEventEdits(*event, m_params, m_editors);
    // The editors go before the parameters they refer to.
    for (std::unique_ptr<CWnd>& editor : m_editors) {
        if (editor != nullptr)
            editor->DestroyWindow();
        editor.reset();
    }
    for (std::unique_ptr<CMidiParam>& param : m_params)
        param.reset();
    m_pEditedEvent = nullptr;
    m_bBusy = false;
    // The views are updated last, with m_bBusy cleared, so that DrawItem does not turn away a
    // repaint this causes.
    if (changed)
        CMidiView::UpdateDocumentViews(*model);
}

void CMidiEventListBox::OnApply()
{
    if (!IsEditing() || m_bBusy)
        return;
    // Looked up now because EndEditing clears m_pEditedEvent. Applying may change the list, so the
    // row is checked against the count again before it is repainted.
    const int row = FindRow(m_pEditedEvent);
    SetRedrawFlag(false);
    EndEditing(true);
    SetRedrawFlag(true);
    if (QListWidget* list = GetListWidget(); list != nullptr && row >= 0 && row < GetCount())
        list->viewport()->update(list->visualItemRect(list->item(row)));
}

void CMidiEventListBox::OnCancel()
{
    if (!IsEditing() || m_bBusy)
        return;
    const int row = FindRow(m_pEditedEvent);
    SetRedrawFlag(false);
    EndEditing(false);
    SetRedrawFlag(true);
    if (QListWidget* list = GetListWidget(); list != nullptr && row >= 0 && row < GetCount())
        list->viewport()->update(list->visualItemRect(list->item(row)));
}

// Returns 1 for a parameter of the open edit and 0 for any other. The pointer is only compared
// until it is found among the held ones, so a stale one is not dereferenced.
LRESULT CMidiEventListBox::OnParamCommitted(CMidiParam* param)
{
    // A message posted before the edit ended may name a parameter that is
    // gone: only the open edit's own parameters are taken.
    const auto own = std::find_if(m_params.begin(), m_params.end(),
                                  [param](const std::unique_ptr<CMidiParam>& held) { return held.get() == param; });
    // Null is tested separately because it would match an empty slot in m_params.
    if (param == nullptr || !IsEditing() || own == m_params.end())
        return 0;
    const int column = param->GetColumn();
    if (column == CMidiTrackEvent::kColumnTime || column == CMidiTrackEvent::kColumnDuration) {
        // The event may move in the list: the edit starts again on the
        // caret row.
        const int caret = GetCaretIndex();
        // This destroys param along with the other parameters, so it must not be used from here
        // on.
        EndEditing(true);
        if (caret >= 0 && caret < GetCount())
            StartEditing(caret);
        return 1;
    }
    // In the other columns just this one parameter is applied and the edit stays open.
    CMidi* model = m_pEditedEvent->GetMidi();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (recorder != nullptr && param->Apply(*recorder))
        CMidiView::UpdateDocumentViews(*model);
    return 1;
}

LRESULT CMidiEventListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kMidiParamChangedMessage)
        return OnParamCommitted(reinterpret_cast<CMidiParam*>(lParam));
    return CListBox::WindowProc(message, wParam, lParam);
}

void CMidiEventListBox::OnSize(UINT nType, int cx, int cy)
{
    RepositionEditors();
    CListBox::OnSize(nType, cx, cy);
}

} // namespace ov
