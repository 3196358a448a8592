/*
 * Holds the work shared by the marks that set the playback tempo. It converts between a mark's own
 * beat and quarter notes, passes changes on to the linked MIDI event, and carries an event's new
 * tick back to a score position. TempoInForceAt merges the staves backward in time to find the
 * tempo valid before a mark. RegisterTempoMarkBox supplies the box through which a mark is drawn.
 */
#include "Score/Chunks/Marks/TempoChange.h"

#include "Score/BeatLength.h"
#include "Score/Chunks/MeasureSimplePosChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/MidiSyncObject.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"

#include <utility>
#include <vector>

namespace ov {

namespace {

constexpr int kTempoWithoutScore = 120;
// Six staff steps of 256 position units.
constexpr int kTempoMarkBoxHeight = 1536;
constexpr int kTempoMarkBoxSpacings = 8;

// A chunk of a staff in the backward search for the tempo in force.
struct TempoCandidate {
    const CMeasureChunk* chunk;
    const CMeasure* measure;
    CScoreObjectList::const_iterator place; // in the measure's chunk list
};

// The time order of the search: column index, then position.
std::pair<int, int> TempoSearchKey(const TempoCandidate& candidate)
{
    // A measure without a column gets index -1 and so sorts before those that have one.
    const CSystem* system = candidate.measure->GetSystem();
    return { system != nullptr ? system->GetIndex() : -1, candidate.chunk->GetPosition() };
}

// The last measure chunk before the place in the measure's list, then of
// the measures before it; false when the staff runs out.
bool TempoCandidateBefore(const CMeasure* measure, CScoreObjectList::const_iterator place, TempoCandidate& candidate)
{
    // The place must belong to this measure's list and is itself excluded, so end() starts at the
    // last chunk. The candidate is written only on success.
    while (measure != nullptr) {
        const CScoreObjectList& chunks = measure->GetChunks();
        while (place != chunks.begin()) {
            --place;
            if (const auto* chunk = dynamic_cast<const CMeasureChunk*>(*place)) {
                candidate = TempoCandidate{ chunk, measure, place };
                return true;
            }
        }
        measure = measure->GetPrevious();
        if (measure != nullptr)
            place = measure->GetChunks().end();
    }
    return false;
}

bool SetsTempo(const CMeasureChunk& chunk)
{
    // The kind test keeps other ITempoChange marks, such as rubato marks, out of the search.
    return (chunk.GetKind() == MakeKind("temp") || chunk.GetKind() == MakeKind("temk"))
        && dynamic_cast<const ITempoChange*>(&chunk) != nullptr;
}

IMidiModel* MidiModelOfTempoMark(const CMeasureChunk& mark)
{
    const CMeasure* measure = mark.GetMeasure();
    if (measure == nullptr || measure->GetMidiObject() == nullptr)
        return nullptr;
    const CScore* score = measure->GetScore();
    return score != nullptr ? score->GetMidi() : nullptr;
}

} // namespace

int QuarterTempoOf(int unit, int dots, int beatsPerMinute)
{
    // Multiplying first, in 64 bits, avoids overflow and loses no fraction of the ratio early: a
    // half note at 60 gives 120, a dotted quarter at 80 gives 120.
    return static_cast<int>(static_cast<long long>(beatsPerMinute) * BeatLength(unit, dots) / BeatLength(4, 0));
}

int BeatsPerMinuteOf(int unit, int dots, int quarterTempo)
{
    // The unit must have a length, or this divides by zero; ChangeTempo of the metronome mark
    // checks that beforehand. Truncation makes the round trip inexact: quarter tempo 100 on a
    // dotted quarter gives 66, which converts back to 99.
    return static_cast<int>(static_cast<long long>(quarterTempo) * BeatLength(4, 0) / BeatLength(unit, dots));
}

CMidiSyncObject* GetMidiTempo(const CMeasureChunk& mark)
{
    return mark.GetMidiObject();
}

void RefreshMidiTempo(CMeasureChunk& mark)
{
    // A model is returned only for a mark with a measure, so the dereference below holds.
    if (IMidiModel* midi = MidiModelOfTempoMark(mark))
        midi->UpdateChunkEvent(*mark.GetMeasure(), mark);
}

void MoveTempoMarkToTick(CMeasureChunk& mark, COperationRecorder& recorder, CMidiSyncObject& midiMeasure, int tick)
{
    CMeasure* measure = mark.GetMeasure();
    if (measure == nullptr)
        return;
    if (measure->GetMidiObject() != &midiMeasure) {
        const auto* target = dynamic_cast<CMeasure*>(midiMeasure.GetScoreObject());
        const CSystem* column = target != nullptr ? target->GetSystem() : nullptr;
        const CSystem* own = measure->GetSystem();
        // The mark's row in its own column selects the measure in the target column, so it stays
        // on the same staff row.
        CMeasure* destination =
            column != nullptr && own != nullptr ? column->GetMeasure(own->IndexOfMeasure(measure)) : nullptr;
        if (destination == nullptr)
            return;
        mark.ChangeMeasure(recorder, *destination);
        // The tick is relative to the destination, so the conversion below has to use that
        // measure.
        measure = destination;
    }
    int position = measure->TicksToPosition(tick);
    if (position == mark.GetPosition())
        return;
    int corrected = position;
    // A false result means the measure refuses the position, and the corrected one is taken.
    if (!mark.ClampPosition(position, corrected))
        position = corrected;
    mark.MoveToPosition(recorder, position);
}

int TempoInForceAt(const CMeasureChunk& mark)
{
    const CMeasure* measure = mark.GetMeasure();
    const CSystem* system = measure != nullptr ? measure->GetSystem() : nullptr;
    const CScore* score = measure != nullptr ? measure->GetScore() : nullptr;
    if (system == nullptr || score == nullptr)
        return kTempoWithoutScore;
    // The list place stays empty because the key uses only the measure and the chunk's position.
    const std::pair<int, int> markKey = TempoSearchKey(TempoCandidate{ &mark, measure, {} });
    std::vector<TempoCandidate> candidates;
    // One candidate per staff row, starting from the last chunk in the mark's column. Chunks after
    // the mark are included here and passed over by the key comparison below.
    for (int row = 0; row < system->GetMeasureCount(); ++row) {
        const CMeasure* start = system->GetMeasure(row);
        TempoCandidate candidate{};
        if (start != nullptr && TempoCandidateBefore(start, start->GetChunks().end(), candidate))
            candidates.push_back(candidate);
    }
    // Each round takes the latest candidate of the rows and steps that row back, so chunks come up
    // in falling time order and the first match is the answer. This relies on each measure's list
    // being ordered by position.
    while (!candidates.empty()) {
        auto latest = candidates.begin();
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            if (TempoSearchKey(*it) > TempoSearchKey(*latest))
                latest = it;
        }
        // The strict comparison excludes the mark itself and marks at the same place on other
        // staves. For a mark at column 3, position 500, a tempo at (3, 800) or (3, 500) is passed
        // over and one at (3, 200) is returned.
        if (SetsTempo(*latest->chunk) && TempoSearchKey(*latest) < markKey)
            return dynamic_cast<const ITempoChange*>(latest->chunk)->GetTempo();
        // Measure and place are passed by value, so the candidate can be overwritten in place; a
        // row with nothing left drops out.
        if (!TempoCandidateBefore(latest->measure, latest->place, *latest))
            candidates.erase(latest);
    }
    return score->GetDefaultQuarterTempo();
}

void RegisterTempoMarkBox(CMeasureSimplePosChunk& mark, CChunkBoxPool& pool, int xOffset, int width,
                          std::vector<int>& rowBoxes)
{
    const int x = xOffset + mark.GetX();
    const int index = pool.Take();
    // With x at 100 and a width of 10, the box runs from 95 to 180.
    pool.GetRecord(index).Set(&mark, x - width / 2, mark.GetPitch(), x + kTempoMarkBoxSpacings * width,
                              mark.GetPitch() + kTempoMarkBoxHeight, x);
    // The row keeps the pool index, not the record.
    rowBoxes.push_back(index);
}

} // namespace ov
