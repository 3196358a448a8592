// The dynamics and pedal verifier on the A4 page of the page-image
// benchmarks (the piano score at 300 dpi): 500 leftover objects of the
// page's segmentation (along and between the staves found), each verified
// once on a fresh page store and verifier, with the "Pedals" option on.

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/classification/LeftoverClassifier.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/marks/SymbolVerifier.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace ov {
namespace {

ImageRecord* HeldVerifierPage()
{
    static ImageRecord* held = NewHeldBenchmarkPage();
    return held;
}

// Goal: under 30 ms on one core.
void BM_VerifyOf500LeftoverObjects(benchmark::State& state)
{
    CPageRecognizer recognizer;
    if (!recognizer.SetPage(HeldVerifierPage()) || recognizer.PrepareStaffFinding() == 0
        || recognizer.m_pStaveTable->count == 0) {
        state.SkipWithError("staff finding failed");
        return;
    }
    const TStaveTable& table = *recognizer.m_pStaveTable;
    CLeftoverClassifier segmentation(&recognizer.m_rlePage, &table, kLeftoverStaffBands | kLeftoverGapBands);
    segmentation.Segment();
    std::vector<std::pair<CRect, int>> objects;
    for (std::size_t i = 0; objects.size() < 500 && !segmentation.Objects().empty(); ++i) {
        const CShortRect& o = segmentation.Objects()[i % segmentation.Objects().size()];
        const CRect rect(std::abs(o.left), o.top, o.right, o.bottom);
        objects.emplace_back(rect, segmentation.NearestStaff(rect));
    }
    std::vector<std::int16_t> columns(static_cast<std::size_t>(recognizer.m_rlePage.GetWidth()), 0);
    int taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<CLocPage>(&recognizer);
        CSymbolVerifier verifier(&recognizer.m_rlePage, &table, columns.data(), static_cast<int>(columns.size()),
                                 store.get(), true);
        state.ResumeTiming();
        taken = 0;
        for (const auto& [rect, staff] : objects)
            taken += verifier.Verify(rect, staff) ? 1 : 0;
        benchmark::DoNotOptimize(taken);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects.size());
    state.counters["distinct"] = static_cast<double>(segmentation.Objects().size());
    state.counters["taken"] = taken;
}
BENCHMARK(BM_VerifyOf500LeftoverObjects)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
