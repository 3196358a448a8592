// The rest shape recogniser on the A4 page of the page-image benchmarks
// (the piano score at 300 dpi): 500 leftover-sized boxes (a space wide,
// three spaces high) along the staves found, each recognised once.

#include "../ImageEditor/BenchmarkPage.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/classification/RestShapeRecognizer.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace ov {
namespace {

ImageRecord* HeldRestPage()
{
    static ImageRecord* held = NewHeldBenchmarkPage();
    return held;
}

// Goal: under 20 ms on one core.
void BM_RestShapesOf500LeftoverBoxes(benchmark::State& state)
{
    CPageRecognizer recognizer;
    if (!recognizer.SetPage(HeldRestPage()) || recognizer.PrepareStaffFinding() == 0
        || recognizer.m_pStaveTable->count == 0) {
        state.SkipWithError("staff finding failed");
        return;
    }
    const TStaveTable& table = *recognizer.m_pStaveTable;
    std::vector<std::pair<CRect, int>> boxes;
    for (int pass = 0; boxes.size() < 500 && pass < 8; ++pass) {
        for (int staff = 0; staff < table.count && boxes.size() < 500; ++staff) {
            const TStaveRecord& record = table.staves[std::size_t(staff)];
            const int s = record.spacing;
            const int top = record.FirstSample().TopLine() + s / 2;
            for (int x = record.left + 4 * s + pass * s / 4; x + s < record.right && boxes.size() < 500; x += 6 * s)
                boxes.emplace_back(CRect(x, top, x + s, top + 3 * s), staff);
        }
    }
    CRestShapeRecognizer rests(nullptr, &recognizer.m_rlePage, &table);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& [box, staff] : boxes) {
            CRect rect = box;
            int code = 0;
            int score = 0;
            found += rests.Recognize(rect, staff, code, score) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["boxes"] = static_cast<double>(boxes.size());
    state.counters["rests"] = found;
}
BENCHMARK(BM_RestShapesOf500LeftoverBoxes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
