// The beam locator's build pass over the page-image benchmarks' A4 page
// (the piano score at 300 dpi): the stems the stem finders found on every
// staff, their ends analysed and their heads searched with the stand-in
// networks, joined into the page's beams.

#include "locators/BenchmarkHeadNetworks.h"
#include "locators/BenchmarkStems.h"

#include "Recognition/locators/beams/LocMgrBeam.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/stems/LocStem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace ov {
namespace {

// Goal: under 20 ms on one core. The build stretches, absorbs and attaches
// stems, so every staff's stems are put back and the beams removed between
// the runs (outside the timing).
void BM_BeamBuildOfAnA4Page(benchmark::State& state)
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
    for (int staff = 0; staff < staves; ++staff) {
        CLocStave& stave = *page.GetStave(staff);
        stave.CheckStemEnds(1);
        stave.RecogniseStemHeads();
        for (int m = 0; m < stave.GetStemCount(); ++m)
            stems[std::size_t(staff)].push_back(stave.GetStem(m));
    }
    for (auto _ : state) {
        state.PauseTiming();
        page.m_beams.RemoveAll();
        for (int staff = 0; staff < staves; ++staff) {
            CLocStave& stave = *page.GetStave(staff);
            while (stave.GetStemCount() > 0)
                stave.RemoveStem(stave.GetStemCount() - 1);
            int m = 0;
            for (const CLocStem& stem : stems[std::size_t(staff)])
                stave.InsertStem(m++, stem);
        }
        state.ResumeTiming();
        page.m_beams.BuildBeams();
    }
    int beamed = 0;
    for (int b = 0; b < page.m_beams.GetBeamCount(); ++b)
        beamed += page.m_beams.GetBeam(b).GetStemCount();
    state.counters["staves"] = staves;
    state.counters["beams"] = page.m_beams.GetBeamCount();
    state.counters["beamed stems"] = beamed;
}
BENCHMARK(BM_BeamBuildOfAnA4Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
