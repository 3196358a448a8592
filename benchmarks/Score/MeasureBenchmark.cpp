// One measure filled with 2,000 chunks at scattered positions, one chunk at a
// time (each added chunk re-sorts the list and recomputes the column's
// timing) and as one batch (sorted and timed once), and a lookup by time in
// the filled measure. Every lookup walks the list.

#include "Score/Chunks/MeasureChunk.h"
#include "Score/Measure.h"
#include "Score/ScoreKind.h"
#include "Score/System.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

constexpr int kBenchmarkChunks = 2000;

// A vertical event whose time follows its position: a whole note across the
// measure.
class BenchmarkEvent : public CMeasureChunk {
public:
    BenchmarkEvent(DWORD id, int position) : CMeasureChunk(MakeKind("vert"), id) { SetPositionDirect(position); }
    DWORD GetTime() const override
    {
        return static_cast<DWORD>(static_cast<LONGLONG>(GetPosition()) * CMeasure::kWholeNote / kMeasureEnd);
    }
};

// Positions scattered over the measure, every one different.
int BenchmarkPosition(int index)
{
    return (index * 7919) % kBenchmarkChunks * (CMeasureChunk::kMeasureEnd / kBenchmarkChunks);
}

void FillMeasure(CMeasure& measure, bool batched)
{
    if (batched)
        measure.BeginChunkBatch();
    for (int index = 0; index < kBenchmarkChunks; ++index)
        measure.AddChunk(*new BenchmarkEvent(static_cast<DWORD>(index + 1), BenchmarkPosition(index)));
    if (batched)
        measure.EndChunkBatch();
}

void BM_FillMeasureOneByOne(benchmark::State& state)
{
    CSystem system(1);
    for (auto _ : state) {
        CMeasure measure(2);
        measure.SetSystem(&system);
        FillMeasure(measure, false);
        benchmark::DoNotOptimize(measure.GetChunks().size());
    }
}
BENCHMARK(BM_FillMeasureOneByOne)->Unit(benchmark::kMillisecond);

void BM_FillMeasureAsBatch(benchmark::State& state)
{
    CSystem system(1);
    for (auto _ : state) {
        CMeasure measure(2);
        measure.SetSystem(&system);
        FillMeasure(measure, true);
        benchmark::DoNotOptimize(measure.GetChunks().size());
    }
}
BENCHMARK(BM_FillMeasureAsBatch)->Unit(benchmark::kMillisecond);

void BM_FindVerticalEventAtTime(benchmark::State& state)
{
    CMeasure measure(2);
    FillMeasure(measure, true);
    // The event in the middle of the measure; walked to from either end.
    const auto time = static_cast<DWORD>(CMeasure::kWholeNote / 2);
    bool fromEnd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(measure.FindVerticalEventAtTime(time, fromEnd));
        fromEnd = !fromEnd;
    }
}
BENCHMARK(BM_FindVerticalEventAtTime);

} // namespace
