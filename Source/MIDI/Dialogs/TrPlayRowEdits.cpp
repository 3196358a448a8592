// CTrPlayRow: the edits of a console row: voice colour, part name, channel
// and port, lock, program, mute, solo, volume, pan and transposition.

#include "MIDI/Dialogs/TrPlayRow.h"

#include "MIDI/Dialogs/MidiConsole.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "QtKit/Dialogs/OVColorDlg.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"

#include "ui_TrPlayCtrls.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QString>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <set>

namespace ov {

namespace {

// Notification codes of the row's signals.
constexpr int kCodeClicked = 0;
// These codes only pair ConnectSignals with the checks in OnControl: a signal sent with a code its
// column does not accept is dropped without an error, so change both ends together.
constexpr int kCodeSelected = 1;
constexpr int kCodeEditing = 5;
constexpr int kCodeChosen = 9;
constexpr int kCodeTextChanged = 512;

// Standard MIDI controller numbers: 7 is channel volume, 10 is pan.
constexpr int kControllerVolume = 7;
constexpr int kControllerPan = 10;

// The colour mode setting: its low two bits 2 colour voices by their part
// template.
constexpr UINT kColourModeSetting = 160;
constexpr DWORD kColourModeTemplate = 2;
constexpr UINT kVoiceColourOnlyByTemplate = 126;
constexpr UINT kEditChangeStaffName = 44133;
constexpr UINT kEditChangeTemplates = 44091;

// Null for a null track or a track without a part. OnControl tests the result once, so OnMute,
// OnSolo and OnLevel use the model unchecked and must be reached through OnControl.
CMidi* EditModel(const CMidiTrack* track)
{
    const CMidiPart* part = track != nullptr ? track->GetPart() : nullptr;
    return part != nullptr ? &part->GetModel() : nullptr;
}

// Every instrument some track of the model uses.
std::set<CMidiInstrument*> InstrumentsInUse(const CMidi& model)
{
    std::set<CMidiInstrument*> used;
    for (int partIndex = 0; partIndex < model.GetPartCount(); ++partIndex) {
        const CMidiPart* part = model.GetPart(partIndex);
        for (int trackIndex = 0; trackIndex < part->GetTrackCount(); ++trackIndex) {
            for (const auto& [instrument, uses] : part->GetTrack(trackIndex)->GetEventUses()) {
                // An entry can stay in the map with a count of zero; such an instrument is not in
                // use. The set holds an instrument shared by several tracks once.
                if (uses > 0)
                    used.insert(instrument);
            }
        }
    }
    return used;
}

// While the model plays: the silenced instruments stop sounding.
void SilenceMuted(const std::set<CMidiInstrument*>& used)
{
    // Reads the mute flags as they stand, so mute and solo must be set before the call.
    // Instruments that are not muted are left alone; callers send their set-up themselves.
    for (CMidiInstrument* instrument : used) {
        if (instrument->IsMuted()) {
            instrument->AllNotesOff();
            instrument->SendState();
        }
    }
}

// The first staff the model plays whose name is the name, ignoring case.
CStaff* StaffNamed(const CMidi& model, const QString& name)
{
    // Searches parts, then tracks, in model order. Staff names are UTF-8, so both sides are
    // compared as QString. Null when no staff in use has the name.
    for (int partIndex = 0; partIndex < model.GetPartCount(); ++partIndex) {
        const CMidiPart* part = model.GetPart(partIndex);
        for (int trackIndex = 0; trackIndex < part->GetTrackCount(); ++trackIndex) {
            for (const auto& [instrument, uses] : part->GetTrack(trackIndex)->GetEventUses()) {
                CStaff* staff = instrument->GetStaff();
                if (uses > 0 && staff != nullptr &&
                    QString::fromUtf8(staff->GetName()).compare(name, Qt::CaseInsensitive) == 0)
                    return staff;
            }
        }
    }
    return nullptr;
}

} // namespace

// Call once per row: a second call would connect each signal again and every edit would run twice.
// The form's holder is the context object, so the connections, whose lambdas capture this, end
// when the holder is destroyed.
void CTrPlayRow::ConnectSignals()
{
    QObject* context = m_pHolder.get();
    QObject::connect(m_pForm->btnVoice, &QAbstractButton::clicked, context,
                     [this] { OnControl(kVoice, kCodeClicked, 0, 1); });
    // textChanged also comes when code sets the text, not just for typing; OnControl compares the
    // text with the name label to tell a real edit from a refresh.
    QObject::connect(m_pForm->lineEditPartName, &QLineEdit::textChanged, context,
                     [this] { OnControl(kPartEdit, kCodeTextChanged, 0, 1); });
    QObject::connect(m_pForm->cbPartName, &QComboBox::editTextChanged, context,
                     [this] { OnControl(kPartList, kCodeEditing, 0, 1); });
    QObject::connect(m_pForm->cbPartName, &QComboBox::currentTextChanged, context, [this](const QString& text) {
        if (text.isEmpty())
            return;
        // Without the blocker, setText would run the kPartEdit case first, which only renames the
        // track. The label would then already match the new name and the kPartList case could
        // leave before applying the template.
        const QSignalBlocker blocker(m_pForm->lineEditPartName);
        m_pForm->lineEditPartName->setText(text);
        OnControl(kPartList, kCodeChosen, 0, 1);
    });
    // currentTextChanged also fires when a refresh moves the selection. The channel and port cases
    // ignore a value the instrument already has, so such a refresh moves nothing.
    QObject::connect(m_pForm->cbChan, &QComboBox::currentTextChanged, context,
                     [this] { OnControl(kChannel, kCodeChosen, 0, 1); });
    QObject::connect(m_pForm->cbPort, &QComboBox::currentTextChanged, context,
                     [this] { OnControl(kPort, kCodeChosen, 0, 1); });
    QObject::connect(m_pForm->checkBoxLock, &QAbstractButton::clicked, context,
                     [this] { OnControl(kLock, kCodeClicked, 0, 1); });
    QObject::connect(m_pForm->cbInstrument, &QComboBox::currentTextChanged, context,
                     [this] { OnControl(kInstrument, kCodeChosen, 0, 1); });
    QObject::connect(m_pForm->checkBoxMute, &QAbstractButton::clicked, context,
                     [this] { OnControl(kMute, kCodeClicked, 0, 1); });
    QObject::connect(m_pForm->checkBoxSolo, &QAbstractButton::clicked, context,
                     [this] { OnControl(kSolo, kCodeClicked, 0, 1); });
    // The slider reports its new value as a final thumb position, which OnLevel takes as the value
    // itself and records while the model is stopped.
    QObject::connect(m_pForm->sliderVolume, &QAbstractSlider::valueChanged, context,
                     [this](int value) { OnControl(kVolume, SB_THUMBPOSITION, value, 1); });
    QObject::connect(m_pForm->sliderPan, &QAbstractSlider::valueChanged, context,
                     [this](int value) { OnControl(kPan, SB_THUMBPOSITION, value, 1); });
    // This box sends kCodeSelected, unlike the other combo boxes, because the transposition case
    // accepts no other code.
    QObject::connect(m_pForm->cbTransp, &QComboBox::currentTextChanged, context,
                     [this] { OnControl(kTransposition, kCodeSelected, 0, 1); });
}

void CTrPlayRow::UpdateViews() const
{
    // Without a console the sender is null and no view is left out. A track without a model, or a
    // model whose document is not a CDocument, updates nothing.
    const CMidi* model = EditModel(m_pTrack);
    // The console's proxy is the sender: the console refreshes its own rows.
    const CMidiConsole* console = CMidiConsole::GetConsole();
    CView* sender = console != nullptr ? console->GetViewProxy() : nullptr;
    if (auto* document = model != nullptr ? dynamic_cast<CDocument*>(model->GetDocument()) : nullptr)
        document->UpdateAllViews(sender, 0);
}

// The check for model and instrument here covers the helpers below, which use both freely. Only
// volume and pan read position and apply; the other columns read their new value from the widget.
// The result is 1 even when the edit is ignored.
int CTrPlayRow::OnControl(int kind, int code, int position, int apply)
{
    CMidi* model = EditModel(m_pTrack);
    if (model == nullptr || m_pInstrument == nullptr)
        return 1;
    COperationRecorder* recorder = model->GetRecorder();
    switch (kind) {
    case kVoice: OnVoiceColour(); break;
    case kPartEdit: {
        if (code != kCodeTextChanged || recorder == nullptr)
            break;
        CString text;
        CString last;
        m_partNameEdit.GetWindowText(text);
        // The label holds the name last shown, so equal texts mean there is nothing to record.
        // Each differing text becomes a recorded operation of its own, which while typing means
        // one per keystroke.
        m_partNameLabel.GetWindowText(last);
        if (text == last)
            break;
        recorder->Begin(kEditChangeStaffName);
        m_pTrack->Rename(*recorder, text);
        recorder->End();
        RefreshConsoleRows(nullptr, kPartLabel, kPartList);
        UpdateViews();
        break;
    }
    case kPartList: {
        // While typing, an exact match only moves the list's selection to that item. Signals are
        // blocked so that this move is not taken as a choice; nothing is applied or recorded here.
        if (code == kCodeEditing) {
            const QString typed = m_pForm->cbPartName->currentText();
            const QSignalBlocker blocker(m_pForm->cbPartName);
            const int item = m_pForm->cbPartName->findText(typed, Qt::MatchExactly);
            if (item >= 0)
                m_pForm->cbPartName->setCurrentIndex(item);
            break;
        }
        if (code != kCodeChosen && code != SB_THUMBPOSITION)
            break;
        const CString text(m_pForm->cbPartName->currentText().toUtf8().constData());
        CString last;
        m_partNameLabel.GetWindowText(last);
        if (text == last)
            break;
        ApplyPartName(text);
        // The refresh reaches as far as the program column, because a template or another staff's
        // name can bring new programs with it, not just a new name.
        RefreshConsoleRows(nullptr, kPartLabel, kInstrument);
        UpdateViews();
        break;
    }
    case kChannel: {
        const int channel = m_channel.GetCurSel();
        if (channel >= 0 && channel != m_pInstrument->GetChannel())
            MoveInstrument(static_cast<int>(m_pInstrument->GetDevice()), channel);
        break;
    }
    case kPort: {
        const int item = m_port.GetCurSel();
        // The device number is the item's data, not its index in the list; -1 stands for no
        // selection and moves nothing.
        const int device = item >= 0 ? static_cast<int>(m_port.GetItemData(item)) : -1;
        if (device >= 0 && device != static_cast<int>(m_pInstrument->GetDevice()))
            MoveInstrument(device, m_pInstrument->GetChannel());
        break;
    }
    case kLock: {
        const bool locked = m_lock.GetCheck() == BST_CHECKED;
        m_pInstrument->SetLocked(locked);
        // Unlocking one instrument ends "all locked" for the model and the console. Locking one
        // does not set it, even if every other instrument is locked already.
        if (!locked) {
            model->SetAllInstrumentsLocked(false);
            ClearMidiConsoleLockAll();
        }
        break;
    }
    case kInstrument: {
        // The index in the list is the program number itself, so the list must stay complete and
        // in program order.
        const int program = m_instrument.GetCurSel();
        if (program < 0)
            break;
        if (recorder != nullptr)
            m_pInstrument->ChangeProgram(*recorder, program);
        // During playback the program is set directly, sounding notes are ended and the set-up is
        // sent, so the change is heard at once. When stopped, the instrument takes its program
        // from the track instead.
        if (model->IsPlaying()) {
            m_pInstrument->SetCurrentProgram(static_cast<BYTE>(program));
            m_pInstrument->AllNotesOff();
            m_pInstrument->SendSetup();
        } else {
            m_pInstrument->LoadProgramFromTrack(m_pTrack, 0);
        }
        RefreshConsoleRows(m_pInstrument, kChannel, kInstrument);
        UpdateViews();
        break;
    }
    case kMute: OnMute(); break;
    case kSolo: OnSolo(); break;
    case kVolume:
    case kPan: OnLevel(kind, code, position, apply); break;
    case kTransposition: {
        const int item = m_transposition.GetCurSel();
        if (code != kCodeSelected || item < 0)
            break;
        // Item data is unsigned, so a negative transposition is stored wrapped around. Going
        // through LONG_PTR brings the sign back: -12 stored in the item returns as -12. The change
        // goes to the instrument without the recorder.
        m_pInstrument->SetTransposition(static_cast<int>(static_cast<LONG_PTR>(m_transposition.GetItemData(item))));
        if (model->IsPlaying()) {
            m_pInstrument->AllNotesOff();
            m_pInstrument->SendSetup();
        }
        RefreshConsoleRows(m_pInstrument, kTransposition, kTransposition);
        break;
    }
    default: break;
    }
    return 1;
}

void CTrPlayRow::MoveInstrument(int device, int channel)
{
    // Read before the move, since the move can change the answer; the comparison below needs the
    // old state.
    const bool drums = m_pInstrument->IsPercussion();
    if (!CMidiPortSetup::GetInstance().MoveInstrument(m_pInstrument, device, channel)) {
        // Refused: the row shows the instrument as it stays.
        RefreshColumns(kChannel, kPort);
        return;
    }
    UpdateViews();
    RefreshConsoleTrackRows(m_pTrack, m_pInstrument, kPartLabel, kTransposition);
    // Crossing between drums and melodic programs swaps the names in the program list. The list is
    // filled first, then the column is refreshed to select the program among the new items.
    if (m_pInstrument->IsPercussion() != drums) {
        FillInstruments();
        RefreshColumns(kInstrument, kInstrument);
    }
    // For a solo instrument the output decides which others are silenced, so the mute and solo
    // boxes of every row are shown again.
    if (m_pInstrument->IsSolo())
        RefreshConsoleRows(nullptr, kMute, kSolo);
}

// The colour belongs to the staff's template, not to this instrument, so one edit can recolour
// several voices. That is why it is allowed only in the template colour mode and every row's voice
// column is refreshed.
void CTrPlayRow::OnVoiceColour()
{
    CMidi* model = EditModel(m_pTrack);
    CScore* score = model != nullptr ? model->GetScore() : nullptr;
    CStaff* staff = m_pInstrument->GetStaff();
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    // Only the low two bits count: a setting of 6 gives mode 2 and opens the dialog, 5 gives 1 and
    // brings the message. Without settings the mode is 0.
    const DWORD mode = settings != nullptr ? settings->GetDword(kColourModeSetting) & 3 : 0;
    if (mode != kColourModeTemplate || score == nullptr || staff == nullptr) {
        const CString text = LoadResString(kVoiceColourOnlyByTemplate);
        MessageBoxA(nullptr, text, nullptr, MB_ICONERROR);
        return;
    }
    COVColorDlg dialog(m_pInstrument->GetColor());
    if (dialog.DoModal() != IDOK)
        return;
    const COLORREF colour = dialog.GetColor();
    const int row = staff->GetTemplateRow();
    COperationRecorder* recorder = model->GetRecorder();
    // Tested before Begin, so an unchanged colour or a staff without a valid template row leaves
    // no empty operation behind.
    if (colour == m_pInstrument->GetColor() || recorder == nullptr || row < 0 ||
        row >= score->GetInstrumentTemplates().GetCount())
        return;
    // Recorded, so the document knows it changed and undo takes it back.
    recorder->Begin(kEditChangeTemplates);
    score->ChangeInstrumentTemplates(*recorder,
                                     [row, colour](CInstrumentTemplateList& templates) {
                                         templates.GetTemplate(row).color = colour;
                                     });
    recorder->End();
    UpdateViews();
    RefreshConsoleRows(nullptr, kVoice, kVoice);
}

// Muting while some instrument is solo ends the solo. Example: A is solo and C is unmuted by hand;
// the solo is lifted, A stays audible, B is muted and C plays as well.
void CTrPlayRow::OnMute()
{
    CMidi* model = EditModel(m_pTrack);
    COperationRecorder* recorder = model->GetRecorder();
    if (recorder == nullptr)
        return;
    const bool muted = m_mute.GetCheck() == BST_CHECKED;
    m_pInstrument->SetControllerValue(*recorder, 0, kControllerVolume, m_pInstrument->GetVolume());
    m_pInstrument->SetMute(muted);
    const std::set<CMidiInstrument*> used = InstrumentsInUse(*model);
    CMidiInstrumentList* list = m_pInstrument->GetList();
    if (CMidiInstrument* solo = list != nullptr ? list->GetSoloInstrument() : nullptr) {
        // The former solo's channel keeps sounding; every other goes quiet.
        list->SetSoloInstrument(nullptr);
        for (CMidiInstrument* instrument : used)
            instrument->SetMute(!instrument->SameOutput(*solo));
        // The loop above has just muted every instrument on another output, this one included, so
        // the state of the box is set again.
        m_pInstrument->SetMute(muted);
    }
    if (model->IsPlaying()) {
        SilenceMuted(used);
        if (!m_pInstrument->IsMuted())
            m_pInstrument->SendSetup();
    }
    RefreshConsoleRows(nullptr, kMute, kSolo);
}

// Unlike OnMute, a missing recorder does not stop this: solo still takes effect and only the
// recording of the other rows' volumes is left out.
void CTrPlayRow::OnSolo()
{
    CMidi* model = EditModel(m_pTrack);
    COperationRecorder* recorder = model->GetRecorder();
    const bool solo = m_solo.GetCheck() == BST_CHECKED;
    m_pInstrument->SetSolo(solo);
    for (CTrPlayRow* row = GetFirst(); row != nullptr; row = row->GetNext()) {
        CMidiInstrument* other = row->GetInstrument();
        // Rows on the same channel and device sound together with the solo, so their volume is not
        // written.
        if (row == this || other == nullptr || other->SameOutput(*m_pInstrument))
            continue;
        if (recorder == nullptr)
            break;
        other->SetControllerValue(*recorder, 0, kControllerVolume, other->GetVolume());
    }
    if (model->IsPlaying()) {
        const std::set<CMidiInstrument*> used = InstrumentsInUse(*model);
        SilenceMuted(used);
        // Instruments silenced during the solo may sound again once it is lifted, so each unmuted
        // one in use gets its set-up anew.
        if (!solo) {
            for (CMidiInstrument* instrument : used) {
                if (!instrument->IsMuted())
                    instrument->SendSetup();
            }
        }
        if (!m_pInstrument->IsMuted())
            m_pInstrument->SendSetup();
    }
    RefreshConsoleRows(nullptr, kMute, kSolo);
}

// The slider and label move in every case; with apply 0 nothing more happens. While playing, the
// level goes straight to the instrument and is not recorded. When stopped, it is recorded and set
// only for the codes listed below.
void CTrPlayRow::OnLevel(int kind, int code, int position, int apply)
{
    CMidi* model = EditModel(m_pTrack);
    const bool volume = kind == kVolume;
    const int current = volume ? m_pInstrument->GetVolume() : m_pInstrument->GetPan();
    const int value = StepControllerValue(current, code, position);
    CMCScrollBar& adapter = volume ? m_volumeAdapter : m_panAdapter;
    adapter.SetScrollPos(value);
    CString text;
    // Pan is shown around its centre: 64 reads 0, 0 reads -64 and 127 reads 63. Volume is shown as
    // it is.
    text.Format("%d", volume ? value : value - 64);
    (volume ? m_volumeLabel : m_panLabel).SetWindowText(text);
    if (apply == 0)
        return;
    // Each slider's label is the next column kind, so first to first + 1 covers both: 11 and 12
    // for volume, 13 and 14 for pan. Renumbering EColumn must keep these pairs together.
    const int first = volume ? kVolume : kPan;
    const auto setLevel = [this, volume, value] {
        if (volume)
            m_pInstrument->SetVolume(value);
        else
            m_pInstrument->SetPan(value);
        // Sent after the value is set, so the device gets the new level.
        m_pInstrument->SendSetup();
    };
    if (model->IsPlaying()) {
        setLevel();
        RefreshConsoleRows(m_pInstrument, first, first + 1);
        return;
    }
    // Tracking the thumb and paging are not recorded.
    const bool recorded = code == SB_LINELEFT || code == SB_LINERIGHT || code == SB_THUMBPOSITION || code == SB_ENDSCROLL;
    COperationRecorder* recorder = model->GetRecorder();
    // For a thumb still being dragged in a stopped model, the instrument keeps its old level until
    // a recorded code arrives.
    if (!recorded || recorder == nullptr)
        return;
    m_pInstrument->SetControllerValue(*recorder, 0, volume ? kControllerVolume : kControllerPan, value);
    setLevel();
    RefreshConsoleRows(m_pInstrument, first, first + 1);
    UpdateViews();
}

// Looks for the name among the score's templates first, then among the staves in use; if neither
// has it, the track is only renamed. Without a score, staff or recorder not even the name changes.
void CTrPlayRow::ApplyPartName(const CString& name)
{
    CMidi* model = EditModel(m_pTrack);
    CScore* score = model != nullptr ? model->GetScore() : nullptr;
    CStaff* staff = m_pInstrument->GetStaff();
    COperationRecorder* recorder = model != nullptr ? model->GetRecorder() : nullptr;
    if (score == nullptr || staff == nullptr || recorder == nullptr)
        return;
    const CInstrumentTemplateList& templates = score->GetInstrumentTemplates();
    const QString wanted = QString::fromUtf8(name);
    int match = -1;
    // The first match ends the search, so of two templates with the same name the earlier row
    // wins.
    for (int row = 0; row < templates.GetCount() && match < 0; ++row) {
        if (QString::fromUtf8(TemplateName(templates.GetTemplate(row))).compare(wanted, Qt::CaseInsensitive) == 0)
            match = row;
    }
    CString applied = name;
    // One operation holds template, voice programs and name, so undo takes them back together.
    recorder->Begin(kEditChangeStaffName);
    if (match >= 0) {
        const TInstrumentTemplate& entry = templates.GetTemplate(match);
        // The template's own spelling replaces the typed one: "violin" becomes "Violin" if the
        // template is called that.
        applied = TemplateName(entry);
        staff->SetTemplate(*recorder, match);
        for (int voice = 0; voice < 4; ++voice) {
            staff->SetVoiceProgram(*recorder, voice, entry.program);
            // Programs are set for all four voices, but a voice may have no instrument; only
            // existing ones take the template's transposition and reload their program.
            if (CMidiInstrument* instrument = staff->GetVoiceInstrument(voice)) {
                instrument->SetOwnTransposition(CMidiInstrument::kTemplateTransposition);
                instrument->LoadProgramFromTrack(m_pTrack, 0);
            }
        }
    } else if (CStaff* lender = StaffNamed(*model, wanted)) {
        // The lender gives its programs and transpositions voice by voice. The staff's template is
        // left as it was and the name stays as typed.
        for (int voice = 0; voice < 4; ++voice) {
            staff->SetVoiceProgram(*recorder, voice, lender->GetVoiceProgram(voice));
            CMidiInstrument* instrument = staff->GetVoiceInstrument(voice);
            const CMidiInstrument* lent = lender->GetVoiceInstrument(voice);
            if (instrument != nullptr && lent != nullptr)
                instrument->SetOwnTransposition(lent->GetOwnTransposition());
        }
    }
    m_pTrack->Rename(*recorder, applied);
    recorder->End();
}

} // namespace ov
