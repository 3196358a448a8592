// The events of a MIDI measure kept in step with the notation.

#include "MIDI/MidiEventSync.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

CMidiTrackEvent* SyncMidiEvent(CChunk& /*chunk*/, CMidiMeasure& /*measure*/, CMidiTrackEvent* event)
{
    NotImplementedWarn("SyncMidiEvent: the score-to-MIDI event synchronisation", __FILE__, __LINE__);
    return event;
}

void CreateMidiGroup(CLongChunkData& /*span*/)
{
    NotImplementedWarn("CreateMidiGroup: the score-to-MIDI event synchronisation", __FILE__, __LINE__);
}

} // namespace ov
