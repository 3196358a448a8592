// The ledger-line search of the note locators on the A4 page of the
// page-image benchmarks (the piano score at 300 dpi): the ledger groups
// above and below every staff found, over the staff's whole length.

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/locators/stems/LedgerGroups.h"
#include "Recognition/locators/LocPage.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace ov {
namespace {

ImageRecord* HeldLedgerPage()
{
    // The static local builds the page on the first call and hands back the same pointer
    // afterwards, so repeated runs of the benchmark function don't prepare it again.
    static ImageRecord* held = NewHeldBenchmarkPage();
    return held;
}

// Goal: under 10 ms on one core.
void BM_LedgerGroupsOfEveryStaffOfAnA4Page(benchmark::State& state)
{
    CPageRecognizer recognizer;
    // The order matters: staff finding runs only once the page is set, and the stave table is
    // dereferenced below only after both have succeeded.
    if (!recognizer.SetPage(HeldLedgerPage()) || recognizer.PrepareStaffFinding() == 0) {
        state.SkipWithError("staff finding failed");
        return;
    }
    const TStaveTable& table = *recognizer.m_pStaveTable;
    CLocPage page(&recognizer);
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> buffers;
    std::array<std::int16_t*, kStaveWorkBuffers> pointers{};
    // One set of buffers, each a column longer than the page is wide. The vectors must not be
    // resized after this loop, since the staves keep working through the raw pointers taken here.
    for (int i = 0; i < kStaveWorkBuffers; ++i) {
        buffers[std::size_t(i)].assign(std::size_t(page.GetPageWidth() + 1), 0);
        pointers[std::size_t(i)] = buffers[std::size_t(i)].data();
    }
    for (int staff = 0; staff < table.count && staff < CLocPage::kMaxStaves; ++staff) {
        const TStaveRecord& record = table.staves[std::size_t(staff)];
        page.SetStaveParams(staff, &record, &recognizer.m_pageGeometry, record.spacing, record.spacing,
                            record.lineInk);
        // Every staff gets the same buffers, so the staves have to be searched one after another,
        // as the timed loop does.
        page.GetStave(staff)->m_params.AttachWorkBuffers(pointers.data());
    }
    std::size_t groups = 0;
    for (auto _ : state) {
        // Declared inside the loop so that no iteration starts with the groups of the one before.
        TLedgerGroups found;
        for (int staff = 0; staff < table.count && staff < CLocPage::kMaxStaves; ++staff) {
            const TStaveRecord& record = table.staves[std::size_t(staff)];
            const CLocStaveParams& params = page.GetStave(staff)->m_params;
            // The two calls differ only in the flag, which picks the side of the staff.
            FindLedgerGroups(page, record.left, record.right, true, params, found);
            FindLedgerGroups(page, record.left, record.right, false, params, found);
        }
        groups = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_LedgerGroupsOfEveryStaffOfAnA4Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
