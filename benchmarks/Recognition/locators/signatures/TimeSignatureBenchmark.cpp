// The time-signature locator's find pass and the staff-start reading (the
// key left unconfirmed, the time signature read after each staff's clef
// and voted per system) over every staff found on the A4 page of the
// page-image benchmarks (the piano score at 300 dpi). The networks are a
// stand-in answering every box with a 4 and every semicircle with common
// time, so each candidate the pass cuts is carried through.

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/signatures/LocMgrTimeSign.h"
#include "Recognition/networks/Tarvix.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace ov {
namespace {

ImageRecord* HeldTimeSignaturePage()
{
    static ImageRecord* held = NewHeldBenchmarkPage();
    return held;
}

class TimeSignatureBenchmarkNetworks : public tarvix::Tarvix {
public:
    tarvix::SymbolData RecognizeTimeSignNumber(const tarvix::Rect&) override
    {
        tarvix::SymbolData answer;
        answer.code = 175;
        return answer;
    }
    tarvix::SymbolData RecognizeSemicircleTimeSign(const tarvix::Rect&) override
    {
        tarvix::SymbolData answer;
        answer.code = 125;
        return answer;
    }
};

// Goal: under 20 ms on one core for both parts. Argument 1 runs the find
// pass, 2 the staff-start reading, 3 both.
void BM_TimeSignaturesOfAnA4Page(benchmark::State& state)
{
    const auto parts = state.range(0);
    CPageRecognizer recognizer;
    if (!recognizer.SetPage(HeldTimeSignaturePage()) || recognizer.PrepareStaffFinding() == 0) {
        state.SkipWithError("staff finding failed");
        return;
    }
    const TStaveTable& table = *recognizer.m_pStaveTable;
    CLocPage page(&recognizer);
    TimeSignatureBenchmarkNetworks networks;
    page.m_pNetworks = &networks;
    int staves = 0;
    for (; staves < table.count && staves < CLocPage::kMaxStaves && staves < kMaxStaves; ++staves) {
        const TStaveRecord& record = table.staves[std::size_t(staves)];
        page.SetStaveParams(staves, &record, &recognizer.m_pageGeometry, 20, 20, record.lineInk);
    }
    std::vector<std::int16_t> work(8192);
    const TWorkSpan buffer{work.data(), int(work.size())};
    int items = 0;
    for (auto _ : state) {
        page.m_timeSigns.RemoveAll();
        page.m_keySigns.RemoveAll();
        if ((parts & 1) != 0)
            page.m_timeSigns.FindTimeSignatures();
        std::vector<CPageRecognizer::SStaffSignatures> signatures(CLocPage::kMaxStaves);
        const CPageRecognizer::SKeyChange none;
        std::vector<int> system;
        for (int staff = 0; (parts & 2) != 0 && staff < staves; ++staff) {
            const TStaveRecord& record = table.staves[std::size_t(staff)];
            const TStaveSample& first = record.samples[0];
            // Past the clef: about three staff spaces from the staff's start.
            const int x = first.x + 3 * (first.BottomLine() - first.TopLine()) / 4;
            recognizer.ReadStaffSignatures(staff, x, none, signatures, page, buffer);
            system.push_back(staff);
            if ((record.links & kStaveLinkDown) == 0) {
                recognizer.AgreeSystemTimeSignatures(system, signatures, page.m_timeSigns, buffer);
                system.clear();
            }
        }
        items = page.m_timeSigns.GetCount();
        benchmark::DoNotOptimize(items);
    }
    state.counters["staves"] = staves;
    state.counters["items"] = items;
}
BENCHMARK(BM_TimeSignaturesOfAnA4Page)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
