/*
 * Builds a new selection in a MIDI model from a time range, a track list and a voice or channel
 * list. The handlers keep the controls consistent while the user edits: a non-empty time range
 * goes with at least one selected track, and an empty range with none. ShowTimeFrom and ShowTimeTo
 * enforce this from the time side through SyncWithRange, OnTracksSelChange from the track side,
 * and signal blockers keep the two from calling each other in circles. The model's marks stay as
 * they are until OnOK clears them, marks the chosen tracks and updates the views.
 */
#include "MIDI/Dialogs/MidiSelectionDialog.h"

#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Views/MidiView.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/LambdaEventFilter.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "ui_MidiSelectionDialog.h"

#include <QtCore/QEvent>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <algorithm>
#include <functional>

namespace ov {

namespace {

constexpr LPARAM kSelectionHint = 10;
// The voice colours are consecutive options starting here, so voice 3 reads option 1556.
constexpr UINT kFirstVoiceColour = 1554;
constexpr int kScoreVoiceItems = 4;
constexpr int kChannelItems = 16;

// Both handlers return false so that the event still reaches the edit, which needs it for its own
// focus handling. The filter is a child of the edit and is deleted with it.
void InstallFocusHandlers(QLineEdit* edit, std::function<void()> in, std::function<void()> out)
{
    auto* filter = new LambdaEventFilter(edit);
    filter->AddHandler(QEvent::FocusIn, [in](QObject*, QEvent*) {
        in();
        return false;
    });
    filter->AddHandler(QEvent::FocusOut, [out](QObject*, QEvent*) {
        out();
        return false;
    });
    edit->installEventFilter(filter);
}

// Selecting at once would be lost when the focus comes from a mouse click, because the press that
// follows places the cursor and clears the selection. The zero timer runs after that event.
void SelectFieldLater(CEdit& field)
{
    auto* edit = qobject_cast<QLineEdit*>(field.GetSafeHwnd());
    if (edit == nullptr)
        return;
    // The field is the task's context: a dialog gone before it runs takes
    // the task with it.
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
}

} // namespace

// The view pointer stays null when the parent is not a MIDI view; times are then clamped but not
// snapped.
CMidiSelectionDialog::CMidiSelectionDialog(CMidi* model, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pMidi(model), m_pView(dynamic_cast<CMidiView*>(pParentWnd))
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidiSelectionDialog>(this);
        Ui::CMidiSelectionDialog* pForm = pDialog->GetFormAs<Ui::CMidiSelectionDialog>();
        SetControlID(pForm->checkBoxVoicesAll, kIdAllVoices, 0);
        SetControlID(pForm->listWidgetVoices, kIdVoices, 0);
        SetControlID(pForm->checkBoxTracksAll, kIdAllTracks, 0);
        SetControlID(pForm->listWidgetTracks, kIdTracks, 0);
        SetControlID(pForm->btnAll, kIdSelectEverything, 0);
        SetControlID(pForm->checkBoxFullTime, kIdFullTime, 0);
        SetControlID(pForm->lineEditTimeFrom, kIdTimeFrom, 0);
        SetControlID(pForm->scrollBarTimeFrom, kIdTimeFromBar, 0);
        SetControlID(pForm->lineEditTimeTo, kIdTimeTo, 0);
        SetControlID(pForm->scrollBarTimeTo, kIdTimeToBar, 0);
        // Qt sends clicked and textEdited for user actions, not when code sets a check mark or a
        // text. The lists' itemSelectionChanged also fires for changes made by code, which is why
        // those changes are wrapped in signal blockers.
        QObject::connect(pForm->btnAll, &QAbstractButton::clicked, this, [this] { OnSelectEverything(); });
        QObject::connect(pForm->checkBoxFullTime, &QAbstractButton::clicked, this, [this] { OnFullTime(); });
        QObject::connect(pForm->checkBoxTracksAll, &QAbstractButton::clicked, this, [this] { OnAllTracks(); });
        QObject::connect(pForm->checkBoxVoicesAll, &QAbstractButton::clicked, this, [this] { OnAllVoices(); });
        QObject::connect(pForm->listWidgetTracks, &QListWidget::itemSelectionChanged, this,
                         [this] { OnTracksSelChange(); });
        QObject::connect(pForm->listWidgetVoices, &QListWidget::itemSelectionChanged, this,
                         [this] { OnVoicesSelChange(); });
        QObject::connect(pForm->lineEditTimeFrom, &QLineEdit::textEdited, this, [this] { OnTimeFromChange(); });
        QObject::connect(pForm->lineEditTimeTo, &QLineEdit::textEdited, this, [this] { OnTimeToChange(); });
        InstallFocusHandlers(pForm->lineEditTimeFrom, [this] { OnTimeFromSetFocus(); },
                             [this] { OnTimeFromKillFocus(); });
        InstallFocusHandlers(pForm->lineEditTimeTo, [this] { OnTimeToSetFocus(); }, [this] { OnTimeToKillFocus(); });
        return pDialog;
    });
}

void CMidiSelectionDialog::DoDataExchange(CDataExchange* pDX)
{
    // The text and check members only mirror the controls here. The handlers read the controls
    // themselves and work with the tick values in m_nTimeFrom and m_nTimeTo.
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdVoices, m_voices);
    DDX_Control(pDX, kIdTimeFromBar, m_fromBar);
    DDX_Control(pDX, kIdTimeToBar, m_toBar);
    DDX_Control(pDX, kIdTimeFrom, m_fromEdit);
    DDX_Text(pDX, kIdTimeFrom, m_strTimeFrom);
    DDX_Control(pDX, kIdTimeTo, m_toEdit);
    DDX_Text(pDX, kIdTimeTo, m_strTimeTo);
    DDX_Control(pDX, kIdTracks, m_tracks);
    DDX_Check(pDX, kIdAllTracks, m_bAllTracks);
    DDX_Check(pDX, kIdFullTime, m_bFullTime);
    DDX_Check(pDX, kIdAllVoices, m_bAllVoices);
}

BOOL CMidiSelectionDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Connected after the base call, whose exchange attaches the scroll bars to their widgets.
    for (CScrollBar* bar : { &m_fromBar, &m_toBar })
        QObject::connect(bar, &CScrollBar::scrollActionTriggered, this,
                         [this](UINT code, UINT position, CScrollBar* source) { OnVScroll(code, position, source); });
    if (m_pMidi == nullptr)
        return TRUE;
    m_voices.InstallItemDelegate();
    m_nTimeMin = 0;
    m_nTimeMax = static_cast<int>(m_pMidi->GetLength());
    {
        // Without the blocker, selecting the first marked track would run OnTracksSelChange, which
        // would find the initial times -1 and -1 to be an empty range and open it to the whole
        // piece.
        const QSignalBlocker blocker(m_tracks.GetSafeHwnd());
        for (CMidiTrack* track = m_pMidi->GetNextTrack(nullptr); track != nullptr;
             track = m_pMidi->GetNextTrack(track)) {
            const int index = m_tracks.AddString(track->GetCaption(false));
            // The list only borrows the track pointer, which OnOK reads back, so the tracks must
            // outlive the dialog.
            m_tracks.SetItemDataPtr(index, track);
            if (track->IsMarked())
                m_tracks.SetSel(index, TRUE);
        }
    }
    {
        const QSignalBlocker blocker(m_voices.GetSafeHwnd());
        const IPropertiesOwner* settings = GetAppPropertiesOwner();
        const bool score = m_pMidi->GetScore() != nullptr;
        const int count = score ? kScoreVoiceItems : kChannelItems;
        for (int number = 1; number <= count; ++number) {
            CString text;
            text.Format(" %2u", static_cast<unsigned>(number));
            // Labels count from 1 but list indexes and channels from 0: the item labelled 3 has
            // index 2, takes the colour of channel 2 and later sets bit 2 of the voice mask.
            COLORREF colour = CMidiPortSetup::GetChannelColor(number - 1);
            if (score)
                colour = settings != nullptr ? settings->GetOptionDword(kFirstVoiceColour + number - 1) : 0;
            m_voices.AddColor(colour, text);
        }
    }
    CheckBox(kIdAllVoices, 1);
    // CheckBox runs no handler, so the voice list is cleared and hidden by this direct call.
    OnAllVoices();
    return TRUE;
}

int CMidiSelectionDialog::ReadTime(CEdit& field) const
{
    CString text;
    field.GetWindowText(text);
    return m_pMidi != nullptr ? static_cast<int>(m_pMidi->ParseTick(text)) : -1;
}

void CMidiSelectionDialog::ShowTime(CEdit& field, int time)
{
    if (m_pMidi == nullptr)
        return;
    const QSignalBlocker blocker(field.GetSafeHwnd());
    field.SetWindowText(m_pMidi->FormatTick(time));
}

void CMidiSelectionDialog::ShowTimeFrom()
{
    ShowTime(m_fromEdit, m_nTimeFrom);
    SyncWithRange();
}

void CMidiSelectionDialog::ShowTimeTo()
{
    ShowTime(m_toEdit, m_nTimeTo);
    SyncWithRange();
}

bool CMidiSelectionDialog::AnyTrackSelected() const
{
    return m_tracks.GetSelCount() > 0;
}

bool CMidiSelectionDialog::AllTracksSelected() const
{
    // An empty list counts as fully selected, since 0 equals 0.
    return m_tracks.GetSelCount() == m_tracks.GetCount();
}

void CMidiSelectionDialog::SelectAllTracks(bool select)
{
    // SyncWithRange calls this, and an unblocked change would run OnTracksSelChange, which can
    // lead back to SyncWithRange.
    const QSignalBlocker blocker(m_tracks.GetSafeHwnd());
    // With no tracks the last index would be -1.
    if (m_tracks.GetCount() > 0)
        m_tracks.SelItemRange(select ? TRUE : FALSE, 0, m_tracks.GetCount() - 1);
}

void CMidiSelectionDialog::CheckBox(int id, int check)
{
    CWnd* box = GetDlgItem(id);
    // QSignalBlocker accepts null, so a control that is not found needs no special case here.
    const QSignalBlocker blocker(box != nullptr ? box->GetSafeHwnd() : nullptr);
    CheckDlgButton(id, static_cast<UINT>(check));
}

// Lets the tracks follow the times. With no track selected, a range of 0 to 480 selects them all;
// a range of 480 to 480 is empty and deselects them all. A partial track selection is left alone
// while the range is not empty.
void CMidiSelectionDialog::SyncWithRange()
{
    CheckBox(kIdFullTime, m_nTimeFrom == m_nTimeMin && m_nTimeTo == m_nTimeMax ? 1 : 0);
    if (m_nTimeFrom < m_nTimeTo && !AnyTrackSelected())
        SelectAllTracks(true);
    else if (m_nTimeFrom >= m_nTimeTo && AnyTrackSelected())
        SelectAllTracks(false);
}

// Clamping comes after snapping because a grid step can lie outside the piece: with a length of
// 1900, a time snapped to 1920 comes back to 1900. A negative limit means that none is set.
int CMidiSelectionDialog::SnapAndClamp(int time, int reference) const
{
    if (m_pView != nullptr)
        time = static_cast<int>(m_pView->SnapTime(time, reference));
    if (m_nTimeMin >= 0)
        time = std::max(time, m_nTimeMin);
    if (m_nTimeMax >= 0)
        time = std::min(time, m_nTimeMax);
    return time;
}

void CMidiSelectionDialog::OnTimeFromSetFocus()
{
    SelectFieldLater(m_fromEdit);
}

void CMidiSelectionDialog::OnTimeToSetFocus()
{
    SelectFieldLater(m_toEdit);
}

// Runs on each edit by the user. A readable time is stored as typed, without snapping, which waits
// until the field loses focus so that it does not interfere with typing. For an unreadable one the
// stored time stays and the edit is undone where possible.
void CMidiSelectionDialog::CheckTimeText(CEdit& field, int& time)
{
    const int value = ReadTime(field);
    if (value >= 0) {
        time = value;
        return;
    }
    if (field.CanUndo())
        field.Undo();
    MessageBeep(0);
    SelectFieldLater(field);
}

void CMidiSelectionDialog::OnTimeFromChange()
{
    CheckTimeText(m_fromEdit, m_nTimeFrom);
}

void CMidiSelectionDialog::OnTimeToChange()
{
    CheckTimeText(m_toEdit, m_nTimeTo);
}

void CMidiSelectionDialog::OnTimeFromKillFocus()
{
    // Focus can also be lost while the window is going away, when the field may no longer have a
    // widget.
    if (m_fromEdit.GetSafeHwnd() == nullptr)
        return;
    const int value = ReadTime(m_fromEdit);
    if (value < 0)
        return;
    m_nTimeFrom = SnapAndClamp(value, 0);
    ShowTimeFrom();
    // The bound just entered wins and pushes the other one along: From 960 with To at 480 makes
    // both 960. That range is empty, so SyncWithRange deselects the tracks.
    if (m_nTimeTo < m_nTimeFrom) {
        m_nTimeTo = m_nTimeFrom;
        ShowTimeTo();
    }
}

void CMidiSelectionDialog::OnTimeToKillFocus()
{
    if (m_toEdit.GetSafeHwnd() == nullptr)
        return;
    const int value = ReadTime(m_toEdit);
    if (value < 0)
        return;
    m_nTimeTo = SnapAndClamp(value, 0);
    ShowTimeTo();
    // The mirror case: To 480 with From at 960 pulls From down to 480.
    if (m_nTimeTo < m_nTimeFrom) {
        m_nTimeFrom = m_nTimeTo;
        ShowTimeFrom();
    }
}

void CMidiSelectionDialog::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const int id = pScrollBar != nullptr ? pScrollBar->GetDlgCtrlID() : 0;
    if (id != kIdTimeFromBar && id != kIdTimeToBar) {
        CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    // One arrow click moves by the view's snap grid, or by the model's division when no view
    // opened the dialog.
    int step = 1;
    if (m_pView != nullptr)
        step = static_cast<int>(m_pView->GetSnapTicks());
    else if (m_pMidi != nullptr)
        step = m_pMidi->GetDivision();
    const bool from = id == kIdTimeFromBar;
    // References let one code path serve both bars: writing bound or other changes the member
    // itself.
    int& bound = from ? m_nTimeFrom : m_nTimeTo;
    int& other = from ? m_nTimeTo : m_nTimeFrom;
    const int value = bound;
    int moved = value;
    // The up arrow means later and the down arrow earlier, not below 0. Other scroll codes leave
    // the time where it is apart from snapping and clamping.
    if (nSBCode == SB_LINEUP)
        moved = value + step;
    else if (nSBCode == SB_LINEDOWN)
        moved = std::max(value - step, 0);
    bound = SnapAndClamp(moved, value);
    const int otherBefore = other;
    // The moved bound pushes the other: with both at 480 and a step of 240, raising From to 720
    // takes To to 720 as well.
    if (m_nTimeTo < m_nTimeFrom)
        other = bound;
    if (from)
        ShowTimeFrom();
    else
        ShowTimeTo();
    if (other != otherBefore) {
        if (from)
            ShowTimeTo();
        else
            ShowTimeFrom();
    }
}

void CMidiSelectionDialog::OnFullTime()
{
    m_nTimeFrom = m_nTimeMin;
    // The box is read before the times are shown, because SyncWithRange sets it again. Unchecking
    // leaves an empty range at the start, which also deselects the tracks.
    m_nTimeTo = IsDlgButtonChecked(kIdFullTime) != 0 ? m_nTimeMax : m_nTimeMin;
    ShowTimeFrom();
    ShowTimeTo();
}

void CMidiSelectionDialog::OnAllTracks()
{
    SelectAllTracks(IsDlgButtonChecked(kIdAllTracks) != 0);
    // SelectAllTracks blocks the list's signals, so the handler has to be called directly.
    OnTracksSelChange();
}

void CMidiSelectionDialog::OnTracksSelChange()
{
    // Lets the times follow the tracks: a first selected track opens an empty range to the whole
    // piece, and dropping the last one closes the range.
    if (AnyTrackSelected() && m_nTimeFrom >= m_nTimeTo) {
        m_nTimeFrom = m_nTimeMin;
        m_nTimeTo = m_nTimeMax;
        ShowTimeFrom();
        ShowTimeTo();
    } else if (!AnyTrackSelected() && m_nTimeFrom < m_nTimeTo) {
        // Must precede the Show calls. With 480 to 960 still in place and no track selected,
        // SyncWithRange would select every track again.
        m_nTimeTo = m_nTimeFrom;
        ShowTimeFrom();
        ShowTimeTo();
    }
    CheckBox(kIdAllTracks, AllTracksSelected() ? 1 : 0);
}

void CMidiSelectionDialog::OnAllVoices()
{
    // Clearing the list unblocked would run OnVoicesSelChange, which would check the box again and
    // call back into this method.
    const QSignalBlocker blocker(m_voices.GetSafeHwnd());
    if (IsDlgButtonChecked(kIdAllVoices) != 0) {
        if (m_voices.GetCount() > 0)
            m_voices.SelItemRange(FALSE, 0, m_voices.GetCount() - 1);
        m_voices.ShowWindow(SW_HIDE);
    } else {
        if (m_voices.GetCount() > 0)
            m_voices.SelItemRange(FALSE, 0, m_voices.GetCount() - 1);
        // Starts the visible list with one voice selected, since an empty selection stands for all
        // voices.
        m_voices.SetSel(0, TRUE);
        m_voices.ShowWindow(SW_SHOW);
    }
}

void CMidiSelectionDialog::OnVoicesSelChange()
{
    // Deselecting the last voice switches back to all voices and hides the list.
    if (m_voices.GetSelCount() > 0)
        return;
    {
        CheckBox(kIdAllVoices, 1);
    }
    OnAllVoices();
}

void CMidiSelectionDialog::OnSelectEverything()
{
    // OnOK decides by these two boxes, so the lists and times need no update before it runs.
    CheckBox(kIdFullTime, 1);
    CheckBox(kIdAllTracks, 1);
    OnOK();
}

void CMidiSelectionDialog::OnOK()
{
    if (m_pMidi == nullptr) {
        CDialog::OnOK();
        return;
    }
    const bool allTracks = IsDlgButtonChecked(kIdAllTracks) != 0;
    const bool fullTime = IsDlgButtonChecked(kIdFullTime) != 0;
    // The old marks go first, so the result replaces the selection instead of adding to it.
    m_pMidi->UnmarkAll(true);
    m_nVoiceMask = 0;
    if (IsDlgButtonChecked(kIdAllVoices) == 0) {
        // Each selected item sets the bit of its index: items 0 and 2 give 1 + 4 = 5. The limit of
        // 32 matches the width of the mask, beyond which the shift would be undefined.
        for (int index = 0; index < m_voices.GetCount() && index < 32; ++index) {
            if (m_voices.GetSel(index) > 0)
                m_nVoiceMask |= 1u << index;
        }
    }
    // No bit set means no restriction, so the mask becomes all ones.
    if (m_nVoiceMask == 0)
        m_nVoiceMask = 0xFFFFFFFFu;
    for (int index = 0; index < m_tracks.GetCount(); ++index) {
        if (!allTracks && m_tracks.GetSel(index) <= 0)
            continue;
        auto* track = static_cast<CMidiTrack*>(m_tracks.GetItemDataPtr(index));
        if (track == nullptr)
            continue;
        if (fullTime) {
            track->MarkAll(true);
            continue;
        }
        // A range from the part's end on would read as open and take the
        // whole track: such a track has nothing in the range.
        const CMidiPart* part = track->GetPart();
        if (m_nTimeFrom >= 0 && part != nullptr && m_nTimeFrom >= part->GetEndTick())
            continue;
        track->MarkRange(m_nTimeFrom, m_nTimeTo, m_nVoiceMask);
    }
    // Sent once after all tracks are marked, so the views do not redraw a half-built selection.
    if (IMidiDocument* document = m_pMidi->GetDocument())
        document->UpdateMidiViews(nullptr, kSelectionHint, nullptr);
    CDialog::OnOK();
}

} // namespace ov
