// The head search of every staff of the page-image benchmarks' A4 page
// (the piano score at 300 dpi): each stem prepared and passed through the
// head pass with its accidentals, dots and flags, with the stand-in
// networks.

#include "locators/BenchmarkHeadNetworks.h"
#include "locators/BenchmarkStems.h"

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace ov {
namespace {

// Goal: under 100 ms on one core. The stems and the staves' head widths
// are put back between the runs (outside the timing).
void BM_HeadSearchOfAnA4Page(benchmark::State& state)
{
    CBenchmarkStems prepared;
    if (!prepared.Prepare()) {
        state.SkipWithError("staff finding failed");
        return;
    }
    CHeadSearchNetworks networks;
    CLocPage& page = prepared.m_page;
    page.m_pNetworks = &networks;
    prepared.m_recognizer.m_pNetworks = &networks;
    const int staves = prepared.GetStaveCount();
    std::vector<std::vector<CLocStem>> stems(static_cast<std::size_t>(staves));
    std::vector<CLocStaveParams> params;
    for (int staff = 0; staff < staves; ++staff) {
        CLocStave& stave = *page.GetStave(staff);
        for (int m = 0; m < stave.GetStemCount(); ++m)
            stems[std::size_t(staff)].push_back(stave.GetStem(m));
        params.push_back(stave.m_params);
    }
    int accepted = 0;
    int notes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int staff = 0; staff < staves; ++staff) {
            CLocStave& stave = *page.GetStave(staff);
            for (int m = 0; m < stave.GetStemCount(); ++m)
                stave.GetStem(m) = stems[std::size_t(staff)][std::size_t(m)];
            stave.m_params.m_headA = params[std::size_t(staff)].m_headA;
            stave.m_params.m_headB = params[std::size_t(staff)].m_headB;
        }
        state.ResumeTiming();
        for (int staff = 0; staff < staves; ++staff)
            page.GetStave(staff)->RecogniseStemHeads();
    }
    for (int staff = 0; staff < staves; ++staff) {
        const CLocStave& stave = *page.GetStave(staff);
        for (int m = 0; m < stave.GetStemCount(); ++m) {
            accepted += stave.GetStem(m).accepted;
            notes += stave.GetStem(m).noteCount;
        }
    }
    state.counters["staves"] = staves;
    state.counters["accepted stems"] = accepted;
    state.counters["notes"] = notes;
}
BENCHMARK(BM_HeadSearchOfAnA4Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
