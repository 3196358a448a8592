/*
 * Collects the mode, target track, repetitions and start time for a paste into a MIDI part. The
 * start time is worked on as ticks in m_nStartTime, while the field shows text that the part
 * formats and parses. Typing updates the ticks at once; leaving the field or using its arrows also
 * snaps them through the parent view. OnInitDialog prepares the time text before the first
 * exchange and fills the track list after it, and OnOK turns the chosen list entry back into a
 * track pointer.
 */
#include "MIDI/Dialogs/MidiPasteDialog.h"

#include "MIDI/Dialogs/MidiNumberField.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiView.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/LambdaEventFilter.h"

#include "ui_MidiPasteDialog.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// Runs a handler for one event type on a field. Each call installs its own filter, so the start
// time field can have one for gaining and one for losing the focus; returning false passes the
// event on.
void OnFocusEvent(QLineEdit* field, QEvent::Type type, std::function<void()> handler)
{
    auto* filter = new LambdaEventFilter(field);
    filter->AddHandler(type, [handler = std::move(handler)](QObject*, QEvent*) {
        handler();
        return false;
    });
    field->installEventFilter(filter);
}

} // namespace

CMidiPasteDialog::CMidiPasteDialog(CMidiPart* part, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pPart(part)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidiPasteDialog>(this);
        Ui::CMidiPasteDialog* pForm = pDialog->GetFormAs<Ui::CMidiPasteDialog>();
        SetControlID(pForm->radioButtonNew, kIdNew, 0);
        SetControlID(pForm->radioButtonAdd, kIdAdd, 0);
        SetControlID(pForm->radioButtonReplace, kIdReplace, 0);
        SetControlID(pForm->radioButtonMove, kIdMove, 0);
        SetControlID(pForm->radioButtonStartFrom, kIdStartFromTrack, 0);
        SetControlID(pForm->radioButtonAllToTrack, kIdAllToTrack, 0);
        SetControlID(pForm->comboBoxTrack, kIdTrack, 0);
        SetControlID(pForm->lineEditRepetitions, kIdRepetitions, 0);
        SetControlID(pForm->scrollBarRepetitions, kIdRepetitionsBar, 0);
        SetControlID(pForm->lineEditStartTime, kIdStartTime, 0);
        SetControlID(pForm->scrollBarStartTime, kIdStartTimeBar, 0);
        OnFocusEvent(pForm->lineEditRepetitions, QEvent::FocusIn, [this] { OnRepetitionsSetFocus(); });
        OnFocusEvent(pForm->lineEditStartTime, QEvent::FocusIn, [this] { OnStartTimeSetFocus(); });
        OnFocusEvent(pForm->lineEditStartTime, QEvent::FocusOut, [this] { OnStartTimeKillFocus(); });
        QObject::connect(pForm->lineEditRepetitions, &QLineEdit::textEdited, this, [this] { OnRepetitionsChange(); });
        QObject::connect(pForm->lineEditStartTime, &QLineEdit::textEdited, this, [this] { OnStartTimeChange(); });
        QObject::connect(pForm->radioButtonStartFrom, &QRadioButton::clicked, this,
                         [this] { OnTargetClicked(kIdStartFromTrack); });
        QObject::connect(pForm->radioButtonAllToTrack, &QRadioButton::clicked, this,
                         [this] { OnTargetClicked(kIdAllToTrack); });
        return pDialog;
    });
}

void CMidiPasteDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdStartTimeBar, m_startTimeBar);
    DDX_Control(pDX, kIdRepetitionsBar, m_repetitionsBar);
    DDX_Control(pDX, kIdStartTime, m_startTimeEdit);
    DDX_Control(pDX, kIdRepetitions, m_repetitionsEdit);
    DDX_Control(pDX, kIdTrack, m_trackList);
    DDX_Text(pDX, kIdRepetitions, m_nRepetitions);
    DDX_Text(pDX, kIdStartTime, m_strStartTime);
    DDX_Radio(pDX, kIdNew, m_nMode);
    if (pDX->m_bSaveAndValidate) {
        // The two target buttons are exchanged by hand: 0 stands for kIdStartFromTrack and 1 for
        // kIdAllToTrack. On saving, anything but a checked kIdStartFromTrack counts as 1.
        m_nAllToTrack = IsDlgButtonChecked(kIdStartFromTrack) != 0 ? 0 : 1;
    } else {
        CheckDlgButton(kIdStartFromTrack, m_nAllToTrack == 0 ? 1 : 0);
        CheckDlgButton(kIdAllToTrack, m_nAllToTrack == 1 ? 1 : 0);
    }
}

BOOL CMidiPasteDialog::OnInitDialog()
{
    // Time and text are set before CDialog::OnInitDialog, whose exchange writes m_strStartTime
    // into the field.
    m_nStartTime = m_nInitialTime;
    m_strStartTime = m_pPart != nullptr ? m_pPart->FormatTick(m_nStartTime) : CString();
    CDialog::OnInitDialog();
    m_trackList.ResetContent();
    const int count = m_pPart != nullptr ? m_pPart->GetTrackCount() : 0;
    int chosen = -1;
    for (int index = 0; index < count; ++index) {
        CMidiTrack* track = m_pPart->GetTrack(index);
        if (track == nullptr)
            continue;
        const int item = m_trackList.AddString(track->GetCaption(false));
        // Skipped null tracks make item positions differ from track indexes, so each item keeps
        // its track pointer for OnOK.
        m_trackList.SetItemDataPtr(item, track);
        if (track == m_pTrack)
            chosen = item;
    }
    m_trackList.SetCurSel(chosen);
    m_startTimeEdit.EmptyUndoBuffer();
    m_repetitionsEdit.EmptyUndoBuffer();
    m_trackList.EnableWindow(m_bTrackChoice);
    if (CWnd* startFrom = GetDlgItem(kIdStartFromTrack))
        startFrom->EnableWindow(m_bTrackChoice);
    // Both bars report to OnVScroll, which tells them apart by the address of the member control.
    QObject::connect(&m_repetitionsBar, &CScrollBar::scrollActionTriggered, this,
                     [this](UINT code, UINT position, CScrollBar* bar) { OnVScroll(code, position, bar); });
    QObject::connect(&m_startTimeBar, &CScrollBar::scrollActionTriggered, this,
                     [this](UINT code, UINT position, CScrollBar* bar) { OnVScroll(code, position, bar); });
    return TRUE;
}

const CMidiView* CMidiPasteDialog::ParentView() const
{
    // The cast gives null when the parent is not a CMidiView; Snapped then returns the tick
    // unchanged.
    return dynamic_cast<const CMidiView*>(GetParent());
}

LONG CMidiPasteDialog::Snapped(LONG tick) const
{
    const CMidiView* view = ParentView();
    return view != nullptr ? view->SnapTime(tick, m_nInitialTime) : tick;
}

void CMidiPasteDialog::ShowStartTime()
{
    if (m_pPart != nullptr)
        m_startTimeEdit.SetWindowText(m_pPart->FormatTick(m_nStartTime));
    m_startTimeEdit.EmptyUndoBuffer();
}

void CMidiPasteDialog::OnRepetitionsSetFocus()
{
    CMidiNumberField::SelectAll(m_repetitionsEdit);
}

void CMidiPasteDialog::OnStartTimeSetFocus()
{
    CMidiNumberField::SelectAll(m_startTimeEdit);
}

void CMidiPasteDialog::OnRepetitionsChange()
{
    CString text;
    m_repetitionsEdit.GetWindowText(text);
    // An empty text is refused as well, although IsPositiveDigits accepts it, so deleting the only
    // digit brings it back.
    if (text.IsEmpty() || !CMidiNumberField::IsPositiveDigits(text))
        CMidiNumberField::Reject(m_repetitionsEdit);
    m_repetitionsEdit.EmptyUndoBuffer();
}

void CMidiPasteDialog::OnStartTimeChange()
{
    CString text;
    m_startTimeEdit.GetWindowText(text);
    // A negative tick marks text that cannot be used; without a part every edit is refused.
    const LONG tick = m_pPart != nullptr ? m_pPart->ParseTick(text) : -1;
    if (tick < 0)
        CMidiNumberField::Reject(m_startTimeEdit);
    else
        m_nStartTime = static_cast<int>(tick);
    m_startTimeEdit.EmptyUndoBuffer();
}

void CMidiPasteDialog::OnStartTimeKillFocus()
{
    if (m_startTimeEdit.GetSafeHwnd() == nullptr || m_pPart == nullptr)
        return;
    CString text;
    m_startTimeEdit.GetWindowText(text);
    const LONG tick = m_pPart->ParseTick(text);
    // Unusable text is left in the field, and m_nStartTime keeps its last good value.
    if (tick < 0)
        return;
    // Snapping happens here and not in OnStartTimeChange, where it would rewrite the text under
    // the user's typing.
    m_nStartTime = static_cast<int>(Snapped(tick));
    ShowStartTime();
}

void CMidiPasteDialog::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == &m_repetitionsBar) {
        CString text;
        m_repetitionsEdit.GetWindowText(text);
        // Text without a number counts as 0, and a negative number is raised to 0 before the
        // conversion to unsigned.
        UINT count = static_cast<UINT>(std::max(0, std::atoi(text)));
        // The up arrow adds and the down arrow subtracts. Raising the count to at least 2 before
        // subtracting keeps the result at 1 or more: 5 gives 4, while 1 and 0 both give 1 without
        // an unsigned wrap.
        if (nSBCode == SB_LINEUP)
            count = std::min(count + 1, kMaxArrowRepetitions);
        else if (nSBCode == SB_LINEDOWN)
            count = std::max(count, 2u) - 1;
        CString shown;
        shown.Format("%u", count);
        m_repetitionsEdit.SetWindowText(shown);
        m_repetitionsEdit.EmptyUndoBuffer();
        return;
    }
    if (pScrollBar == &m_startTimeBar) {
        const CMidiView* view = ParentView();
        // One arrow click moves by the view's snap distance, or by the model's division when the
        // parent is not a MIDI view.
        LONG step = 0;
        if (view != nullptr)
            step = view->GetSnapTicks();
        else if (m_pPart != nullptr)
            step = m_pPart->GetModel().GetDivision();
        LONG tick = m_nStartTime;
        // With a step of 480, going down from 100 gives -380, which is held at 0 before snapping.
        if (nSBCode == SB_LINEUP)
            tick += step;
        else if (nSBCode == SB_LINEDOWN)
            tick = std::max<LONG>(tick - step, 0);
        m_nStartTime = static_cast<int>(Snapped(tick));
        ShowStartTime();
        return;
    }
    CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CMidiPasteDialog::OnTargetClicked(UINT nID)
{
    // Both buttons are set on each click, so exactly one ends up checked and the exchange can
    // derive m_nAllToTrack from kIdStartFromTrack alone.
    const bool allToTrack = nID == kIdAllToTrack;
    CheckDlgButton(kIdAllToTrack, allToTrack ? 1 : 0);
    CheckDlgButton(kIdStartFromTrack, allToTrack ? 0 : 1);
}

void CMidiPasteDialog::OnOK()
{
    // The list is read before CDialog::OnOK closes the dialog, while m_trackList still has its
    // items.
    const int item = m_trackList.GetCurSel();
    m_pTrack = item >= 0 ? static_cast<CMidiTrack*>(m_trackList.GetItemDataPtr(item)) : nullptr;
    // The paste needs a track: without a choice it goes to the first one.
    if (m_pTrack == nullptr && m_pPart != nullptr && m_pPart->GetTrackCount() > 0)
        m_pTrack = m_pPart->GetTrack(0);
    CDialog::OnOK();
}

} // namespace ov
