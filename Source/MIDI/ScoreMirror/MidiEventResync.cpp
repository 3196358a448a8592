// One event of a score's MIDI mirror takes its values again from the score
// object it stands for, chosen by the event's status.

#include "MIDI/ScoreMirror/MidiChunkEventSync.h"
#include "MIDI/ScoreMirror/MidiEventSync.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/Model/MidiMeasure.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/MidiEvents/ControlChange.h"
#include "Score/Chunks/MidiEvents/MidiChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"

namespace ov {

// Callers must go on with the returned event and not the one they passed: a sync may answer with
// another, or with null when a lyric's syllable has become empty. Where there is nothing to take
// values from, the event comes back as it is.
CMidiTrackEvent* ResyncFromScore(CMidiTrackEvent& event)
{
    CMidiMeasure* measure = event.GetMeasure();
    // An event outside a measure has no place to be synchronised in, and the same return serves
    // while synchronising is switched off.
    if (!MidiSyncEnabled() || measure == nullptr)
        return &event;
    switch (event.GetStatus()) {
    case CMidiTrackEvent::kNoteOn: {
        auto* head = dynamic_cast<CNoteBaseChunk*>(event.GetScoreObject());
        auto* note = dynamic_cast<CMidiNote*>(&event);
        return head != nullptr && note != nullptr ? SyncMidiNote(*head, *measure, note) : &event;
    }
    case CMidiTrackEvent::kControlChange: {
        const auto* control = dynamic_cast<const CMidiControlEvent*>(&event);
        auto* source = control != nullptr ? dynamic_cast<CChunk*>(control->GetSource()) : nullptr;
        // Passing the event along limits the update to the one message it plays; the chunk's other
        // controller events are not touched.
        return source != nullptr ? SyncControlEvents(*source, *measure, &event) : &event;
    }
    case CMidiTrackEvent::kProgramChange:
        // The instrument's own program change follows its instrument alone.
        if (event.FollowsInstrument())
            return &event;
        // Other program changes go on to the MIDI chunk path below the switch, as do meta events
        // that are neither lyric nor tempo.
        break;
    case CMidiTrackEvent::kMeta:
        if (event.GetSubType() == CMidiLyricText::kType) {
            auto* column = dynamic_cast<CVerticalEventChunk*>(event.GetScoreObject());
            return column != nullptr ? SyncLyricEvent(*column, *measure, &event) : &event;
        }
        if (event.GetSubType() == CMidiTrackEvent::kMetaTempo) {
            auto* tempo = dynamic_cast<CMidiTempo*>(&event);
            return tempo != nullptr ? &ResyncTempo(*tempo) : &event;
        }
        break;
    default:
        break;
    }
    auto* chunk = dynamic_cast<CMidiChunk*>(event.GetScoreObject());
    if (chunk == nullptr)
        return &event;
    CMidiTrackEvent* synced = SyncMidiChunkEvent(*chunk, *measure, &event);
    // Null means the event does not fit its chunk's kind. Nothing was stored in that case, so the
    // old event is still good to return.
    return synced != nullptr ? synced : &event;
}

} // namespace ov
