// CTrPlayRow: the row's widgets, their setup by column, what each column
// shows and the program's list of rows. The edits are in TrPlayRowEdits.cpp.

#include "MIDI/Dialogs/TrPlayRow.h"

#include "MIDI/Dialogs/TrPlDlg.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Console/OVQtMidiConsoleChannelsWidget.h"
#include "QtKit/Themes/OVQtStyledComboBox.h"
#include "QtKit/Themes/Theme.h"
#include "Score/Parts/InstrumentNames.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"

#include "ui_TrPlayCtrls.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QStringList>
#include <QtWidgets/QLineEdit>

#include <map>
#include <utility>

namespace ov {

namespace {

// The check boxes' and the sliders' pictures.
constexpr int kRowCheckPictures = 647968;
constexpr int kRowSliderPictures = 647969;
// The name sets of a model without a score: General MIDI programs and
// drums.
constexpr int kRowProgramNames = 0;
constexpr int kRowDrumNames = 7;
// The reach in both directions, which makes 49 items from 24 down to -24.
constexpr int kRowTranspositionItems = 24;

// The 128 program or drum names of a name set. Every row of the strip
// shows them: they are made once a set (the custom sets, 6 and 12, each
// time, as they may be read again).
QStringList ProgramNames(bool drums, int nameSet)
{
    // Shared by all rows without a lock, which is enough on the GUI thread. The lists are
    // implicitly shared by Qt, so returning one by value copies no strings.
    static std::map<std::pair<bool, int>, QStringList> made;
    const bool custom = nameSet == 6 || nameSet == 12;
    const auto found = made.find({ drums, nameSet });
    if (!custom && found != made.end())
        return found->second;
    QStringList names;
    for (int program = 0; program < 128; ++program)
        names << QString::fromUtf8(drums ? GetDrumName(program, nameSet) : GetInstrumentName(program, nameSet));
    if (!custom)
        made[{ drums, nameSet }] = names;
    return names;
}

// The head of the list that links all rows of the program, whichever strip they are on. It is
// returned by reference so that the constructor and destructor can replace it.
CTrPlayRow*& FirstRow()
{
    static CTrPlayRow* first = nullptr;
    return first;
}

// A missing track and a track without a part both give null, which callers treat as a row without
// a model.
CMidi* RowModel(const CMidiTrack* track)
{
    const CMidiPart* part = track != nullptr ? track->GetPart() : nullptr;
    return part != nullptr ? &part->GetModel() : nullptr;
}

// The row's widget for a column, in grid column order, with the grid
// column; -1 for a widget that is never placed.
struct SRowPlace {
    int kind;
    int gridColumn;
};

// Columns with one fixed cell. The part name and the lock are placed in Create, as they depend on
// the score, and so are the two containers for volume and panorama.
constexpr SRowPlace kRowPlaces[] = {
    { CTrPlayRow::kTrack, 0 },  { CTrPlayRow::kVoice, 1 },       { CTrPlayRow::kChannel, 3 },
    { CTrPlayRow::kPort, 4 },   { CTrPlayRow::kInstrument, 6 },  { CTrPlayRow::kMute, 7 },
    { CTrPlayRow::kSolo, 8 },   { CTrPlayRow::kTransposition, 11 },
};

} // namespace

// Links the row in, makes its widgets under a holder of its own and binds a control object to
// each. The row shows nothing of a track until Create places the widgets in the strip and fills
// them.
CTrPlayRow::CTrPlayRow(int row, OVQtMidiConsoleChannelsWidget* strip)
    : m_pStrip(strip), m_pHolder(std::make_unique<QWidget>()), m_pForm(std::make_unique<Ui::CTrPlayCtrls>()),
      m_nRow(row)
{
    // The new row becomes the head, so a walk meets the newest row first. The old head has to be
    // read before it is replaced.
    m_pNext = FirstRow();
    if (m_pNext != nullptr)
        m_pNext->m_pPrevious = this;
    FirstRow() = this;

    m_pForm->setupUi(m_pHolder.get());
    m_pForm->cbPartName->lineEdit()->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    for (OVQtStyledComboBox* list : { m_pForm->cbChan, m_pForm->cbPort, m_pForm->cbTransp, m_pForm->cbInstrument })
        list->SetArrowVisible(false);
    // Each row takes 16 IDs, one per widget: row 0 starts at kFirstId, row 1 at kFirstId + 16. The
    // widget's column kind is the offset inside the block.
    const UINT base = kFirstId + 16 * static_cast<UINT>(row);
    // The order must be that of the column kinds and of the controls array below, since one index
    // serves for the ID, the widget and the control. GetColumnWidget repeats the same order.
    QWidget* widgets[kColumns] = { m_pForm->labelTrack,      m_pForm->btnVoice,     m_pForm->labelPartName,
                                   m_pForm->lineEditPartName, m_pForm->cbPartName,  m_pForm->cbChan,
                                   m_pForm->cbPort,          m_pForm->checkBoxLock, m_pForm->cbInstrument,
                                   m_pForm->checkBoxMute,    m_pForm->checkBoxSolo, m_pForm->sliderVolume,
                                   m_pForm->labelVolume,     m_pForm->sliderPan,    m_pForm->labelPan,
                                   m_pForm->cbTransp };
    for (int kind = 0; kind < kColumns; ++kind)
        SetControlID(widgets[kind], static_cast<int>(base) + kind, 0);
    CWnd* controls[kColumns] = { &m_trackLabel, &m_voiceButton, &m_partNameLabel, &m_partNameEdit, &m_partNames,
                                 &m_channel,    &m_port,        &m_lock,          &m_instrument,   &m_mute,
                                 &m_solo,       &m_volumeBar,   &m_volumeLabel,   &m_panBar,       &m_panLabel,
                                 &m_transposition };
    for (int kind = 0; kind < kColumns; ++kind) {
        controls[kind]->Attach(widgets[kind]);
        // The port's control is attached like the others but gets no entry in m_controls, so code
        // that reads that table must expect the port's entry to be unset.
        if (kind != kPort)
            m_controls[static_cast<std::size_t>(kind)] = controls[kind];
    }
    // This label gets no cell in the strip; the part name is shown by the list or the edit field
    // instead.
    m_pForm->labelPartName->hide();
}

CTrPlayRow::~CTrPlayRow()
{
    // The row before it, or the head if there is none, takes over the next row. With A, B and C
    // linked, deleting B joins A and C, and deleting A makes B the head.
    if (m_pPrevious != nullptr)
        m_pPrevious->m_pNext = m_pNext;
    else if (FirstRow() == this)
        FirstRow() = m_pNext;
    if (m_pNext != nullptr)
        m_pNext->m_pPrevious = m_pPrevious;
}

CTrPlayRow* CTrPlayRow::GetFirst()
{
    return FirstRow();
}

QWidget* CTrPlayRow::GetColumnWidget(int kind) const
{
    if (kind < 0 || kind >= kColumns)
        return nullptr;
    QWidget* widgets[kColumns] = { m_pForm->labelTrack,      m_pForm->btnVoice,     m_pForm->labelPartName,
                                   m_pForm->lineEditPartName, m_pForm->cbPartName,  m_pForm->cbChan,
                                   m_pForm->cbPort,          m_pForm->checkBoxLock, m_pForm->cbInstrument,
                                   m_pForm->checkBoxMute,    m_pForm->checkBoxSolo, m_pForm->sliderVolume,
                                   m_pForm->labelVolume,     m_pForm->sliderPan,    m_pForm->labelPan,
                                   m_pForm->cbTransp };
    return widgets[kind];
}

// Looked up through the track on each call, so it is false until Create has stored a track.
bool CTrPlayRow::HasScore() const
{
    const CMidi* model = RowModel(m_pTrack);
    return model != nullptr && model->GetScore() != nullptr;
}

void CTrPlayRow::SetCheckImages(CMCCheckBox& box, bool solo)
{
    const CTheme& theme = GetCurrentTheme();
    auto image = [&theme](int state) { return theme.GetIconBitmapId(kRowCheckPictures, state, 0, false); };
    // The normal picture last: the box's style sheet is made once.
    box.SetHoverImages(image(kStateMouseOver), 0, 0);
    // A disabled solo box keeps the normal picture, while the other boxes change to the disabled
    // one.
    box.SetDisabledImages(solo ? image(kStateNormal) : image(kStateDisabled), 0, 0);
    box.SetImages(image(kStateNormal), image(kStatePressed), 0, 0, 0, 0);
}

// Puts the row's widgets into the strip, fills the lists and ranges of the requested columns and
// then shows the instrument's values. The track and instrument are stored, not owned, and either
// may be null, in which case the columns are set up but show no values.
int CTrPlayRow::Create(const CRect& rect, UINT baseId, CTrPlDlg* container, CMidiTrack* track,
                       CMidiInstrument* instrument, const SColumn* columns, int count)
{
    // Each column starts out standing for itself; the loop below then replaces the entries of the
    // columns the caller names.
    for (int kind = 0; kind < kColumns; ++kind)
        m_columns[static_cast<std::size_t>(kind)] = { kind, 0 };
    m_pTrack = track;
    m_pInstrument = instrument;
    m_rect = rect;
    m_pContainer = container;
    m_nBaseId = baseId;
    // Has to follow the assignment of m_pTrack, because HasScore reaches the model through it.
    const bool score = HasScore();

    // The grid row must exist before widgets are put into its cells.
    m_pStrip->InsertRow(m_nRow);
    for (const SRowPlace& place : kRowPlaces)
        m_pStrip->SetCellWidget(GetColumnWidget(place.kind), m_nRow, place.gridColumn, Qt::AlignHCenter);
    // With a score the part name is a list to choose from and the row has a lock. Without one the
    // name is a plain edit field and there is no lock. The widgets not used are hidden, as they
    // get no cell.
    if (score) {
        m_pStrip->SetCellWidget(m_pForm->cbPartName, m_nRow, 2, Qt::AlignHCenter);
        m_pStrip->SetCellWidget(m_pForm->checkBoxLock, m_nRow, OVQtMidiConsoleChannelsWidget::kLockColumn,
                                Qt::AlignHCenter);
        m_pForm->lineEditPartName->hide();
    } else {
        m_pStrip->SetCellWidget(m_pForm->lineEditPartName, m_nRow, 2, Qt::AlignHCenter);
        m_pForm->cbPartName->hide();
        m_pForm->checkBoxLock->hide();
    }
    // The sliders and their value labels get no cells of their own; these two containers are what
    // the grid holds.
    m_pStrip->SetCellWidget(m_pForm->widgetVolume, m_nRow, 9, Qt::Alignment());
    m_pStrip->SetCellWidget(m_pForm->widgetPanorama, m_nRow, 10, Qt::Alignment());

    const CString name = track != nullptr ? track->GetName() : CString();
    const CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
    const CTheme& theme = GetCurrentTheme();
    const QFont font = m_pStrip->font();
    // Both limits count: a caller's count above kColumns is cut off.
    for (int index = 0; index < count && index < kColumns; ++index) {
        const SColumn column = columns[index];
        switch (column.kind) {
        case kTrack: m_pForm->labelTrack->setFont(font); break;
        case kVoice:
            m_pForm->btnVoice->setFont(font);
            // A neutral number until RefreshColumns sets the real one with its colour.
            m_voiceButton.SetNumber(0);
            break;
        case kPartLabel:
            m_pForm->labelPartName->setFont(font);
            m_partNameLabel.SetWindowText(name);
            break;
        case kPartEdit:
            if (!score) {
                m_pForm->lineEditPartName->setFont(font);
                // Without the blocker, setting the text here could be taken for a new name typed
                // by the user.
                const QSignalBlocker blocker(m_pForm->lineEditPartName);
                m_partNameEdit.SetWindowText(name);
            }
            break;
        case kPartList:
            if (score) {
                m_pForm->cbPartName->setFont(font);
                FillPartNames();
            }
            break;
        case kChannel: {
            const QSignalBlocker blocker(m_pForm->cbChan);
            // The text runs from 1 to 16 and the item index from 0 to 15, which is the channel
            // number the instrument keeps.
            for (int channel = 1; channel <= 16; ++channel) {
                CString text;
                text.Format("%2d", channel);
                m_channel.AddString(text);
            }
            m_pForm->cbChan->setFont(font);
            break;
        }
        case kPort: {
            const QSignalBlocker blocker(m_pForm->cbPort);
            m_port.ResetContent();
            // Only the ports the enabled mask can name are offered: a later
            // port's bit would alias a lower one.
            for (const CMidiPortInfo& port : setup.GetPorts()) {
                if (port.GetId() == CMidiPortInfo::kMapperId || !port.HasMaskBit())
                    continue;
                CString text;
                // The letter comes from the port's ID: 0 gives A, 2 gives C.
                text.Format("%c", 'A' + port.GetId());
                const int item = m_port.AddString(text);
                // Skipped ports make the item index differ from the port's slot. SelectPort
                // therefore compares the instrument's device with this item data, not with the
                // index.
                m_port.SetItemData(item, static_cast<DWORD_PTR>(port.GetSlot()));
                m_port.SetItemEnabled(item, port.IsEnabled(setup.GetEnabledMask()) ? TRUE : FALSE);
            }
            m_pForm->cbPort->setFont(font);
            break;
        }
        case kLock:
            if (score)
                SetCheckImages(m_lock, false);
            break;
        case kInstrument: FillInstruments(); break;
        case kMute: SetCheckImages(m_mute, false); break;
        case kSolo: SetCheckImages(m_solo, true); break;
        case kVolume:
        case kPan: {
            // Volume and pan are set up alike and differ only in the bar and the adapter they use.
            CMCScrollBar& adapter = column.kind == kVolume ? m_volumeAdapter : m_panAdapter;
            adapter.Attach(column.kind == kVolume ? &m_volumeBar : &m_panBar);
            adapter.SetSliderImages(theme.GetSliderBitmapId(kRowSliderPictures, kSliderTrack),
                                    theme.GetSliderBitmapId(kRowSliderPictures, kSliderThumb),
                                    theme.GetSliderBitmapId(kRowSliderPictures, kSliderThumbPressed),
                                    theme.GetSliderBitmapId(kRowSliderPictures, kSliderThumbMouseOver),
                                    theme.GetSliderBitmapId(kRowSliderPictures, kSliderThumbDisabled));
            // The range is in place before RefreshColumns sets the position at the end of Create.
            adapter.SetScrollRange(0, 127);
            break;
        }
        case kVolumeLabel: m_pForm->labelVolume->setFont(font); break;
        case kPanLabel: m_pForm->labelPan->setFont(font); break;
        case kTransposition: {
            const QSignalBlocker blocker(m_pForm->cbTransp);
            m_transposition.ResetContent();
            // Counts down so that the highest value is on top: 24 is item 0, 0 is item 24 and -24
            // is item 48. RefreshColumns works out the item from this order.
            for (int value = kRowTranspositionItems; value >= -kRowTranspositionItems; --value) {
                CString text;
                text.Format("%d", value);
                const int item = m_transposition.AddString(text);
                // The step through LONG_PTR widens the number with its sign, so -5 can be read
                // back from the item data as -5.
                m_transposition.SetItemData(item, static_cast<DWORD_PTR>(static_cast<LONG_PTR>(value)));
            }
            break;
        }
        // Leaves out the assignment after the switch, so an unknown kind is never used as an index
        // into m_columns.
        default: continue;
        }
        m_columns[static_cast<std::size_t>(column.kind)] = column;
    }
    // All lists must be filled by now, because the refresh selects items in them.
    RefreshColumns(kTrack, kTransposition);
    return 1;
}

// Fills the list with the names of the staves in use and then with the names of the score's
// templates. It is called again on a refresh, so it starts from an empty list. Without a score it
// does nothing.
void CTrPlayRow::FillPartNames()
{
    const CMidi* model = RowModel(m_pTrack);
    const CScore* score = model != nullptr ? model->GetScore() : nullptr;
    if (score == nullptr)
        return;
    // Emptying and filling the list changes its current item, which must not count as a choice of
    // a name.
    const QSignalBlocker blocker(m_pForm->cbPartName);
    m_partNames.ResetContent();
    // The staves the model plays, through their voices' instruments.
    for (int partIndex = 0; partIndex < model->GetPartCount(); ++partIndex) {
        const CMidiPart* part = model->GetPart(partIndex);
        for (int trackIndex = 0; trackIndex < part->GetTrackCount(); ++trackIndex) {
            for (const auto& [instrument, uses] : part->GetTrack(trackIndex)->GetEventUses()) {
                // Instruments without uses are passed over, and an instrument need not have a
                // staff.
                const CStaff* staff = uses > 0 ? instrument->GetStaff() : nullptr;
                const CString name = staff != nullptr ? staff->GetOwnName() : CString();
                // Several voices can lead to the same staff, so a name already in the list is not
                // added again.
                if (!name.IsEmpty() && m_partNames.FindStringExact(-1, name) < 0)
                    m_partNames.AddString(name);
            }
        }
    }
    const CInstrumentTemplateList& templates = score->GetInstrumentTemplates();
    for (int row = 0; row < templates.GetCount(); ++row)
        m_partNames.AddString(TemplateName(templates.GetTemplate(row)));
}

// Fills the list with the 128 names of the drum set or the program set, depending on whether the
// instrument is percussion. The names are in program order, so the item index is the program
// number, and RefreshColumns selects by it.
void CTrPlayRow::FillInstruments()
{
    const CMidi* model = RowModel(m_pTrack);
    const CScore* score = model != nullptr ? model->GetScore() : nullptr;
    const int programNames = score != nullptr ? score->GetInstrumentTemplates().GetInstrumentNameSet() : kRowProgramNames;
    const int drumNames = score != nullptr ? score->GetInstrumentTemplates().GetDrumNameSet() : kRowDrumNames;
    const bool drums = m_pInstrument != nullptr && m_pInstrument->IsPercussion();
    const QSignalBlocker blocker(m_pForm->cbInstrument);
    // Read before the list is emptied. As every name set has 128 entries, the same index still
    // means the same program when the names change.
    const int selected = m_instrument.GetCurSel();
    m_instrument.ResetContent();
    // The whole list goes to the Qt widget in one call instead of name by name.
    m_pForm->cbInstrument->addItems(ProgramNames(drums, drums ? drumNames : programNames));
    if (selected >= 0)
        m_instrument.SetCurSel(selected);
}

// Enables the ports the mask allows and selects the instrument's own. If that one is disabled, the
// nearest enabled port above it in the list is shown. With A, B and C in slots 0 to 2 and only A
// and C enabled, a device of 1 shows A; with only C enabled there is none before B, so B itself is
// selected. The instrument's device is not changed.
void CTrPlayRow::SelectPort()
{
    if (m_pInstrument == nullptr)
        return;
    const CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
    const DWORD mask = setup.GetEnabledMask();
    const QSignalBlocker blocker(m_pForm->cbPort);
    // Stays -1 when no item has the instrument's device; then nothing is selected.
    int own = -1;
    int enabledBefore = -1;
    for (int item = 0; item < m_port.GetCount(); ++item) {
        const int device = static_cast<int>(m_port.GetItemData(item));
        // The range is tested first because shifting a 32-bit mask by a negative count or by 32 or
        // more is undefined.
        const bool enabled = device >= 0 && device < 32 && (mask >> device & 1) != 0;
        m_port.SetItemEnabled(item, enabled ? TRUE : FALSE);
        if (device == static_cast<int>(m_pInstrument->GetDevice())) {
            own = enabled ? item : (enabledBefore >= 0 ? enabledBefore : item);
            break;
        }
        if (enabled)
            enabledBefore = item;
    }
    // The first loop stops at the instrument's port, so the items after it still need their state.
    // If an earlier port was chosen, those between are merely set again. When no port matched, the
    // first loop has already covered the list.
    for (int item = own + 1; own >= 0 && item < m_port.GetCount(); ++item) {
        const int device = static_cast<int>(m_port.GetItemData(item));
        m_port.SetItemEnabled(item, device >= 0 && device < 32 && (mask >> device & 1) != 0 ? TRUE : FALSE);
    }
    m_port.SetCurSel(own);
}

// Shows the instrument's present values in the columns from first to last, both included. Bounds
// outside the table are cut, so a caller can pass a wide range. Lists and the name field are
// changed under signal blockers, so showing a value does not start an edit.
int CTrPlayRow::RefreshColumns(int first, int last)
{
    const CMidi* model = RowModel(m_pTrack);
    const bool score = model != nullptr && model->GetScore() != nullptr;
    for (int index = std::max(first, 0); index <= last && index < kColumns; ++index) {
        const int kind = m_columns[static_cast<std::size_t>(index)].kind;
        // A row without a track or an instrument has nothing to show and keeps its present
        // contents.
        if (m_pInstrument == nullptr || m_pTrack == nullptr)
            break;
        switch (kind) {
        case kTrack: {
            const CMidiPart* part = m_pTrack->GetPart();
            const int number = part != nullptr ? part->GetTrackIndex(*m_pTrack) : 0;
            CString text;
            // From three parts on, the part number comes first: the part with index 1 and a track
            // index of 3 give "2:3". With fewer parts the track index stands alone.
            if (model != nullptr && model->GetPartCount() >= 3)
                text.Format("%d:%d", (part != nullptr ? part->GetIndex() : 0) + 1, number);
            else
                text.Format("%d", number);
            m_trackLabel.SetWindowText(text);
            break;
        }
        case kVoice:
            // An instrument that belongs to a staff shows its voice, any other its channel.
            m_voiceButton.SetNumberAndColour(m_pInstrument->GetStaff() != nullptr ? m_pInstrument->GetVoice()
                                                                                 : m_pInstrument->GetChannel(),
                                             m_pInstrument->GetColor());
            break;
        case kPartLabel: m_partNameLabel.SetWindowText(m_pTrack->GetName()); break;
        case kPartEdit:
            if (!score) {
                const QSignalBlocker blocker(m_pForm->lineEditPartName);
                m_partNameEdit.SetWindowText(m_pTrack->GetName());
            }
            break;
        case kPartList:
            if (score) {
                // Refilled each time, as the staves in use, their names or the templates may have
                // changed since the last refresh.
                FillPartNames();
                const QSignalBlocker blocker(m_pForm->cbPartName);
                const int item = m_partNames.FindStringExact(-1, m_pTrack->GetName());
                m_partNames.SetCurSel(item);
                // A track name that is not in the list is still shown, as text in the edit field
                // with no item selected.
                if (item < 0)
                    m_pForm->cbPartName->setEditText(QString::fromUtf8(m_pTrack->GetName()));
            }
            break;
        case kChannel: {
            const QSignalBlocker blocker(m_pForm->cbChan);
            // The item index is the channel itself: channel 9 selects the item that reads 10.
            m_channel.SetCurSel(m_pInstrument->GetChannel());
            break;
        }
        case kPort: SelectPort(); break;
        case kLock: m_lock.SetCheck(m_pInstrument->IsLocked() ? BST_CHECKED : BST_UNCHECKED); break;
        case kInstrument: {
            const QSignalBlocker blocker(m_pForm->cbInstrument);
            // Works because FillInstruments lists the names in program order.
            m_instrument.SetCurSel(m_pInstrument->GetCurrentProgram());
            break;
        }
        case kMute: m_mute.SetCheck(m_pInstrument->IsMuted() ? BST_CHECKED : BST_UNCHECKED); break;
        case kSolo: m_solo.SetCheck(m_pInstrument->IsSolo() ? BST_CHECKED : BST_UNCHECKED); break;
        case kVolume: m_volumeAdapter.SetScrollPos(m_pInstrument->GetVolume()); break;
        case kVolumeLabel: {
            CString text;
            text.Format("%d", m_pInstrument->GetVolume());
            m_volumeLabel.SetWindowText(text);
            break;
        }
        case kPan: m_panAdapter.SetScrollPos(m_pInstrument->GetPan()); break;
        case kPanLabel: {
            CString text;
            // Pan is shown relative to the centre: 64 reads 0, 0 reads -64 and 127 reads 63.
            text.Format("%d", m_pInstrument->GetPan() - 64);
            m_panLabel.SetWindowText(text);
            break;
        }
        case kTransposition: {
            const QSignalBlocker blocker(m_pForm->cbTransp);
            const int value = m_pInstrument->GetTransposition();
            // Turns the value into its place in the descending list: 5 gives 24 - 5 = item 19, and
            // -24 gives item 48. A value beyond 24 in either direction has no item, so nothing is
            // selected.
            m_transposition.SetCurSel(value >= -kRowTranspositionItems && value <= kRowTranspositionItems
                                          ? kRowTranspositionItems - value
                                          : -1);
            break;
        }
        default: break;
        }
    }
    return 1;
}

// ---- the program's rows ----

void RefreshConsoleRows(const CMidiInstrument* instrument, int first, int last)
{
    // Goes through the rows of the whole program, not just one strip. Without an instrument every
    // row is refreshed; with one, also the rows of other instruments that SameOutput matches,
    // since they show the same settings.
    for (CTrPlayRow* row = CTrPlayRow::GetFirst(); row != nullptr; row = row->GetNext()) {
        if (instrument == nullptr || (row->GetInstrument() != nullptr && row->GetInstrument()->SameOutput(*instrument)))
            row->RefreshColumns(first, last);
    }
}

void RefreshConsoleTrackRows(const CMidiTrack* track, const CMidiInstrument* instrument, int first, int last)
{
    for (CTrPlayRow* row = CTrPlayRow::GetFirst(); row != nullptr; row = row->GetNext()) {
        // Limits the refresh to one track. Here a row without an instrument is passed over even
        // when no particular instrument is asked for.
        if (row->GetTrack() == track && row->GetInstrument() != nullptr &&
            (instrument == nullptr || row->GetInstrument()->SameOutput(*instrument)))
            row->RefreshColumns(first, last);
    }
}

// Turns a scroll bar code into the new controller value, for a range of 0 to 127. Line steps
// change it by 1 and page steps by 10, and both stop at the ends: a page left from 5 gives 0, a
// page right from 120 gives 127.
int StepControllerValue(int value, int code, int position)
{
    switch (code) {
    case SB_LINELEFT: return std::max(value - 1, 0);
    case SB_LINERIGHT: return std::min(value + 1, 127);
    // A value already at or beyond the end comes back unchanged, as it does for the page step to
    // the right.
    case SB_PAGELEFT: return value < 1 ? value : std::max(value - 10, 0);
    case SB_PAGERIGHT: return value > 126 ? value : std::min(value + 10, 127);
    case SB_THUMBPOSITION:
    // The position is taken as it comes; it is not limited here, so the caller must supply one
    // within the range.
    case SB_THUMBTRACK: return position;
    case SB_LEFT: return 0;
    case SB_RIGHT: return 127;
    // Any other code, such as the one for the end of scrolling, leaves the value alone.
    default: return value;
    }
}

} // namespace ov
