// Rebuilding every MIDI measure of a generated score of one part with 16
// staves and 400 columns: each measure holds eight beamed eighths under a
// slur that lengthens them, and the swing style is on. One iteration marks
// every measure changed and lets the part process its queue with note
// groups: each measure takes its notes from the score again, then the
// swing, the slur and the clean-up of repeated notes perform again.

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace ov;

constexpr int kRebuildStaves = 16;
constexpr int kRebuildColumns = 400;
constexpr int kEighthsPerMeasure = 8;
constexpr int kEighthCode = 5;
constexpr int kColumnStep = 0x0800;
// E4 and the steps above it under the treble clef; every other eighth
// repeats its pitch, so the slur's lengthening meets repeated notes.
constexpr int kLowestHead = CNoteChunk::kOwnStaff | 0x8000;

class RebuildBenchmarkScore {
public:
    RebuildBenchmarkScore()
    {
        auto* part = new CPart(recorder.NewId());
        score.AddPart(part);
        part->AttachNew(&score);
        CSystemManager* grid = part->GetSystemManager();
        for (int row = 1; row < kRebuildStaves; ++row)
            grid->AddStaff(recorder, CStaff::kNormal, row);
        for (int column = 1; column < kRebuildColumns; ++column)
            grid->AddSystem(recorder, column, false);
        for (int column = 0; column < kRebuildColumns; ++column) {
            for (int row = 0; row < kRebuildStaves; ++row)
                FillMeasure(*grid->GetSystem(column)->GetMeasure(row));
        }
        score.LinkMidi(model, true);
        model.UpdateStyles(true, false, 0, 0);
    }

    void FillMeasure(CMeasure& measure)
    {
        std::vector<CStemChunk*> stems;
        for (int index = 0; index < kEighthsPerMeasure; ++index) {
            auto* event = new CVerticalEventChunk(recorder.NewId());
            event->SetPositionDirect(kColumnStep * (index + 1));
            measure.AddChunk(*event);
            auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, -1, kEighthCode));
            if (stem == nullptr)
                continue;
            CNoteChunk::Insert(recorder, *stem, kLowestHead + index / 2);
            stems.push_back(stem);
        }
        // Beamed in pairs: each pair swings.
        for (std::size_t index = 0; index + 1 < stems.size(); index += 2) {
            stems[index]->BeamWithNext(recorder);
            stems[index + 1]->BeamWithPrevious(recorder);
        }
        CSlurChunkData* slur = CSlurChunkData::CreateSlur(recorder, measure, kColumnStep - 1, measure,
                                                          kColumnStep * kEighthsPerMeasure + 1);
        if (slur != nullptr)
            slur->SetExtendDuration(20, true);
    }

    COperationRecorder recorder{ nullptr, nullptr, nullptr };
    CScore score;
    // Goes before the score, unlinking itself.
    CMidi model;
};

void BM_RebuildEveryMeasure(benchmark::State& state)
{
    RebuildBenchmarkScore built;
    CMidiPart* part = built.model.GetPartCount() > 0 ? built.model.GetPart(0) : nullptr;
    if (part == nullptr || part->GetFirstSystem() == nullptr) {
        state.SkipWithError("the score has no MIDI part");
        return;
    }
    int measures = 0;
    for (auto _ : state) {
        measures = 0;
        for (CMidiSystem* system = part->GetFirstSystem(); system != nullptr; system = system->GetNext()) {
            for (int index = 0; index < system->GetTrackSlotCount(); ++index) {
                if (CMidiMeasure* measure = system->GetTrackMeasureAt(index)) {
                    measure->MarkChanged(false);
                    ++measures;
                }
            }
        }
        part->ProcessChangedMeasures(true);
    }
    state.counters["measures"] = measures;
}
BENCHMARK(BM_RebuildEveryMeasure)->Unit(benchmark::kMillisecond);

} // namespace
