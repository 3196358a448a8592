// Building the symbol selector (14 pages of palette buttons) and the tool
// search's model (165 rows with icons), both of which the main window makes
// at start-up.

#include "QtKit/Palettes/PaletteSelectorDlg.h"
#include "QtKit/Palettes/ToolSearchModel.h"


#include <benchmark/benchmark.h>

namespace {

using namespace ov;

void BM_BuildPaletteSelector(benchmark::State& state)
{
    for (auto _ : state) {
        CPaletteSelectorDlg dialog;
        benchmark::DoNotOptimize(dialog.CreateFromId(static_cast<UINT>(-1)));
    }
}
BENCHMARK(BM_BuildPaletteSelector)->Unit(benchmark::kMillisecond);

void BM_BuildToolSearchModel(benchmark::State& state)
{
    for (auto _ : state) {
        CToolSearchModel model;
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_BuildToolSearchModel)->Unit(benchmark::kMillisecond);

} // namespace
