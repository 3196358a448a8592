// CMidi as the operations' model (IMidiEditModel): the values of control
// changes, program changes, pitch bends, pressure events and tempi. The setters
// store what they are given (each kind keeps its own range); the operations
// clamp before.

#include "MIDI/Model/Midi.h"

#include "MIDI/Events/MidiChannelPressure.h"
#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiKeyPressure.h"
#include "MIDI/Events/MidiNewEvent.h"
#include "MIDI/Events/MidiPitchBend.h"
#include "MIDI/Events/MidiProgramChange.h"
#include "MIDI/MetaEvents/MidiTempo.h"

namespace ov {

namespace {

// A placed event of the kind, or one the factory made that no measure
// holds yet; none for another kind.
template <typename TEvent>
TEvent* ChannelEventAs(IMidiPathObject& object)
{
    if (auto* event = dynamic_cast<TEvent*>(&object))
        return event;
    auto* made = dynamic_cast<CMidiNewEvent*>(&object);
    return made != nullptr ? dynamic_cast<TEvent*>(made->GetEvent()) : nullptr;
}

} // namespace

int CMidi::GetEventValue(IMidiPathObject& event)
{
    if (const auto* pressure = ChannelEventAs<CMidiChannelPressure>(event))
        return pressure->GetValue();
    // The bend operations count 0-16383.
    if (const auto* bend = ChannelEventAs<CMidiPitchBend>(event))
        return bend->GetValue() + CMidiPitchBend::kCentre;
    if (const auto* control = ChannelEventAs<CMidiControlEvent>(event))
        return control->GetController();
    if (const auto* tempo = ChannelEventAs<CMidiTempo>(event))
        return tempo->GetTempo();
    return 0;
}

void CMidi::SetEventValue(IMidiPathObject& event, int value)
{
    if (auto* pressure = ChannelEventAs<CMidiChannelPressure>(event))
        pressure->StoreValue(value);
    else if (auto* bend = ChannelEventAs<CMidiPitchBend>(event))
        bend->StoreValue(value - CMidiPitchBend::kCentre);
    else if (auto* control = ChannelEventAs<CMidiControlEvent>(event))
        control->StoreController(value);
    else if (auto* tempo = ChannelEventAs<CMidiTempo>(event))
        tempo->SetTempo(value);
}

int CMidi::GetControllerValue(IMidiPathObject& event)
{
    const auto* control = ChannelEventAs<CMidiControlEvent>(event);
    return control != nullptr ? control->GetValue() : 0;
}

void CMidi::SetControllerValue(IMidiPathObject& event, int value)
{
    if (auto* control = ChannelEventAs<CMidiControlEvent>(event))
        control->StoreValue(value);
}

int CMidi::GetKey(IMidiPathObject& event)
{
    const auto* pressure = ChannelEventAs<CMidiKeyPressure>(event);
    return pressure != nullptr ? pressure->GetKey() : 0;
}

void CMidi::SetKey(IMidiPathObject& event, int key)
{
    if (auto* pressure = ChannelEventAs<CMidiKeyPressure>(event))
        pressure->StoreKey(key);
}

int CMidi::GetProgram(IMidiPathObject& event)
{
    const auto* change = ChannelEventAs<CMidiProgramChange>(event);
    return change != nullptr ? change->GetProgram() : 0;
}

void CMidi::SetProgram(IMidiPathObject& event, int program)
{
    if (auto* change = ChannelEventAs<CMidiProgramChange>(event))
        change->StoreProgram(program);
}

} // namespace ov
