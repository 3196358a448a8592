// The leftover classification on the A4 page of the page-image benchmarks
// (the piano score at 300 dpi, nothing masked): the segmentation and the
// early and late runs over every staff found, the late run with a note
// store.

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/classification/LeftoverClassifier.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/locators/stems/LocNoteStore.h"
#include "Recognition/locators/LocPage.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace ov {
namespace {

ImageRecord* HeldLeftoverPage()
{
    static ImageRecord* held = NewHeldBenchmarkPage();
    return held;
}

// Goal: under 100 ms on one core.
void BM_LeftoverRunsOfAnA4Page(benchmark::State& state)
{
    CPageRecognizer recognizer;
    if (!recognizer.SetPage(HeldLeftoverPage()) || recognizer.PrepareStaffFinding() == 0
        || recognizer.m_pStaveTable->count == 0) {
        state.SkipWithError("staff finding failed");
        return;
    }
    const TStaveTable& table = *recognizer.m_pStaveTable;
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> buffers;
    std::array<std::int16_t*, kStaveWorkBuffers> pointers{};
    for (int i = 0; i < kStaveWorkBuffers; ++i) {
        buffers[std::size_t(i)].assign(std::size_t(recognizer.m_rlePage.GetWidth() + 1), 0);
        pointers[std::size_t(i)] = buffers[std::size_t(i)].data();
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        // A fresh page store per round, as the symbol stage hands the runs
        // one; its setup is not the classification's time.
        state.PauseTiming();
        auto page = std::make_unique<CLocPage>(&recognizer);
        for (int staff = 0; staff < table.count && staff < CLocPage::kMaxStaves; ++staff) {
            const TStaveRecord& record = table.staves[std::size_t(staff)];
            page->SetStaveParams(staff, &record, &recognizer.m_pageGeometry, record.spacing, record.spacing,
                                 record.lineInk);
            page->GetStave(staff)->m_params.AttachWorkBuffers(pointers.data());
        }
        auto notes = std::make_unique<CLocNoteStore>(page.get());
        state.ResumeTiming();
        {
            CLeftoverClassifier early(&recognizer.m_rlePage, &table, kLeftoverEarlyRun, page.get());
            early.Run(nullptr);
            CLeftoverClassifier late(&recognizer.m_rlePage, &table, kLeftoverLateRun, page.get());
            late.SetNoteStore(notes.get());
            late.Run(nullptr);
            objects = late.Objects().size();
            benchmark::DoNotOptimize(objects);
        }
        state.PauseTiming();
        notes.reset();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LeftoverRunsOfAnA4Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
