// The three sharp key-signature searches (treble, bass, C clefs) over every
// staff found on the A4 page of the page-image benchmarks (the piano score
// at 300 dpi). Without networks no sharp is confirmed, so every stroke pair
// on the page is measured and tested.

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/locators/signatures/BassSharpSignatureRecognizer.h"
#include "Recognition/locators/signatures/CClefSharpSignatureRecognizer.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/signatures/TrebleSharpSignatureRecognizer.h"

#include <benchmark/benchmark.h>

namespace ov {
namespace {

ImageRecord* HeldKeyPage()
{
    static ImageRecord* held = NewHeldBenchmarkPage();
    return held;
}

// Goal: under 60 ms on one core.
void BM_SharpKeySignatureSearchesOfAnA4Page(benchmark::State& state)
{
    CPageRecognizer recognizer;
    if (!recognizer.SetPage(HeldKeyPage()) || recognizer.PrepareStaffFinding() == 0) {
        state.SkipWithError("staff finding failed");
        return;
    }
    const TStaveTable& table = *recognizer.m_pStaveTable;
    CLocPage page(&recognizer);
    for (int staff = 0; staff < table.count && staff < CLocPage::kMaxStaves; ++staff) {
        const TStaveRecord& record = table.staves[std::size_t(staff)];
        page.SetStaveParams(staff, &record, &recognizer.m_pageGeometry, 20, 20, record.lineInk);
    }
    TKeySigList list{};
    int found = 0;
    for (auto _ : state) {
        found = 0;
        TrebleSharpSignatureRecognizer treble(&page);
        BassSharpSignatureRecognizer bass(&page);
        CClefSharpSignatureRecognizer cClefs(&page);
        for (KeySignatureRecognizer* recognizer : {static_cast<KeySignatureRecognizer*>(&treble),
                                                   static_cast<KeySignatureRecognizer*>(&bass),
                                                   static_cast<KeySignatureRecognizer*>(&cClefs)}) {
            for (TKeySigCandidate& entry : list)
                entry.ClearBoxes();
            found += recognizer->FindAll(list);
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["staves"] = table.count;
    state.counters["candidates"] = found;
}
BENCHMARK(BM_SharpKeySignatureSearchesOfAnA4Page)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
