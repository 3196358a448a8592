// The transposition engine on the generated two-staff piano part of 400
// measures (about 8,000 heads with ties, beams, slurs and triplets): a key
// change from C to D, closest, over every measure of both staves, recorded
// into an undo history as the Transpose command records it.

#include "Score/HeadlessScoreDocument.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationDocument.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Transpose/TransposeJob.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/SilentProgress.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"
#include "piano-score/PianoScoreGenerator.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ov;

// Times one recorded transposition per pass on a score built afresh each time, because the job
// changes the score and a second run would start from the first one's result. Building the score
// and destroying it happen with the clock stopped. The score, the history and the recorder all
// point to the document, so it is made first and outlives them.
constexpr int kTransposeMeasures = 400;
constexpr UINT kTransposeStep = 44184;

// Serves as both the score's document and the recorder's. It borrows the score, which the
// benchmark owns, and its modified-flag and autosave calls do nothing, so neither adds to the
// time.
class CBenchDocument : public CHeadlessScoreDocument, public IOperationDocument {
public:
    CScore* GetOperationScore() override { return score; }
    IMidiEditModel* GetMidiEditModel() override { return nullptr; }
    void SetModifiedFlag(bool) override {}
    void AutosaveTick() override {}

    CScore* score = nullptr;
};

void TransposeKeyChange(benchmark::State& state)
{
    std::size_t heads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<CBenchDocument>();
        auto score = std::make_unique<CScore>();
        score->SetDocument(document.get());
        document->score = score.get();
        CPart* part = sample::BuildPianoPart(*score, kTransposeMeasures);
        COperationHistory history;
        history.SetDocument(document.get());
        COperationRecorder recorder(document.get(), &history, &document->GetIdCounter());
        TTransposeJob job(nullptr, nullptr, 0, 1, kTransposeMeasures, 0, 2, -1, -1, true, true,
                          TTransposeJob::kChangeKey, 1, 1, false);
        CSystemManager& grid = *part->GetSystemManager();
        // Queues staff by staff: columns 0 to 399 of the first staff, then those of the next, so
        // two staves give 800 entries.
        for (int staff = 0; staff < grid.GetStaffCount(); ++staff) {
            for (int column = 0; column < kTransposeMeasures; ++column)
                job.measures.push_back(grid.GetStaff(staff)->GetMeasure(column));
        }
        CSilentProgress progress;
        state.ResumeTiming();

        // The job edits through the recorder given to SetAction, so Begin comes before both calls
        // and End after them.
        recorder.Begin(kTransposeStep);
        job.SetAction(&recorder, 2, 2, false);
        benchmark::DoNotOptimize(TTransposeJob::Execute(job, progress));
        recorder.End();

        state.PauseTiming();
        // This counts queued measures, not note heads.
        heads = job.measures.size();
        score.reset();
        state.ResumeTiming();
    }
    state.counters["measures"] = static_cast<double>(heads);
}
// The library would otherwise choose the iteration count from the timed part, while each pass also
// pays for an untimed build.
BENCHMARK(TransposeKeyChange)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
