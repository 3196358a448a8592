// CBarMendWriter: the changes of one system's bars, applied to its chunks.

#include "Recognition/bars/BarMendWriter.h"

#include "Recognition/bars/BarTableReader.h"
#include "Recognition/bars/BarTicks.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <map>
#include <set>

namespace ov {

namespace {

// The furthest right a triplet's end is put in its measure.
constexpr int kLastPosition = 0x8000;

// Finds the chunk by the table's own column, staff, voice and event indices; null when the voice
// holds fewer events than the change asks for.
CDurationChunk* ChunkOf(const SReadSystem& system, const SBarChange& change)
{
    const auto& voices = system.chunks[std::size_t(change.column)][std::size_t(change.staff)];
    const auto& chunks = voices[std::size_t(change.voice)];
    return change.event < int(chunks.size()) ? chunks[std::size_t(change.event)] : nullptr;
}

} // namespace

// Durations and beams change at once, while triplets and removals are gathered and done
// afterwards, so that a triplet's ends are looked up before any chunk is deleted. Timing comes
// last, when each changed measure holds its final notes.
void CBarMendWriter::Write(COperationRecorder& recorder, const SReadSystem& system, const std::vector<SBarChange>& changes)
{
    // Sets, so that a measure or staff touched by several changes is refreshed once.
    std::set<CMeasure*> measures;
    std::set<CStaff*> tupletStaves;
    std::set<CStaff*> unbeamedStaves;
    // The events made a triplet, by their measure, in their order.
    std::map<CMeasure*, std::vector<std::vector<CDurationChunk*>>> triplets;
    std::vector<CDurationChunk*> removed;
    for (const SBarChange& change : changes) {
        CDurationChunk* chunk = ChunkOf(system, change);
        CMeasure* measure = system.measures[std::size_t(change.column)][std::size_t(change.staff)];
        // A change that finds no event or no measure is passed over; the others still apply.
        if (chunk == nullptr || measure == nullptr)
            continue;
        measures.insert(measure);
        switch (change.kind) {
        case SBarChange::kDuration:
            chunk->SetDurationCodeRecorded(recorder, change.code);
            chunk->SetDots(recorder, change.dots, false);
            // A quarter or longer hangs from no beam: the beam read over it
            // was not its own.
            if (CBeamChunkData* beam = chunk->GetBeam(); beam != nullptr && change.code <= kDurationQuarter) {
                // Codes grow as notes shorten: an eighth (5) read as a quarter (4) leaves its
                // beam, a sixteenth (6) read as an eighth (5) stays on it.
                beam->Deassociate(recorder, *chunk);
                if (measure->GetStaff() != nullptr)
                    unbeamedStaves.insert(measure->GetStaff());
            }
            break;
        case SBarChange::kTriplet: {
            auto& groups = triplets[measure];
            // Changes carry no group number: within a measure each three in a row make one
            // triplet, so the list must hold them together and in playing order. Six changes give
            // two groups.
            if (groups.empty() || groups.back().size() == 3)
                groups.emplace_back();
            groups.back().push_back(chunk);
            break;
        }
        case SBarChange::kRemove:
            removed.push_back(chunk);
            break;
        }
    }
    for (auto& [measure, groups] : triplets) {
        for (const std::vector<CDurationChunk*>& group : groups) {
            const CVerticalEventChunk* first = group.front()->GetVerticalEvent();
            const CVerticalEventChunk* last = group.back()->GetVerticalEvent();
            if (first == nullptr || last == nullptr)
                continue;
            // The span opens one position before the first note and closes one after the last,
            // kept within 0 and kLastPosition: notes at 0 and 400 give 0 to 401.
            CTupletChunkData* tuplet =
                CTupletChunkData::Create(&recorder, *measure, std::max(first->GetPosition() - 1, 0), *measure,
                                         std::min(last->GetPosition() + 1, kLastPosition));
            if (tuplet == nullptr)
                continue;
            tuplet->SetFromNumber(3);
            if (measure->GetStaff() != nullptr)
                tupletStaves.insert(measure->GetStaff());
        }
    }
    for (CDurationChunk* chunk : removed)
        chunk->Delete(recorder);
    for (CStaff* staff : tupletStaves)
        staff->RefreshTrillsAndTuplets();
    // Taking one of two notes off a beam leaves the other alone under it, so these staves are gone
    // through once all the changes are in.
    for (CStaff* staff : unbeamedStaves)
        staff->RemoveSingleStemBeams(recorder);
    for (CMeasure* measure : measures)
        measure->UpdateTiming();
}

} // namespace ov
