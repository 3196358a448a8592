/*
 * Strengthens the notes of one stem by reading the stem's record and storing a raised velocity in
 * each head's MIDI note that lies in the applied measure. Without a record nothing is touched.
 */
#include "MIDI/NoteGroups/MidiAccent.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/NoteGroups/MidiGroupScore.h"
#include "Score/Chunks/Durations/ArticulationSet.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"

namespace ov {

CMidiAccent::CMidiAccent(LONG objectId, int kind) : CMidiArticulationGroup(objectId, kind) {}

void CMidiAccent::Apply(CMidiMeasure& measure)
{
    const CArticulationSet* record = GetRecord();
    if (record == nullptr)
        return;
    // Bit 7 silences accents and soft accents; sforzato and sforzando play.
    const bool silenced = (static_cast<unsigned char>((*record)[CArticulationSet::kAccentVelocity]) & 0x80) != 0;
    if (silenced && (GetKind() == kSoftAccent || GetKind() == kAccent))
        return;
    // The new velocity starts from the score head's velocity, not from the one the MIDI note
    // already holds, so applying the group again does not add the accent on top of itself.
    for (CNoteBaseChunk* head : ChunkHeads(GetChunk())) {
        CMidiNote* note = HeadNoteIn(head, measure);
        if (note != nullptr && AppliesTo(*note))
            note->StoreVelocity(record->GetAccentVelocity(GetKind(), head->GetEffectiveVelocity()), true);
    }
}

} // namespace ov
