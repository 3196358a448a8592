// The event factory's table for system-exclusive and meta events.

#include "MIDI/MidiEventFactory.h"

#include "MIDI/MidiMetaData.h"
#include "MIDI/MidiMetaEOT.h"
#include "MIDI/MidiMetaKeySignature.h"
#include "MIDI/MidiMetaNumber.h"
#include "MIDI/MidiMetaSMPTE.h"
#include "MIDI/MidiSysExEvent.h"
#include "MIDI/MidiTempo.h"
#include "MIDI/MidiTimeSignature.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

// Status is decided first; the kind selects a class only for meta events, is handed on for an
// escape and is ignored for system-exclusive. The result is null for any other status and for
// kinds 1 to 9, so callers must check it.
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
        // These three kinds share one class, so the kind goes along to tell them apart.
        return std::make_unique<CMidiMetaNumber>(id, 0, kind);
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        NotImplementedWarn("CreateMidiEvent: the text meta events", __FILE__, __LINE__);
        return nullptr;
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
        // A kind without a case still yields an event that is given its kind, rather than null.
        return std::make_unique<CMidiMetaData>(id, kind);
    }
}

} // namespace ov
