// CMidiProgramChange: program, voice, message, file bytes and the
// instrument name it shows.

#include "MIDI/Events/MidiProgramChange.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "Score/Parts/InstrumentNames.h"

#include <algorithm>

namespace ov {

int CMidiProgramChange::GetProgram() const
{
    if (!m_bFollow)
        return m_program;
    const CMidiInstrument* instrument = GetInstrument();
    return instrument != nullptr ? instrument->GetProgram() : 0;
}

void CMidiProgramChange::StoreProgram(int program)
{
    // The own byte is updated even while following, and the instrument receives that stored byte.
    m_program = static_cast<BYTE>(program);
    CMidiInstrument* instrument = GetInstrument();
    if (m_bFollow && instrument != nullptr)
        instrument->SetProgram(m_program);
}

CMidiTrackEvent* CMidiProgramChange::Clone() const
{
    auto* copy = new CMidiProgramChange(GetId());
    // The effective program is frozen into the copy: a following event with own program 0 on an
    // instrument set to 40 yields a copy that holds 40 itself.
    copy->m_program = static_cast<BYTE>(GetProgram());
    copy->SetTimes(GetTime(), GetSecondTime());
    copy->SetInstrument(GetInstrument());
    return copy;
}

int CMidiProgramChange::GetChannelOrVoice() const
{
    const CMidiInstrument* instrument = GetInstrument();
    if (instrument == nullptr)
        return -1;
    return instrument->GetStaff() != nullptr ? instrument->GetVoice() : instrument->GetChannel();
}

DWORD CMidiProgramChange::GetMessage(int index) const
{
    // A program change has one data byte, so nothing goes above it: status 0xC0 with program 5
    // gives 0x05C0.
    return GetStatus(index) | (static_cast<DWORD>(GetProgram() & 0x7F) << 8);
}

CString CMidiProgramChange::GetText() const
{
    const CMidiInstrument* instrument = GetInstrument();
    const CMidiInstrumentList* list = instrument != nullptr ? instrument->GetList() : nullptr;
    // A list can only have come from an instrument, so once the first test passes the instrument
    // is not null.
    if (list == nullptr || instrument->IsPercussion())
        return CString();
    return GetInstrumentName(GetProgram(), list->GetNameSet());
}

bool CMidiProgramChange::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    const BYTE bytes[2] = { static_cast<BYTE>(GetStatus(1) & 0xFF), static_cast<BYTE>(GetProgram() & 0x7F) };
    return buffer.Write(2, bytes);
}

bool CMidiProgramChange::ReadBody(CMidiByteBuffer& buffer)
{
    BYTE program = 0;
    if (!buffer.Read(1, &program))
        return false;
    // The byte is capped at 127 and stored directly, not through StoreProgram, so reading leaves
    // the instrument's program alone.
    m_program = std::min<BYTE>(program, kHighestProgram);
    return true;
}

} // namespace ov
