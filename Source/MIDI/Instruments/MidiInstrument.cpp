// CMidiInstrument: its values, the staff link, mute and solo, use counts.

#include "MIDI/Instruments/MidiInstrument.h"

#include "MIDI/Instruments/InstrumentOutput.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

// Application settings of the note colours.
constexpr UINT kInstrumentColourModeSetting = 160;
// Base id of the voice colours: GetColor adds the voice index, so voice 2 reads setting 1556.
constexpr UINT kInstrumentFirstVoiceColour = 1554;
constexpr DWORD kInstrumentColourByVoice = 1;
constexpr DWORD kInstrumentColourByTemplate = 2;

// Null stands for two cases, no staff and a staff without a template row, so callers fall back to
// the instrument's own values with one test.
const TInstrumentTemplate* InstrumentTemplateOf(const CStaff* staff)
{
    return staff != nullptr ? staff->GetTemplate() : nullptr;
}

// Without a settings owner an option reads as 0, which GetColor treats as neither colour mode.
DWORD InstrumentOptionDword(UINT id)
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr ? settings->GetOptionDword(id) : 0;
}

// One use more or fewer; the flag is set when the count leaves or reaches 0.
void InstrumentCountUse(int& count, int step, bool& allocationNeeded)
{
    // Tested before the step is applied: 0 to 1 and 1 to 0 raise the flag, while 1 to 2 or 2 to 1
    // leave it as it was. Nothing here lowers it again.
    if (count == 0 || count + step == 0)
        allocationNeeded = true;
    count += step;
}

} // namespace

// The list pointer is a back link and does not put the instrument into the list. Whoever passes
// one must append the instrument itself, as CreateInstrument does, because Add returns at once
// when the link already names that list.
CMidiInstrument::CMidiInstrument(LONG id, CMidiInstrumentList* list) : CMidiObject(id), m_pList(list) {}

CMidiInstrument::~CMidiInstrument()
{
    // Comes first, so that the preview stops while the staff link, channel and device of the
    // instrument are still in place.
    if (CMidiPlayback* playback = CMidiPlayback::GetExisting())
        playback->StopPreviewForInstrument(*this);
    // A slot given to another instrument meanwhile is not this one's.
    if (m_pStaff != nullptr)
        m_pStaff->ForgetVoiceInstrument(*this);
    m_pStaff = nullptr;
    m_voice = -1;
    // IsMuted and IsSolo of the other instruments dereference the list's solo pointer, so it must
    // not outlive this object. The list's Remove and destructor have already cleared it by this
    // point.
    if (m_pList != nullptr && m_pList->GetSoloInstrument() == this)
        m_pList->SetSoloInstrument(nullptr);
}

CMidi* CMidiInstrument::GetMidi() const
{
    return m_pList != nullptr ? m_pList->GetModel() : nullptr;
}

int CMidiInstrument::GetVoiceOrChannel() const
{
    return m_pStaff != nullptr ? m_voice : m_channel;
}

void CMidiInstrument::SetStaff(CStaff* staff, int voice)
{
    if (staff == m_pStaff && voice == m_voice)
        return;
    // One staff voice at a time: the slot it leaves no longer holds it.
    if (m_pStaff != nullptr)
        m_pStaff->ForgetVoiceInstrument(*this);
    // Both link fields are written before the staff is called, so the staff meets an instrument
    // that already names its new slot.
    m_pStaff = staff;
    // Without a staff the voice argument is ignored: SetStaff(nullptr, 2) stores -1.
    m_voice = staff != nullptr ? voice : -1;
    if (staff != nullptr)
        staff->SetVoiceInstrument(this, voice);
}

BYTE CMidiInstrument::GetOutputChannel() const
{
    // An unset channel, 255, goes out as 0 here, while GetChannel and SameOutput still work with
    // 255.
    return m_channel <= 15 ? m_channel : 0;
}

bool CMidiInstrument::IsPercussion() const
{
    // While a row exists it hides m_bDrum, which stays stored and counts again once the staff link
    // is gone.
    const TInstrumentTemplate* row = InstrumentTemplateOf(m_pStaff);
    return row != nullptr ? row->drum != 0 : m_bDrum;
}

CString CMidiInstrument::GetName() const
{
    return m_pStaff != nullptr ? m_pStaff->GetName() : m_name;
}

void CMidiInstrument::SetName(const CString& name)
{
    m_name = name;
    // GetName answers with the staff's name while there is a staff, so the new name has to reach
    // the staff to show. An equal name causes no rename.
    if (m_pStaff != nullptr && m_pStaff->GetName() != name)
        m_pStaff->SetName(name);
}

COLORREF CMidiInstrument::GetColor() const
{
    const TInstrumentTemplate* row = InstrumentTemplateOf(m_pStaff);
    if (row == nullptr)
        return CMidiPortSetup::GetChannelColor(m_channel);
    // The low two bits alone decide: a setting of 5 gives 1, colour by voice. The values 0 and 3
    // end in the default.
    switch (InstrumentOptionDword(kInstrumentColourModeSetting) & 3) {
    case kInstrumentColourByVoice:
        return InstrumentOptionDword(kInstrumentFirstVoiceColour + static_cast<UINT>(m_voice));
    case kInstrumentColourByTemplate:
        return row->color;
    default:
        return 0;
    }
}

int CMidiInstrument::GetProgram() const
{
    // The sentinel is 255 because 0 is a real program: a stored 0 stays 0 even if the row says 40,
    // and a stored 255 gives 40.
    if (m_program != kTemplateProgram)
        return m_program;
    const TInstrumentTemplate* row = InstrumentTemplateOf(m_pStaff);
    return row != nullptr ? row->program : 0;
}

int CMidiInstrument::GetCurrentProgram() const
{
    return m_currentProgram != kNoProgram ? m_currentProgram : GetProgram();
}

int CMidiInstrument::GetTransposition() const
{
    // The sentinel is 100 because 0 is a real transposition and must be able to override a row
    // that transposes.
    if (m_transposition != kTemplateTransposition)
        return m_transposition;
    const TInstrumentTemplate* row = InstrumentTemplateOf(m_pStaff);
    return row != nullptr ? row->transposition : 0;
}

void CMidiInstrument::SetTransposition(int semitones)
{
    const TInstrumentTemplate* row = InstrumentTemplateOf(m_pStaff);
    // With a row of -2, setting -2 stores 100, so the instrument goes on following the row if that
    // changes; setting 0 stores 0 and overrides it.
    m_transposition = row != nullptr && row->transposition == semitones ? kTemplateTransposition : semitones;
    if (IInstrumentOutput* output = GetInstrumentOutput())
        output->SetSlotTransposition(m_transposition, *this);
}

void CMidiInstrument::SetCurrentProgram(BYTE program)
{
    m_currentProgram = program;
    // The slot gets the resolved program: after storing 255 it is sent GetProgram's value and not
    // the sentinel.
    if (IInstrumentOutput* output = GetInstrumentOutput())
        output->SetSlotProgram(GetCurrentProgram(), *this);
}

void CMidiInstrument::SetPan(int pan)
{
    // Marks the pan as set, in contrast to LoadPanFromTrack, which clears the mark.
    RestorePan(pan, true);
    if (IInstrumentOutput* output = GetInstrumentOutput())
        output->SetSlotPan(pan, *this);
}

void CMidiInstrument::SetVolume(int volume)
{
    RestoreVolume(volume, true);
    if (IInstrumentOutput* output = GetInstrumentOutput())
        output->SetSlotVolume(volume, *this);
}

void CMidiInstrument::RestorePan(int pan, bool set)
{
    m_pan = pan;
    m_bPanSet = set;
}

void CMidiInstrument::RestoreVolume(int volume, bool set)
{
    m_volume = volume;
    m_bVolumeSet = set;
}

bool CMidiInstrument::SameOutput(const CMidiInstrument& other) const
{
    // Compares the stored channels, so two instruments that both have none (255) on one device
    // count as sharing an output.
    return m_channel == other.m_channel && m_device == other.m_device;
}

bool CMidiInstrument::SameOutput(const CMidiInstrument& a, const CMidiInstrument* b)
{
    return b == nullptr || a.SameOutput(*b);
}

bool CMidiInstrument::IsMuted() const
{
    // A solo overrides the mute flags without changing them: a muted solo instrument is heard, and
    // the stored flags count again when the solo ends.
    const CMidiInstrument* solo = m_pList != nullptr ? m_pList->GetSoloInstrument() : nullptr;
    return solo != nullptr ? !SameOutput(*solo) : m_bMute;
}

void CMidiInstrument::SetMute(bool mute)
{
    m_bMute = mute;
    if (m_pList == nullptr)
        return;
    // The flag is spread so that instruments sharing an output answer IsMuted alike. The list's
    // Add calls this too, so the state of a joining instrument reaches those on its output.
    for (int index = 0; index < m_pList->GetCount(); ++index) {
        CMidiInstrument* other = m_pList->GetInstrument(index);
        if (SameOutput(*other))
            other->m_bMute = mute;
    }
}

bool CMidiInstrument::IsSolo() const
{
    // The own flag matters only without a list. Add reads it through this branch before it sets
    // the link, then hands it to the list through SetSolo.
    if (m_pList == nullptr)
        return m_bSolo;
    const CMidiInstrument* solo = m_pList->GetSoloInstrument();
    return solo != nullptr && SameOutput(*solo);
}

void CMidiInstrument::SetSolo(bool solo)
{
    if (m_pList == nullptr) {
        m_bSolo = solo;
        return;
    }
    // The list holds one solo pointer, so a new solo replaces the earlier one. Switching off works
    // from whichever instrument shares the solo's output and does nothing from others.
    if (solo)
        m_pList->SetSoloInstrument(this);
    else if (m_pList->GetSoloInstrument() != nullptr && SameOutput(*m_pList->GetSoloInstrument()))
        m_pList->SetSoloInstrument(nullptr);
}

void CMidiInstrument::CopySettings(const CMidiInstrument& other)
{
    // Copies the stored values, sentinels 255 and 100 included, so the target goes on following
    // its own staff's row. Clone stores resolved values instead.
    m_program = other.m_program;
    m_channel = other.m_channel;
    m_device = other.m_device;
    m_transposition = other.m_transposition;
    m_bLocked = other.m_bLocked;
    m_bDrum = other.m_bDrum;
}

std::unique_ptr<CMidiInstrument> CMidiInstrument::Clone() const
{
    auto clone = std::make_unique<CMidiInstrument>(GetId());
    // The clone has no staff to ask, so a stored 255 would resolve to 0 there; with a row program
    // of 40 the clone stores 40.
    clone->m_program = static_cast<BYTE>(GetProgram());
    // Only the index is kept. With no staff, GetVoiceOrChannel of the clone still returns the
    // channel.
    clone->m_voice = m_voice;
    clone->m_device = m_device;
    clone->m_channel = m_channel;
    clone->m_bLocked = m_bLocked;
    clone->m_bDrum = IsPercussion();
    clone->m_name = GetName();
    clone->m_transposition = GetTransposition();
    return clone;
}

void CMidiInstrument::AddEventUse()
{
    InstrumentCountUse(m_eventUses, 1, m_bAllocationNeeded);
}

void CMidiInstrument::ReleaseEventUse()
{
    // Pairs with AddEventUse; the release that takes the count from 1 to 0 asks for a new
    // allocation.
    InstrumentCountUse(m_eventUses, -1, m_bAllocationNeeded);
}

void CMidiInstrument::AddNoteUse()
{
    InstrumentCountUse(m_noteUses, 1, m_bAllocationNeeded);
}

void CMidiInstrument::ReleaseNoteUse()
{
    InstrumentCountUse(m_noteUses, -1, m_bAllocationNeeded);
}

} // namespace ov
