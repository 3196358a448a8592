// CMidi as the operations' model (IMidiEditModel): the bytes of raw meta
// and system-exclusive events, meta numbers, SMPTE offsets and key
// signatures.

#include "MIDI/Model/Midi.h"

#include "MIDI/Events/MidiNewEvent.h"
#include "MIDI/Events/MidiSysExEvent.h"
#include "MIDI/MetaEvents/MidiMetaData.h"
#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MetaEvents/MidiMetaNumber.h"
#include "MIDI/MetaEvents/MidiMetaSMPTE.h"

namespace ov {

namespace {

// The event itself, or the one an insertion holds before a measure takes it.
template <typename T>
T* EventAs(IMidiPathObject& object)
{
    // The object itself is tried first. A placed event is found here, while one still held by a
    // CMidiNewEvent falls through to the second cast.
    if (auto* event = dynamic_cast<T*>(&object))
        return event;
    auto* made = dynamic_cast<CMidiNewEvent*>(&object);
    // GetEvent may return null, since dynamic_cast of a null pointer simply gives null, so an
    // emptied holder ends like an object of another kind.
    return made != nullptr ? dynamic_cast<T*>(made->GetEvent()) : nullptr;
}

} // namespace

// Raw meta events are tried before system-exclusive ones. Another kind gives an empty vector,
// which a caller can't tell from an event without bytes.
std::vector<BYTE> CMidi::GetEventData(IMidiPathObject& event)
{
    if (const auto* meta = EventAs<CMidiMetaData>(event))
        return meta->GetBody();
    if (const auto* sysex = EventAs<CMidiSysExEvent>(event))
        return sysex->GetData();
    return {};
}

// An event of neither kind is left as it is, with no error to the caller.
void CMidi::SetEventData(IMidiPathObject& event, const std::vector<BYTE>& data)
{
    if (auto* meta = EventAs<CMidiMetaData>(event))
        meta->AssignData(data);
    else if (auto* sysex = EventAs<CMidiSysExEvent>(event))
        sysex->SetData(data);
}

int CMidi::GetMetaNumber(IMidiPathObject& event)
{
    const auto* number = EventAs<CMidiMetaNumber>(event);
    return number != nullptr ? static_cast<int>(number->GetValue()) : 0;
}

void CMidi::SetMetaNumber(IMidiPathObject& event, int number)
{
    // The cast to DWORD wraps a negative number: -1 is passed on as 0xFFFFFFFF. Nothing checks the
    // range here.
    if (auto* meta = EventAs<CMidiMetaNumber>(event))
        meta->SetValue(static_cast<DWORD>(number));
}

// Both outputs are written in every case, as 0 for another kind of event, so callers need not
// preset them. The fractional frames travel apart from the packed value.
void CMidi::GetSmpteOffset(IMidiPathObject& event, DWORD& offset, BYTE& fraction)
{
    const auto* smpte = EventAs<CMidiMetaSMPTE>(event);
    offset = smpte != nullptr ? smpte->GetOffset().GetPacked() : 0;
    fraction = smpte != nullptr ? smpte->GetOffset().fractionalFrames : 0;
}

void CMidi::SetSmpteOffset(IMidiPathObject& event, DWORD offset, BYTE fraction)
{
    // The offset is rebuilt from both arguments and replaced as a whole. To change one part, pass
    // the other part's present value along with it.
    if (auto* smpte = EventAs<CMidiMetaSMPTE>(event))
        smpte->SetOffset(TSmpteOffset::FromPacked(offset, fraction));
}

void CMidi::GetKeySignature(IMidiPathObject& event, int& key, int& mode)
{
    const auto* signature = EventAs<CMidiMetaKeySignature>(event);
    // Zero for both is also a valid signature (C major in a MIDI file), so the result doesn't show
    // whether the event was a key signature.
    key = signature != nullptr ? signature->GetKey() : 0;
    mode = signature != nullptr ? signature->GetMode() : 0;
}

void CMidi::SetKeySignatureKey(IMidiPathObject& event, int key)
{
    if (auto* signature = EventAs<CMidiMetaKeySignature>(event))
        signature->SetKey(key);
}

void CMidi::SetKeySignatureMode(IMidiPathObject& event, int mode)
{
    if (auto* signature = EventAs<CMidiMetaKeySignature>(event))
        signature->SetMode(mode);
}

} // namespace ov
