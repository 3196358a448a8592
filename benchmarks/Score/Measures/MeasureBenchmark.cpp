// One measure filled with 2,000 vertical events at scattered positions, one
// event at a time (each added event re-sorts the list and reruns the
// column's timing pass) and as one batch (sorted and timed once), and a
// lookup by time in the filled measure. Every lookup walks the list.

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Systems/System.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

constexpr int kBenchmarkChunks = 2000;
// Every event holds a hundred-twenty-eighth note in voice 0.
constexpr int kBenchmarkNoteTicks = 0x54000 >> 8;

class BenchmarkVoice : public CChunk {
public:
    BenchmarkVoice() : CChunk(MakeKind("stem"), 0) {}
    int GetDurationTicks(bool /*full*/) const override { return kBenchmarkNoteTicks; }
    int GetDurationCode() const override { return 9; }
};

// Positions scattered over the measure, every one different.
int BenchmarkPosition(int index)
{
    return (index * 7919) % kBenchmarkChunks * (0x8000 / kBenchmarkChunks);
}

void FillMeasure(CMeasure& measure, bool batched)
{
    if (batched)
        measure.BeginChunkBatch();
    for (int index = 0; index < kBenchmarkChunks; ++index) {
        auto* event = new CVerticalEventChunk(static_cast<DWORD>(index + 1));
        event->SetPositionDirect(BenchmarkPosition(index));
        int slot = 0;
        event->AddVoice(*new BenchmarkVoice, slot);
        measure.AddChunk(*event);
    }
    if (batched)
        measure.EndChunkBatch();
}

// The measure stands in a column, whose timing each addition reruns.
void FillMeasureInColumn(benchmark::State& state, bool batched)
{
    CSystem system(1);
    for (auto _ : state) {
        auto* measure = new CMeasure(2);
        system.PutMeasure(0, measure);
        FillMeasure(*measure, batched);
        benchmark::DoNotOptimize(measure->GetChunks().size());
        delete system.TakeMeasure(0);
    }
}

void BM_FillMeasureOneByOne(benchmark::State& state)
{
    FillMeasureInColumn(state, false);
}
BENCHMARK(BM_FillMeasureOneByOne)->Unit(benchmark::kMillisecond);

void BM_FillMeasureAsBatch(benchmark::State& state)
{
    FillMeasureInColumn(state, true);
}
BENCHMARK(BM_FillMeasureAsBatch)->Unit(benchmark::kMillisecond);

void BM_FindVerticalEventAtTime(benchmark::State& state)
{
    CSystem system(1);
    auto* measure = new CMeasure(2);
    system.PutMeasure(0, measure);
    FillMeasure(*measure, true);
    // The event in the middle of the measure, walked to from either end.
    const int time = kBenchmarkChunks / 2 * kBenchmarkNoteTicks;
    bool fromEnd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(measure->FindVerticalEventAtTime(time, fromEnd));
        fromEnd = !fromEnd;
    }
}
BENCHMARK(BM_FindVerticalEventAtTime);

} // namespace
