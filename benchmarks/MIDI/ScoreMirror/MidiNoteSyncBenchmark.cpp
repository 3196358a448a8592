// One note edit in a generated score of one part with 16 staves and 400
// columns, each measure holding a quarter-note chord of one head, mirrored
// by its MIDI model: a head in the middle of the score changes its pitch,
// and its MIDI note is synchronised and its MIDI measure performed again
// (the part's queue of changed measures processed) before the call returns.

#include "MIDI/Model/Midi.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

constexpr int kNoteSyncStaves = 16;
constexpr int kNoteSyncColumns = 400;
// Staff positions under the treble clef: G4 and B4.
constexpr int kNoteSyncLow = CNoteChunk::kOwnStaff | 0x8002;
constexpr int kNoteSyncHigh = CNoteChunk::kOwnStaff | 0x8004;

class NoteSyncBenchmarkScore {
public:
    NoteSyncBenchmarkScore()
    {
        auto* part = new CPart(recorder.NewId());
        score.AddPart(part);
        part->AttachNew(&score);
        CSystemManager* grid = part->GetSystemManager();
        for (int row = 1; row < kNoteSyncStaves; ++row)
            grid->AddStaff(recorder, CStaff::kNormal, row);
        for (int column = 1; column < kNoteSyncColumns; ++column)
            grid->AddSystem(recorder, column, false);
        for (int column = 0; column < kNoteSyncColumns; ++column) {
            for (int row = 0; row < kNoteSyncStaves; ++row) {
                CNoteChunk* head = Chord(*grid->GetSystem(column)->GetMeasure(row));
                if (row == kNoteSyncStaves / 2 && column == kNoteSyncColumns / 2)
                    edited = head;
            }
        }
        score.LinkMidi(model, true);
    }

    CNoteChunk* Chord(CMeasure& measure)
    {
        auto* event = new CVerticalEventChunk(recorder.NewId());
        event->SetPositionDirect(0x1000);
        measure.AddChunk(*event);
        auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, -1, 4));
        return stem != nullptr ? CNoteChunk::Insert(recorder, *stem, kNoteSyncLow) : nullptr;
    }

    COperationRecorder recorder{ nullptr, nullptr, nullptr };
    CScore score;
    // Goes before the score, unlinking itself.
    CMidi model;
    CNoteChunk* edited = nullptr;
};

void BM_NoteEditReachesTheMirror(benchmark::State& state)
{
    NoteSyncBenchmarkScore built;
    if (built.edited == nullptr || built.edited->GetMidiNote() == nullptr) {
        state.SkipWithError("the score has no mirrored head to edit");
        return;
    }
    bool high = false;
    for (auto _ : state) {
        high = !high;
        built.edited->SetPosition(built.recorder, high ? kNoteSyncHigh : kNoteSyncLow, false);
        benchmark::DoNotOptimize(built.edited->GetMidiNote());
    }
}
BENCHMARK(BM_NoteEditReachesTheMirror)->Unit(benchmark::kMicrosecond);

} // namespace
