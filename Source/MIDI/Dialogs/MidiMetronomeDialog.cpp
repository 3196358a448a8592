/*
 * Edits the metronome settings held by CMidiPlayback: the constructor copies them into members,
 * the dialog works on those copies, and OnOK writes them back through the setters. The widget
 * factory uses tables to tie the Qt controls to ids and handlers, and the handlers keep the
 * members current between exchanges. Port and pitches take no part in the exchange; their lists
 * carry the values as item data, so they are filled after the first exchange and read through
 * SelectedData.
 */
#include "MIDI/Dialogs/MidiMetronomeDialog.h"

#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Score/Parts/InstrumentNames.h"

#include "ui_MidiMetronomeDialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace ov {

namespace {

constexpr int kChannels = 16;
constexpr int kLastNote = 127;
// Port letters start at "A" for the port with id 0, whose data is 1.
constexpr int kLetterBeforeA = 64;

} // namespace

CMidiMetronomeDialog::CMidiMetronomeDialog(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd),
      m_bMetronome(CMidiPlayback::GetMetronomeOn() ? TRUE : FALSE),
      m_bPrimaryBeat(CMidiPlayback::GetPrimaryBeatOn() ? TRUE : FALSE),
      m_bSecondaryBeat(CMidiPlayback::GetSecondaryBeatOn() ? TRUE : FALSE),
      m_bSynchro(CMidiPlayback::GetSynchroStart() ? TRUE : FALSE),
      // The synchro start has no lead-in.
      m_nLeadIn(CMidiPlayback::GetMetronomeLeadIn(0)),
      m_nPrimaryVolume(CMidiPlayback::GetPrimaryBeatVolume()),
      m_nSecondaryVolume(CMidiPlayback::GetSecondaryBeatVolume()),
      m_nChannel(CMidiPlayback::GetMetronomeChannel()),
      m_nPort(CMidiPlayback::GetMetronomePort()),
      m_nPrimaryPitch(CMidiPlayback::GetPrimaryBeatPitch()),
      m_nSecondaryPitch(CMidiPlayback::GetSecondaryBeatPitch())
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidiMetronomeDialog>(this);
        Ui::CMidiMetronomeDialog* pForm = pDialog->GetFormAs<Ui::CMidiMetronomeDialog>();
        const struct {
            QCheckBox* box;
            int id;
            void (CMidiMetronomeDialog::*handler)();
        } checks[] = {
            { pForm->checkBoxMetronome, kIdMetronome, &CMidiMetronomeDialog::OnMetronome },
            { pForm->checkBoxSynchro, kIdSynchro, &CMidiMetronomeDialog::OnSynchro },
            { pForm->checkBoxStep, kIdStep, &CMidiMetronomeDialog::OnStep },
            { pForm->checkBoxPrimaryBeat, kIdPrimaryBeat, nullptr },
            { pForm->checkBoxSecondaryBeat, kIdSecondaryBeat, nullptr },
        };
        // The handler pointer is copied into the lambda because this table is gone once the
        // factory returns. The two beat boxes have no handler; the exchange in OnOK picks up their
        // state.
        for (const auto& check : checks) {
            SetControlID(check.box, check.id, 0);
            if (check.handler != nullptr)
                QObject::connect(check.box, &QCheckBox::clicked, this, [this, h = check.handler] { (this->*h)(); });
        }
        const struct {
            QComboBox* list;
            int id;
            void (CMidiMetronomeDialog::*handler)();
        } lists[] = {
            { pForm->comboBoxMIDIPort, kIdPort, &CMidiMetronomeDialog::OnPortChange },
            { pForm->comboBoxMIDIChannel, kIdChannel, &CMidiMetronomeDialog::OnChannelChange },
            { pForm->comboBoxPrimaryPitch, kIdPrimaryPitch, &CMidiMetronomeDialog::OnPrimaryPitchChange },
            { pForm->comboBoxSecondaryPitch, kIdSecondaryPitch, &CMidiMetronomeDialog::OnSecondaryPitchChange },
        };
        for (const auto& list : lists) {
            SetControlID(list.list, list.id, 0);
            // Only the user's choice: filling the lists raises nothing.
            QObject::connect(list.list, qOverload<int>(&QComboBox::activated), this,
                             [this, h = list.handler] { (this->*h)(); });
        }
        // The channels are added before the first exchange, which selects one by index. Entries
        // read 1 to 16 while m_nChannel counts from 0, so a stored channel of 9 shows as 10.
        for (int channel = 1; channel <= kChannels; ++channel)
            pForm->comboBoxMIDIChannel->addItem(QString::number(channel));
        const struct {
            OVQtSpinBox* spin;
            int spinId;
            int fieldId;
            void (CMidiMetronomeDialog::*handler)(int);
        } spins[] = {
            { pForm->spinBoxLeadInMeas, kIdLeadInSpin, kIdLeadIn, &CMidiMetronomeDialog::OnLeadInChange },
            { pForm->spinBoxPrimaryVolume, kIdPrimaryVolumeSpin, kIdPrimaryVolume,
              &CMidiMetronomeDialog::OnPrimaryVolumeChange },
            { pForm->spinBoxSecondaryVolume, kIdSecondaryVolumeSpin, kIdSecondaryVolume,
              &CMidiMetronomeDialog::OnSecondaryVolumeChange },
        };
        for (const auto& spin : spins) {
            SetControlID(spin.spin, spin.spinId, 0);
            SetControlID(spin.spin->GetBuddyEdit(), spin.fieldId, 0);
            // Unlike the lists' activated signal, valueChanged is also raised when code changes
            // the value, so the handlers must cope with values the program sets.
            QObject::connect(spin.spin, qOverload<int>(&QSpinBox::valueChanged), this,
                             [this, h = spin.handler](int value) { (this->*h)(value); });
        }
        return pDialog;
    });
}

void CMidiMetronomeDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdSecondaryVolumeSpin, m_secondaryVolumeSpin);
    DDX_Control(pDX, kIdPrimaryVolumeSpin, m_primaryVolumeSpin);
    DDX_Control(pDX, kIdLeadInSpin, m_leadInSpin);
    DDX_Control(pDX, kIdSecondaryVolume, m_secondaryVolumeEdit);
    DDX_Control(pDX, kIdPrimaryVolume, m_primaryVolumeEdit);
    DDX_Control(pDX, kIdLeadIn, m_leadInEdit);
    DDX_Control(pDX, kIdSecondaryPitch, m_secondaryPitchList);
    DDX_Control(pDX, kIdPrimaryPitch, m_primaryPitchList);
    DDX_Control(pDX, kIdChannel, m_channelList);
    DDX_Control(pDX, kIdPort, m_portList);
    DDX_Check(pDX, kIdMetronome, m_bMetronome);
    DDX_Check(pDX, kIdPrimaryBeat, m_bPrimaryBeat);
    DDX_Check(pDX, kIdSecondaryBeat, m_bSecondaryBeat);
    DDX_Check(pDX, kIdSynchro, m_bSynchro);
    DDX_Text(pDX, kIdLeadIn, m_nLeadIn);
    DDX_Text(pDX, kIdPrimaryVolume, m_nPrimaryVolume);
    DDX_Text(pDX, kIdSecondaryVolume, m_nSecondaryVolume);
    DDX_CBIndex(pDX, kIdChannel, m_nChannel);
    DDX_Check(pDX, kIdStep, m_bStep);
}

BOOL CMidiMetronomeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_secondaryVolumeSpin.SetBuddy(GetDlgItem(kIdSecondaryVolume));
    m_primaryVolumeSpin.SetBuddy(GetDlgItem(kIdPrimaryVolume));
    m_leadInSpin.SetBuddy(GetDlgItem(kIdLeadIn));
    m_primaryPitchList.ResetContent();
    m_secondaryPitchList.ResetContent();
    // FillPortList settles m_nPort, which FillPitchLists needs to look up drum channels, so it has
    // to run first.
    FillPortList();
    FillPitchLists();
    return TRUE;
}

void CMidiMetronomeDialog::FillPortList()
{
    m_portList.ResetContent();
    const CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
    for (const CMidiPortInfo& port : setup.GetPorts()) {
        const int id = port.GetId();
        // The MIDI Mapper is never the metronome's port.
        if (id == CMidiPortInfo::kMapperId || !port.IsEnabled(setup.GetEnabledMask()))
            continue;
        CString letter;
        // Port id 0 gives 0 + 1 + 64 = 65, the letter A; id 2 gives C.
        letter.Format("%c", id + 1 + kLetterBeforeA);
        const int item = m_portList.AddString(letter);
        // The item data identifies the port, because skipped ports make item positions differ from
        // port numbers.
        m_portList.SetItemData(item, static_cast<DWORD_PTR>(id + 1));
    }
    // The first port is the fallback, and the loop replaces it when the stored port is listed.
    // With an empty list nothing is selected.
    m_portList.SetCurSel(0);
    for (int item = 0; item < m_portList.GetCount(); ++item) {
        if (static_cast<int>(m_portList.GetItemData(item)) == m_nPort) {
            m_portList.SetCurSel(item);
            break;
        }
    }
    // The member is taken back from the list, so a stored port that is not offered gives way to
    // the first one, and an empty list gives -1.
    m_nPort = SelectedData(m_portList, -1);
}

void CMidiMetronomeDialog::FillPitchLists()
{
    // Without a listed port no channel is a drum channel: pitch names.
    bool drums = false;
    const std::vector<CMidiPortInfo>& ports = CMidiPortSetup::GetInstance().GetPorts();
    // The range checks also catch -1, the value for no selection, in either the port or the
    // channel; drums then stays false.
    if (m_nPort >= 0 && m_nPort < static_cast<int>(ports.size()) && m_nChannel >= 0 && m_nChannel < kChannels)
        drums = ports[static_cast<std::size_t>(m_nPort)].IsDrumChannel(m_nChannel);
    const struct {
        CComboBox& list;
        int note;
    } pitchLists[] = { { m_primaryPitchList, m_nPrimaryPitch }, { m_secondaryPitchList, m_nSecondaryPitch } };
    for (const auto& pitch : pitchLists) {
        pitch.list.ResetContent();
        FillNameComboBox(pitch.list, drums, kDrumNameSet);
        // The position counts down from note 127: note 127 is item 0 and note 60 is item 67. The
        // note comes from the member, so it survives a switch between drum and pitch names.
        pitch.list.SetCurSel(kLastNote - pitch.note);
    }
}

// Returns the item data of the selected entry, or the caller's fallback when nothing is selected:
// -1 for a port, the present note for a pitch.
int CMidiMetronomeDialog::SelectedData(const CComboBox& list, int none)
{
    const int item = list.GetCurSel();
    return item >= 0 ? static_cast<int>(list.GetItemData(item)) : none;
}

void CMidiMetronomeDialog::OnChannelChange()
{
    // The list position is the channel itself, counted from 0. Another channel may call for the
    // other kind of names, hence the refill.
    m_nChannel = m_channelList.GetCurSel();
    FillPitchLists();
}

void CMidiMetronomeDialog::OnPortChange()
{
    m_nPort = SelectedData(m_portList, -1);
    FillPitchLists();
}

void CMidiMetronomeDialog::OnPrimaryPitchChange()
{
    m_nPrimaryPitch = SelectedData(m_primaryPitchList, m_nPrimaryPitch);
}

void CMidiMetronomeDialog::OnSecondaryPitchChange()
{
    m_nSecondaryPitch = SelectedData(m_secondaryPitchList, m_nSecondaryPitch);
}

// The member holds the state: it is flipped first and then shown in the box. Turning the metronome
// on clears m_bStep, but turning it off leaves the step box alone, so both can be off.
void CMidiMetronomeDialog::OnMetronome()
{
    m_bMetronome = !m_bMetronome;
    CheckDlgButton(kIdMetronome, m_bMetronome);
    if (m_bMetronome) {
        m_bStep = FALSE;
        CheckDlgButton(kIdStep, 0);
    }
}

// Works like OnMetronome with the roles exchanged, so a click on either box cannot leave both set.
void CMidiMetronomeDialog::OnStep()
{
    m_bStep = !m_bStep;
    CheckDlgButton(kIdStep, m_bStep);
    if (m_bStep) {
        m_bMetronome = FALSE;
        CheckDlgButton(kIdMetronome, 0);
    }
}

// Switching on sets the lead-in to 0 in the field as well as in the member; otherwise the next
// exchange would read the field's old number back into m_nLeadIn.
void CMidiMetronomeDialog::OnSynchro()
{
    m_bSynchro = !m_bSynchro;
    CheckDlgButton(kIdSynchro, m_bSynchro);
    if (m_bSynchro) {
        m_nLeadIn = 0;
        SetDlgItemInt(kIdLeadIn, 0);
    }
}

void CMidiMetronomeDialog::OnLeadInChange(int value)
{
    m_nLeadIn = value;
    // Zero leaves m_bSynchro alone: OnSynchro itself sets the field to 0, and clearing the flag
    // for that would undo the user's click.
    if (value != 0) {
        m_bSynchro = FALSE;
        CheckDlgButton(kIdSynchro, 0);
    }
}

void CMidiMetronomeDialog::OnPrimaryVolumeChange(int value)
{
    m_nPrimaryVolume = value;
}

void CMidiMetronomeDialog::OnSecondaryVolumeChange(int value)
{
    m_nSecondaryVolume = value;
}

void CMidiMetronomeDialog::OnOK()
{
    // A failed exchange leaves CMidiPlayback untouched and the dialog open.
    if (!UpdateData(TRUE))
        return;
    // These three values lie outside the exchange, so they are read from the lists before the
    // setters run.
    m_nPort = SelectedData(m_portList, -1);
    m_nPrimaryPitch = SelectedData(m_primaryPitchList, m_nPrimaryPitch);
    m_nSecondaryPitch = SelectedData(m_secondaryPitchList, m_nSecondaryPitch);
    CMidiPlayback::SetMetronomeOn(m_bMetronome != FALSE);
    CMidiPlayback::SetPrimaryBeatOn(m_bPrimaryBeat != FALSE);
    CMidiPlayback::SetSecondaryBeatOn(m_bSecondaryBeat != FALSE);
    CMidiPlayback::SetSynchroStart(m_bSynchro != FALSE);
    CMidiPlayback::SetMetronomeLeadIn(m_nLeadIn);
    CMidiPlayback::SetPrimaryBeatVolume(m_nPrimaryVolume);
    CMidiPlayback::SetSecondaryBeatVolume(m_nSecondaryVolume);
    CMidiPlayback::SetPrimaryBeatPitch(m_nPrimaryPitch);
    CMidiPlayback::SetSecondaryBeatPitch(m_nSecondaryPitch);
    CMidiPlayback::SetMetronomeChannel(m_nChannel);
    // Without a listed port the stored one stays: -1 names no port.
    if (m_nPort >= 0)
        CMidiPlayback::SetMetronomePort(m_nPort);
    CDialog::OnOK();
}

} // namespace ov
