// The arc pass over the page-image benchmarks' A4 page (the piano score at
// 300 dpi): every staff's band scanned for long runs and the runs traced,
// with the staves' stems in their stores.

#include "locators/BenchmarkStems.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/locators/arcs/ArcheLocator.h"
#include "Recognition/locators/LocPage.h"

#include <benchmark/benchmark.h>

namespace ov {
namespace {

// Goal: under 150 ms. The arcs and the pedal lines the pass filed are
// removed between the runs (outside the timing).
void BM_ArcPassOfAnA4Page(benchmark::State& state)
{
    CBenchmarkStems prepared;
    if (!prepared.Prepare()) {
        state.SkipWithError("staff finding failed");
        return;
    }
    CLocPage& page = prepared.m_page;
    for (auto _ : state) {
        state.PauseTiming();
        page.m_arcs.RemoveAll();
        page.m_longPedals.RemoveAll();
        state.ResumeTiming();
        page.m_arcs.RunPass(prepared.m_recognizer.m_pStaveTable.get());
    }
    int ties = 0;
    for (int i = 0; i < page.m_arcs.m_arcs.GetSize(); ++i)
        ties += page.m_arcs.m_arcs[i]->kind == kArcTie ? 1 : 0;
    state.counters["staves"] = prepared.GetStaveCount();
    state.counters["arcs"] = page.m_arcs.m_arcs.GetSize();
    state.counters["ties"] = ties;
}
BENCHMARK(BM_ArcPassOfAnA4Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
