// CMidi as the operations' model (IMidiEditModel): the texts of text meta
// events and the instrument an instrument-name event names.

#include "MIDI/Model/Midi.h"

#include "MIDI/Events/MidiNewEvent.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"
#include "MIDI/MetaEvents/MidiMetaText.h"

namespace ov {

namespace {

// The event itself, or the one an insertion holds before a measure takes it.
template <typename T>
T* TextEventAs(IMidiPathObject& object)
{
    if (auto* event = dynamic_cast<T*>(&object))
        return event;
    auto* made = dynamic_cast<CMidiNewEvent*>(&object);
    return made != nullptr ? dynamic_cast<T*>(made->GetEvent()) : nullptr;
}

} // namespace

CString CMidi::GetEventText(IMidiPathObject& event)
{
    const auto* text = TextEventAs<CMidiMetaText>(event);
    return text != nullptr ? text->GetString() : CString();
}

void CMidi::SetEventText(IMidiPathObject& event, const CString& text)
{
    if (auto* meta = TextEventAs<CMidiMetaText>(event))
        meta->SetString(text);
}

DWORD CMidi::GetTextInstrument(IMidiPathObject& event)
{
    const auto* name = TextEventAs<CMidiInstrumentNameText>(event);
    const CMidiInstrument* instrument = name != nullptr ? name->GetNamedInstrument() : nullptr;
    return instrument != nullptr ? static_cast<DWORD>(instrument->GetId()) : 0;
}

void CMidi::SetTextInstrument(IMidiPathObject& event, DWORD instrumentId)
{
    auto* name = TextEventAs<CMidiInstrumentNameText>(event);
    if (name == nullptr)
        return;
    const CMidiInstrumentList* list = GetInstrumentList();
    // An instrument the list no longer has leaves the event without one.
    name->SetInstrument(list != nullptr && instrumentId != 0 ? list->FindById(static_cast<LONG>(instrumentId))
                                                             : nullptr);
}

} // namespace ov
