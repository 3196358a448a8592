// The drawing context's registration of laid-out pages and its conversion
// of staff steps to device y, the two paths every layout pass and every
// paint go through.

#include "Score/Texts/ETextStyleMgr.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using ov::CENFStaff;
using ov::CScoreDrawContext;

constexpr int kBenchPages = 100;
constexpr int kBenchRowsPerPage = 12;

// Distinct keys for the rows; never dereferenced.
const CENFStaff* BenchRowKey(int index)
{
    // One byte per row gives each index below 1,200 its own address. The vector is static and
    // never resized, so a row keeps the same key across calls.
    static std::vector<char> keys(kBenchPages * kBenchRowsPerPage);
    return reinterpret_cast<const CENFStaff*>(&keys[static_cast<std::size_t>(index)]);
}

void RegisterBenchPages(CScoreDrawContext& context)
{
    context.ResetLayout(0);
    for (int page = 0; page < kBenchPages; ++page) {
        context.BeginPage(nullptr, 77724, 100584, 3600, 3600, 3600, 3600, 0, 0, false);
        for (int row = 0; row < kBenchRowsPerPage; ++row) {
            // Even rows pass true, false and odd rows false, true, so the twelve rows alternate in
            // pairs.
            context.AddStaffRow(row, BenchRowKey(page * kBenchRowsPerPage + row), 0, 1200, 609, 1200, 2,
                                false, false, row % 2 == 0, row % 2 == 1, false, {}, 0x8008, 0x8000);
        }
    }
    context.ComputeAverageSpacing();
}

void BM_RegisterHundredPagesOfTwelveRows(benchmark::State& state)
{
    const ov::CETextStyleMgr styles;
    CScoreDrawContext context(&styles);
    context.SetScale(25.0);
    for (auto _ : state) {
        RegisterBenchPages(context);
        // Keeps the result observable, so the compiler cannot discard it.
        benchmark::DoNotOptimize(context.GetAverageSpacingValue());
    }
}
BENCHMARK(BM_RegisterHundredPagesOfTwelveRows);

void BM_StepsToDeviceY(benchmark::State& state)
{
    const ov::CETextStyleMgr styles;
    CScoreDrawContext context(&styles);
    context.SetScale(25.0);
    RegisterBenchPages(context);
    // Key 5 * 12 + 3 = 63 is the fourth row of the sixth page, registered just above under the
    // same pointer.
    context.SetStaffRow(BenchRowKey(5 * kBenchRowsPerPage + 3));
    for (auto _ : state) {
        long long sum = 0;
        // Steps run from 0x7FF0 to 0x800F, sixteen values on either side of 0x8000. Every third
        // index adds kRowAbove; as 32 and 3 share no factor, each step occurs with and without it
        // within 96 indexes.
        for (int index = 0; index < 100000; ++index)
            sum += context.StepToY((0x7FF0 + index % 32) | (index % 3 == 0 ? CScoreDrawContext::kRowAbove : 0));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StepsToDeviceY);

} // namespace
