// The run-length page and staff finding on the A4 page of the page-image
// benchmarks (the piano score at 300 dpi), held as a recognition worker
// holds it: paper in set bits.

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/PageRecognizer.h"

#include <benchmark/benchmark.h>


namespace ov {
namespace {

// The benchmark page inverted into the held convention; built once.
ImageRecord* HeldBenchmarkPage()
{
    static ImageRecord* held = NewHeldBenchmarkPage();
    return held;
}

// Both run tables of the page. Goal: under 20 ms on one core.
void BM_BuildRunTablesOfAnA4Page(benchmark::State& state)
{
    CPageRecognizer recognizer;
    if (!recognizer.SetPage(HeldBenchmarkPage())) {
        state.SkipWithError("the page was refused");
        return;
    }
    for (auto _ : state) {
        recognizer.BuildRunTables();
        benchmark::DoNotOptimize(recognizer.m_rlePage.GetRowTable().data());
    }
    state.counters["words"] =
        double(recognizer.m_rlePage.GetRowTable().size() + recognizer.m_rlePage.GetColumnTable().size());
}
BENCHMARK(BM_BuildRunTablesOfAnA4Page)->Unit(benchmark::kMillisecond);

// The column profile of a staff band a full page wide (the band of the
// first staff lines found on the page: 60 rows from a third of the page).
void BM_ColumnProfileOfAStaffBand(benchmark::State& state)
{
    CPageRecognizer recognizer;
    if (!recognizer.SetPage(HeldBenchmarkPage()) || !recognizer.BuildRunTables()) {
        state.SkipWithError("no run tables");
        return;
    }
    std::vector<std::int16_t> profile(kBenchmarkPageWidth);
    const std::int16_t top = kBenchmarkPageHeight / 3;
    const CShortRect band{0, top, kBenchmarkPageWidth, static_cast<std::int16_t>(top + 60)};
    for (auto _ : state) {
        int minimum = 0;
        int maximum = 0;
        int mean = 0;
        benchmark::DoNotOptimize(recognizer.m_rlePage.ColumnProfile(band, minimum, maximum, mean, profile.data()));
    }
}
BENCHMARK(BM_ColumnProfileOfAStaffBand)->Unit(benchmark::kMicrosecond);

// Staff finding on the page, its run tables included. Goal: under 50 ms
// on one core.
void BM_StaffFindingOfAnA4Page(benchmark::State& state)
{
    CPageRecognizer recognizer;
    int staves = 0;
    for (auto _ : state) {
        if (!recognizer.SetPage(HeldBenchmarkPage()) || recognizer.PrepareStaffFinding() == 0) {
            state.SkipWithError("staff finding failed");
            return;
        }
        staves = recognizer.m_pStaveTable->count;
    }
    state.counters["staves"] = staves;
}
BENCHMARK(BM_StaffFindingOfAnA4Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
