/*
 * Represents the end of a duration event in the measure's list and answers by asking its owner,
 * negating the index of status and messages so the owner can tell end from start. Owner and end
 * point at each other, and whichever goes first clears the other's pointer. Edits are passed to
 * the note that begins the tie.
 */
#include "MIDI/Events/MidiDurationEndEvent.h"

#include "MIDI/Events/MidiDurationEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Params/MidiDurationParam.h"
#include "MIDI/Params/MidiTimeParam.h"

#include <algorithm>

namespace ov {

CMidiDurationEndEvent::CMidiDurationEndEvent(LONG id, CMidiDurationEvent& owner)
    : CMidiTrackEvent(id, owner.GetEndStatus()), m_pOwner(&owner)
{
    SetTimes(owner.GetTime() + owner.GetDuration(), owner.GetSecondTime() + owner.GetSecondDuration());
}

CMidiDurationEndEvent::~CMidiDurationEndEvent()
{
    // An owner that has already taken another end must keep that pointer, hence the comparison.
    if (m_pOwner != nullptr && m_pOwner->m_pEnd == this)
        m_pOwner->m_pEnd = nullptr;
    m_pOwner = nullptr;
}

int CMidiDurationEndEvent::GetMessageCount() const
{
    return m_pOwner != nullptr ? m_pOwner->GetMessageCount() : 0;
}

DWORD CMidiDurationEndEvent::GetStatus(int index) const
{
    return m_pOwner != nullptr ? m_pOwner->GetStatus(-index) : static_cast<DWORD>(GetStatus());
}

DWORD CMidiDurationEndEvent::GetMessage(int index) const
{
    return m_pOwner != nullptr ? m_pOwner->GetMessage(-index) : static_cast<DWORD>(GetStatus());
}

bool CMidiDurationEndEvent::WriteToFile(CMidiByteBuffer& buffer, int which) const
{
    // Without an owner nothing is written, yet the result is success.
    return m_pOwner == nullptr || m_pOwner->WriteMessage(buffer, which);
}

bool CMidiDurationEndEvent::CanEdit(bool check) const
{
    return m_pOwner != nullptr && m_pOwner->CanEdit(check);
}

bool CMidiDurationEndEvent::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    auto* owner = dynamic_cast<CMidiNote*>(m_pOwner);
    if (owner == nullptr)
        return false;
    CMidiNote* note = owner->GetFirstTiePiece();
    auto* time = dynamic_cast<CMidiTimeParam*>(&param);
    if (param.GetColumn() != kColumnTime || time == nullptr)
        return note->ApplyParam(recorder, param);
    // Start and entry must share a time base before subtracting: start 960 and entry 1440 give
    // duration 480, entry 900 gives 0.
    const LONG start = time->GetTimeBase() == 1 ? note->GetSecondAbsoluteTime() : note->GetAbsoluteTime();
    CMidiDurationParam duration(note, kColumnDuration, CString());
    duration.SetTimeBase(time->GetTimeBase());
    duration.SetValue(std::max<LONG>(time->GetValue() - start, 0));
    return note->ApplyParam(recorder, duration);
}

} // namespace ov
