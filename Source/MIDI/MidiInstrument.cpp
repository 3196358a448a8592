/*
 * Holds the settings of one instrument and keeps them in step with a staff voice and an instrument
 * list. Program and transposition are resolved on reading: a stored sentinel defers to the staff's
 * template row. Leader and own-channel state is kept in local flags only as long as no list
 * answers for it; in a list with a leader, comparing channel and device decides. The use counters
 * only raise a flag that channel allocation is due.
 */
#include "MIDI/MidiInstrument.h"

#include "MIDI/MidiInstrumentList.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Staves/Staff.h"

namespace ov {

CMidiInstrument::CMidiInstrument(DWORD number) : m_number(number) {}

CMidiInstrument::~CMidiInstrument()
{
    // Both back links are cut here, or the staff slot and the list's leader would point at a
    // destroyed instrument.
    if (m_pStaff != nullptr)
        m_pStaff->ForgetVoiceInstrument(*this);
    if (m_pList != nullptr && m_pList->GetLeader() == this)
        m_pList->SetLeader(nullptr);
}

void CMidiInstrument::SetScorePart(CStaff* staff, int voice)
{
    if (staff == m_pStaff && voice == m_voice)
        return;
    // One staff voice at a time: the slot it leaves no longer holds it.
    if (m_pStaff != nullptr)
        m_pStaff->ForgetVoiceInstrument(*this);
    m_pStaff = staff;
    // Without a staff the voice becomes -1 whatever the caller passed.
    m_voice = staff != nullptr ? voice : -1;
    if (staff != nullptr)
        staff->SetVoiceInstrument(this, voice);
}

int CMidiInstrument::GetProgram() const
{
    if (m_program != kTemplateProgram)
        return m_program;
    // The row is looked up on each call, so another staff or row takes effect without a change to
    // the instrument.
    const TInstrumentTemplate* row = m_pStaff != nullptr ? m_pStaff->GetTemplate() : nullptr;
    return row != nullptr ? row->program : 0;
}

int CMidiInstrument::GetTransposition() const
{
    if (m_transposition != kTemplateTransposition)
        return m_transposition;
    const TInstrumentTemplate* row = m_pStaff != nullptr ? m_pStaff->GetTemplate() : nullptr;
    return row != nullptr ? row->transposition : 0;
}

void CMidiInstrument::SetTransposition(int semitones)
{
    const TInstrumentTemplate* row = m_pStaff != nullptr ? m_pStaff->GetTemplate() : nullptr;
    // With a row transposition of -12, setting -12 stores 100 and goes on following the row, while
    // -2 is stored as it is. Without a row the value is stored unchanged.
    m_transposition = row != nullptr && row->transposition == semitones ? kTemplateTransposition : semitones;
}

void CMidiInstrument::SetPan(int pan)
{
    RestorePan(pan, true);
    NotImplementedWarn("CMidiInstrument::SetPan: the output port set-up", __FILE__, __LINE__);
}

void CMidiInstrument::SetVolume(int volume)
{
    RestoreVolume(volume, true);
    NotImplementedWarn("CMidiInstrument::SetVolume: the output port set-up", __FILE__, __LINE__);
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
    return m_channel == other.m_channel && m_device == other.m_device;
}

bool CMidiInstrument::GetOwnChannelFlag() const
{
    const CMidiInstrument* leader = m_pList != nullptr ? m_pList->GetLeader() : nullptr;
    return leader != nullptr ? !SameOutput(*leader) : m_bOwnChannel;
}

void CMidiInstrument::SetOwnChannelFlag(bool own)
{
    m_bOwnChannel = own;
    if (m_pList == nullptr)
        return;
    // The loop reaches this instrument too, as it shares its own output. The stored flags show
    // through GetOwnChannelFlag only when the list has no leader.
    for (int index = 0; index < m_pList->GetCount(); ++index) {
        CMidiInstrument* other = m_pList->GetInstrument(index);
        if (SameOutput(*other))
            other->m_bOwnChannel = own;
    }
}

bool CMidiInstrument::IsLeader() const
{
    if (m_pList == nullptr)
        return m_bLeader;
    const CMidiInstrument* leader = m_pList->GetLeader();
    // Several instruments can answer true at once: all that share the leader's channel and device.
    return leader != nullptr && SameOutput(*leader);
}

void CMidiInstrument::SetLeader(bool leader)
{
    if (m_pList == nullptr) {
        m_bLeader = leader;
        return;
    }
    if (leader)
        m_pList->SetLeader(this);
    else if (m_pList->GetLeader() != nullptr && SameOutput(*m_pList->GetLeader()))
        m_pList->SetLeader(nullptr);
}

namespace {

// One use more or fewer; the flag is set when the count leaves or reaches 0.
void CountUse(int& count, int step, bool& allocationNeeded)
{
    // The count is tested before the step: 0 to 1 and 1 to 0 set the flag, 1 to 2 does not.
    // Nothing here clears it.
    if (count == 0 || count + step == 0)
        allocationNeeded = true;
    count += step;
}

} // namespace

void CMidiInstrument::AddEventUse()
{
    CountUse(m_eventUses, 1, m_bAllocationNeeded);
}

void CMidiInstrument::ReleaseEventUse()
{
    CountUse(m_eventUses, -1, m_bAllocationNeeded);
}

void CMidiInstrument::AddNoteUse()
{
    CountUse(m_noteUses, 1, m_bAllocationNeeded);
}

void CMidiInstrument::ReleaseNoteUse()
{
    CountUse(m_noteUses, -1, m_bAllocationNeeded);
}

// Number, list, staff link, name, pan, volume and uses stay as they are. Sentinels are copied raw,
// so a copied 255 resolves against this instrument's own staff.
void CMidiInstrument::CopySettings(const CMidiInstrument& other)
{
    m_program = other.m_program;
    m_channel = other.m_channel;
    m_device = other.m_device;
    m_transposition = other.m_transposition;
    m_bLocked = other.m_bLocked;
    m_bDrum = other.m_bDrum;
}

} // namespace ov
