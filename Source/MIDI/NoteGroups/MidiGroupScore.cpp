/*
 * Leads from score objects to their MIDI partners and from a chunk to its heads. The lookups rest
 * on dynamic_cast, which gives null for a null pointer or another type, so callers can pass what
 * they have and test only the result.
 */
#include "MIDI/NoteGroups/MidiGroupScore.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/Model/MidiMeasure.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Notes/NoteBaseChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Measures/Measure.h"

namespace ov {

CMidiMeasure* MidiMeasureOf(const CMeasure* measure)
{
    return measure != nullptr ? dynamic_cast<CMidiMeasure*>(measure->GetMidiObject()) : nullptr;
}

CMidiNote* MidiNoteOf(const CChunk* head)
{
    const auto* note = dynamic_cast<const CNoteBaseChunk*>(head);
    return note != nullptr ? dynamic_cast<CMidiNote*>(note->GetMidiNote()) : nullptr;
}

std::vector<CNoteBaseChunk*> ChunkHeads(const CChunk* chunk)
{
    std::vector<CNoteBaseChunk*> heads;
    if (const auto* stem = dynamic_cast<const CStemChunk*>(chunk)) {
        for (int index = 0; index < stem->GetNoteCount(); ++index) {
            // A stem entry that is not a note head is left out, so the list can be shorter than
            // GetNoteCount.
            if (auto* head = dynamic_cast<CNoteBaseChunk*>(stem->GetNote(index)))
                heads.push_back(head);
        }
    } else if (const auto* tablature = dynamic_cast<const CTabulatureStemChunk*>(chunk)) {
        for (int index = 0; index < tablature->GetNoteCount(); ++index)
            heads.push_back(tablature->GetNote(index));
    }
    return heads;
}

} // namespace ov
