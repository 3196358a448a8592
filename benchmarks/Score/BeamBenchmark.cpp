// 2,000 beams of 4 to 16 eighth and sixteenth chords in a staff of 2,000
// measures, every fourth beam running over a barline: the pieces rebuilt and
// the heights, stem lengths and levels computed again for every beam.

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace ov;

constexpr int kBeamBenchmarkBeams = 2000;
// Combined by OR with each note's step. The steps reach 0x8007 at most, well below this bit, so
// neither disturbs the other.
constexpr int kBeamBenchmarkOwnStaff = 0x80000;

// Builds the whole score in its constructor, so that the timed code only works on finished beams.
// The beams vector holds plain pointers and deletes nothing.
class BeamBenchmarkScore {
public:
    BeamBenchmarkScore()
    {
        auto* part = new CPart(1);
        score.AddPart(part);
        part->AttachNew(&score);
        CSystemManager* grid = part->GetSystemManager();
        // Numbering starts at 1, behind the column the part already has. Column 2000 is needed
        // because the last beam, index 1999, is a crossing one and puts its second half there.
        for (int column = 1; column < kBeamBenchmarkBeams + 1; ++column)
            grid->AddSystem(recorder, column, false);
        for (int column = 0; column < grid->GetSystemCount(); ++column)
            grid->GetSystem(column)->SetWidth(0x2000);
        CStaff* staff = grid->GetStaff(0);
        for (int index = 0; index < kBeamBenchmarkBeams; ++index) {
            const int count = 4 + index % 13;
            // Every fourth beam puts its second half into the next measure.
            const bool crossing = index % 4 == 3;
            std::vector<CStemChunk*> stems;
            for (int at = 0; at < count; ++at) {
                // For index 3 the count is 7 and the half is 3: chords 0 to 2 stay in column 3,
                // chords 3 to 6 go to column 4 as slots 0 to 3.
                const bool later = crossing && at >= count / 2;
                CMeasure* measure = grid->GetSystem(index + (later ? 1 : 0))->GetMeasure(0);
                auto* event = new CVerticalEventChunk(recorder.NewId());
                const int slot = later ? at - count / 2 : at;
                // Dividing by the count spreads the slots evenly: slot 3 of 7 lands at 0x400 +
                // 0x3000 = 0x3400. The highest, slot 15 of 16, is 0x6D00.
                event->SetPositionDirect(0x400 + slot * 0x7000 / count);
                measure->AddChunk(*event);
                // Chords carried over the barline pass 1 instead of 0, which keeps them apart from
                // the next beam's chords in the same measure. The last argument alternates between
                // eighths and sixteenths.
                auto* stem = static_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, later ? 1 : 0, 5 + at % 2));
                for (int head = 0; head < 1 + at % 3; ++head) {
                    const int step = 0x7FFC + (at * 3 + head * 2) % 12;
                    stem->AddNewNote(recorder.NewId())->SetPositionRaw(kBeamBenchmarkOwnStaff | step);
                }
                // Needed because the modulo can wrap inside a chord: chord 11 gets the offsets 9,
                // 11 and 1, so its last head is its lowest.
                stem->SortNotes();
                stem->SetStemLengthRaw(index % 2 == 0 ? CStemChunk::kDefaultLength : -CStemChunk::kDefaultLength);
                stems.push_back(stem);
            }
            CBeamChunkData* beam = CBeamChunkData::Create(&recorder, *staff);
            for (CStemChunk* stem : stems)
                beam->AssociateWithSpan(*stem);
            beams.push_back(beam);
        }
    }

    COperationRecorder recorder{ nullptr, nullptr, nullptr };
    CScore score;
    std::vector<CBeamChunkData*> beams;
};

void BM_BeamRebuildAndHeights(benchmark::State& state)
{
    BeamBenchmarkScore built;
    for (auto _ : state) {
        for (CBeamChunkData* beam : built.beams) {
            // Rebuilding comes first, so the heights are computed for the new pieces.
            beam->RebuildChunks();
            beam->UpdateBeamHeights(built.recorder);
        }
        benchmark::DoNotOptimize(built.beams.front()->GetStartHeight());
    }
    // Counts beams as items, so the reported rate is beams per second.
    state.SetItemsProcessed(state.iterations() * kBeamBenchmarkBeams);
}
BENCHMARK(BM_BeamRebuildAndHeights)->Unit(benchmark::kMillisecond);

} // namespace
