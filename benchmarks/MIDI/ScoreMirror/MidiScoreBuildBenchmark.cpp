// Attaching a MIDI model to a generated score of one part with 16 staves
// and 400 columns (a 3/4 signature from column 100 on, a key of two sharps
// in every staff): the model builds 400 systems and 17 tracks of 400
// measures each, with their signature, key, tempo and end-of-track events.

#include "MIDI/Model/Midi.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ov;

constexpr int kScoreBuildStaves = 16;
constexpr int kScoreBuildColumns = 400;

class ScoreBuildBenchmarkScore {
public:
    ScoreBuildBenchmarkScore()
    {
        auto* part = new CPart(1);
        score.AddPart(part);
        part->AttachNew(&score);
        CSystemManager* grid = part->GetSystemManager();
        for (int row = 1; row < kScoreBuildStaves; ++row)
            grid->AddStaff(recorder, CStaff::kNormal, row);
        for (int column = 1; column < kScoreBuildColumns; ++column)
            grid->AddSystem(recorder, column, false);
        CTimeSignatureChunk::InsertDirect(*grid->GetSystem(100), recorder.NewId())->SetSignature(3, 4, true);
        for (int row = 0; row < kScoreBuildStaves; ++row) {
            CKeySignatureChunk* key = CKeySignatureChunk::Insert(recorder, recorder.NewId(), *grid->GetSystem(0)->GetMeasure(row));
            key->Change(recorder, 2, CKeySignatureChunk::kSharps, false);
        }
    }

    COperationRecorder recorder{ nullptr, nullptr, nullptr };
    CScore score;
};

void BM_AttachModelToScore(benchmark::State& state)
{
    ScoreBuildBenchmarkScore built;
    for (auto _ : state) {
        auto model = std::make_unique<CMidi>();
        built.score.LinkMidi(*model, true);
        benchmark::DoNotOptimize(model->GetPartCount());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AttachModelToScore)->Unit(benchmark::kMillisecond);

} // namespace
