// The event factory's table for system-exclusive and meta events.

#include "MIDI/Events/MidiEventFactory.h"

#include "MIDI/Events/MidiSysExEvent.h"
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"
#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/MetaEvents/MidiMetaData.h"
#include "MIDI/MetaEvents/MidiMetaEOT.h"
#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MetaEvents/MidiMetaNumber.h"
#include "MIDI/MetaEvents/MidiMetaSMPTE.h"
#include "MIDI/MetaEvents/MidiMetaText.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MetaEvents/MidiTimeSignature.h"
#include "MIDI/MetaEvents/MidiTrackNameText.h"

namespace ov {

// Status is decided first, and kind matters only for escape and meta events. Other statuses give
// null, while a meta status gives an event for whatever kind, because the switch has a default.
std::unique_ptr<CMidiTrackEvent> CreateMetaOrSystemEvent(LONG id, int status, int kind)
{
    if (status == CMidiTrackEvent::kSystemExclusive)
        return std::make_unique<CMidiSysExEvent>(id);
    if (status == CMidiTrackEvent::kSystemEscape)
        return std::make_unique<CMidiSysCommon>(id, kind);
    if (status != CMidiTrackEvent::kMeta)
        return nullptr;
    switch (kind) {
    case 0:
    case 32:
    case 33:
        // Size 0 makes the constructor choose the size by type: two bytes for kind 0, one for
        // kinds 32 and 33.
        return std::make_unique<CMidiMetaNumber>(id, 0, kind);
    case 1:
    case 6:
    case 7:
    case 8:
    case 9:
        // These kinds share one class, so the kind has to be passed on. The text classes below are
        // made from the id alone.
        return std::make_unique<CMidiMetaText>(id, kind);
    case CMidiCopyrightText::kType:
        return std::make_unique<CMidiCopyrightText>(id);
    case CMidiTrackNameText::kType:
        return std::make_unique<CMidiTrackNameText>(id);
    case CMidiInstrumentNameText::kType:
        return std::make_unique<CMidiInstrumentNameText>(id);
    case CMidiLyricText::kType:
        return std::make_unique<CMidiLyricText>(id);
    case CMidiTrackEvent::kMetaTempo:
        return std::make_unique<CMidiTempo>(id);
    case CMidiTrackEvent::kMetaTimeSignature:
        return std::make_unique<CMidiTimeSignature>(id);
    case CMidiTrackEvent::kMetaKeySignature:
        return std::make_unique<CMidiMetaKeySignature>(id);
    case CMidiTrackEvent::kMetaEndOfTrack:
        return std::make_unique<CMidiMetaEOT>(id);
    case CMidiMetaSMPTE::kType:
        return std::make_unique<CMidiMetaSMPTE>(id);
    default:
        // An unlisted kind, such as 127, becomes a raw data event that is given its kind, so a
        // type without a class of its own is still represented.
        return std::make_unique<CMidiMetaData>(id, kind);
    }
}

} // namespace ov
