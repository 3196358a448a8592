// The per-staff work of the symbol stage on the A4 page of the page-image
// benchmarks (the piano score at 300 dpi): for every measure area of every
// staff found, its regions, their profile segmentation into blobs and both
// stem finders of the page store.

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/locators/LocPage.h"

#include <benchmark/benchmark.h>

namespace ov {
namespace {

ImageRecord* HeldRegionsPage()
{
    static ImageRecord* held = NewHeldBenchmarkPage();
    return held;
}

// Goal: under 40 ms on one core.
void BM_StaffRegionsAndStemFindersOfAnA4Page(benchmark::State& state)
{
    CPageRecognizer recognizer;
    if (!recognizer.SetPage(HeldRegionsPage()) || recognizer.PrepareStaffFinding() == 0) {
        state.SkipWithError("staff finding failed");
        return;
    }
    const TStaveTable& table = *recognizer.m_pStaveTable;
    CLocPage page(&recognizer);
    TLocWorkArea work;
    int areas = 0;
    int stems = 0;
    for (auto _ : state) {
        areas = 0;
        stems = 0;
        for (int staff = 0; staff < table.count; ++staff) {
            const TStaveRecord& record = table.staves[std::size_t(staff)];
            const TStaffTriple staves{staff > 0 ? &table.staves[std::size_t(staff - 1)] : nullptr, &record,
                                      staff + 1 < table.count ? &table.staves[std::size_t(staff + 1)] : nullptr};
            const TBarlineList& barlines = recognizer.m_pBarlinesOnPage->lists[std::size_t(staff)];
            for (auto* list : {&work.boxList, &work.above, &work.inside, &work.below})
                list->Clear();
            TStaffRegions regions;
            for (int a = 0; recognizer.ComputeMeasureRegions(a, table, staff, regions, barlines) == 1; ++a) {
                recognizer.SegmentStaffBand(record.spacing, record.lineInk, work, regions);
                page.FindStemCandidates(staves, regions, work, staff);
                ++areas;
            }
            page.m_stemFinder.RemoveNested();
            page.m_lineFinder.RemoveNested();
            stems += page.m_stemFinder.GetCount();
        }
    }
    state.counters["areas"] = areas;
    state.counters["stems"] = stems;
}
BENCHMARK(BM_StaffRegionsAndStemFindersOfAnA4Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
