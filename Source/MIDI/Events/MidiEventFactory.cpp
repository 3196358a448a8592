/*
 * Turns a status byte into a new event object of the matching class and passes the id on to it.
 * Channel events are built here, while the system and meta statuses go on to
 * CreateMetaOrSystemEvent, the one place that gets kind.
 */
#include "MIDI/Events/MidiEventFactory.h"

#include "MIDI/Events/MidiChannelPressure.h"
#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiKeyPressure.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Events/MidiPitchBend.h"
#include "MIDI/Events/MidiProgramChange.h"

namespace ov {

std::unique_ptr<CMidiTrackEvent> CreateMidiEvent(LONG id, int status, int kind)
{
    switch (status) {
    case CMidiTrackEvent::kNoteOn:
        return std::make_unique<CMidiNote>(id, CMidiTrackEvent::kNoteOn);
    case CMidiTrackEvent::kKeyPressure:
        return std::make_unique<CMidiKeyPressure>(id);
    case CMidiTrackEvent::kControlChange:
        return std::make_unique<CMidiControlEvent>(id);
    case CMidiTrackEvent::kProgramChange:
        return std::make_unique<CMidiProgramChange>(id);
    case CMidiTrackEvent::kChannelPressure:
        return std::make_unique<CMidiChannelPressure>(id);
    case CMidiTrackEvent::kPitchBend:
        return std::make_unique<CMidiPitchBend>(id);
    case CMidiTrackEvent::kSystemExclusive:
    case CMidiTrackEvent::kSystemEscape:
    case CMidiTrackEvent::kMeta:
        return CreateMetaOrSystemEvent(id, status, kind);
    // The channel must be stripped first: 177, a control change on channel 1, matches no case and
    // gives null, so callers have to test the result.
    default:
        return nullptr;
    }
}

} // namespace ov
