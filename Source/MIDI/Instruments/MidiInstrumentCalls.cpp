// CMidi: the operations' calls on the document's instrument list.

#include "MIDI/Model/Midi.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"

namespace ov {

namespace {

// Id 0 means no instrument and is not looked up. A missing list gives null as well, so callers
// need to test only the result.
CMidiInstrument* CallsFindInstrument(const CMidiInstrumentList* list, DWORD id)
{
    return list != nullptr && id != 0 ? list->FindById(static_cast<LONG>(id)) : nullptr;
}

} // namespace

DWORD CMidi::FindByChannel(int channel)
{
    CMidiInstrumentList* list = GetInstrumentList();
    const CMidiInstrument* instrument = list != nullptr ? list->FindByChannel(channel) : nullptr;
    // The 0 for nothing found is the same id that the other calls here answer with failure or
    // ignore.
    return instrument != nullptr ? static_cast<DWORD>(instrument->GetId()) : 0;
}

bool CMidi::GetInstrument(DWORD id, SMidiInstrumentValues& values)
{
    const CMidiInstrument* instrument = CallsFindInstrument(GetInstrumentList(), id);
    if (instrument == nullptr)
        return false;
    // Stored values are handed out, not resolved ones, so a 255 survives and AddInstrument can
    // recreate an instrument that follows its template.
    values.program = instrument->GetOwnProgram();
    values.device = static_cast<int>(instrument->GetDevice());
    values.channel = instrument->GetChannel();
    values.percussion = instrument->GetOwnPercussion();
    values.locked = instrument->IsLocked();
    return true;
}

void CMidi::AddInstrument(DWORD id, const SMidiInstrumentValues& values)
{
    CMidiInstrumentList* list = GetInstrumentList();
    // An id already in the list leaves the existing instrument untouched, so no duplicate arises
    // here.
    if (list == nullptr || id == 0 || CallsFindInstrument(list, id) != nullptr)
        return;
    auto* instrument = new CMidiInstrument(static_cast<LONG>(id));
    instrument->SetProgram(static_cast<BYTE>(values.program));
    instrument->SetDevice(static_cast<DWORD>(values.device));
    instrument->SetChannel(static_cast<BYTE>(values.channel));
    instrument->SetPercussion(values.percussion);
    instrument->SetLocked(values.locked);
    // The list takes ownership. Device and channel must be set before this, because Add applies
    // mute and solo to the instruments with the same output.
    list->Add(*instrument);
}

bool CMidi::RemoveInstrument(DWORD id)
{
    CMidiInstrumentList* list = GetInstrumentList();
    CMidiInstrument* instrument = CallsFindInstrument(list, id);
    if (instrument == nullptr)
        return false;
    // Destroys the instrument; pointers to it must not be used afterwards.
    list->Remove(*instrument);
    return true;
}

bool CMidi::SetInstrumentProgram(DWORD id, int program)
{
    CMidiInstrument* instrument = CallsFindInstrument(GetInstrumentList(), id);
    if (instrument == nullptr)
        return false;
    // Narrowed to a byte; 255 makes the instrument follow its template again.
    instrument->SetProgram(static_cast<BYTE>(program));
    return true;
}

} // namespace ov
