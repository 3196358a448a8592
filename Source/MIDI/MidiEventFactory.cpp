/*
 * Chooses the event class by status alone; only note-on yields an object, so callers must be ready
 * for null.
 */
#include "MIDI/MidiEventFactory.h"

#include "MIDI/MidiNote.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

std::unique_ptr<CMidiTrackEvent> CreateMidiEvent(LONG id, int status, int /*kind*/)
{
    switch (status) {
    case CMidiTrackEvent::kNoteOn:
        return std::make_unique<CMidiNote>(id, CMidiTrackEvent::kNoteOn);
    case CMidiTrackEvent::kKeyPressure:
    case CMidiTrackEvent::kControlChange:
    case CMidiTrackEvent::kProgramChange:
    case CMidiTrackEvent::kChannelPressure:
    case CMidiTrackEvent::kPitchBend:
    case CMidiTrackEvent::kSystemExclusive:
    case CMidiTrackEvent::kSystemEscape:
    case CMidiTrackEvent::kMeta:
        NotImplementedWarn("CreateMidiEvent: the event kinds other than notes", __FILE__, __LINE__);
        return nullptr;
    // A status outside the list gives null without a warning, unlike the listed kinds above.
    default:
        return nullptr;
    }
}

} // namespace ov
