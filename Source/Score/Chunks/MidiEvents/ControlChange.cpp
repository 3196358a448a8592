/*
 * Moves a chunk to a time in a given MIDI system, changing its measure first if that system
 * belongs to another column.
 */
#include "Score/Chunks/MidiEvents/ControlChange.h"

#include "Score/Chunks/MeasureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiSyncObject.h"
#include "Score/Systems/System.h"

namespace ov {

bool MoveChunkToTime(CMeasureChunk& chunk, COperationRecorder& recorder, CMidiSyncObject& midiSystem, int time)
{
    CMeasure* measure = chunk.GetMeasure();
    CSystem* own = measure != nullptr ? measure->GetSystem() : nullptr;
    if (own == nullptr)
        return false;
    if (own->GetMidiObject() != &midiSystem) {
        auto* column = dynamic_cast<CSystem*>(midiSystem.GetScoreObject());
        // The index of the old measure in its column picks the measure at the same index in the
        // new one.
        CMeasure* destination = column != nullptr ? column->GetMeasure(own->IndexOfMeasure(measure)) : nullptr;
        if (destination == nullptr)
            return false;
        chunk.ChangeMeasure(recorder, *destination);
        measure = destination;
    }
    // Converted with the destination measure, so the change of measure must already be done.
    int position = measure->TicksToPosition(time);
    if (position == chunk.GetPosition())
        return true;
    int corrected = position;
    if (!chunk.ClampPosition(position, corrected))
        position = corrected;
    return chunk.MoveToPosition(recorder, position);
}

} // namespace ov
