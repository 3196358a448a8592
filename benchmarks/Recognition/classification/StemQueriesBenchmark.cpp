// What a stem asks of the page, on the A4 page of the page-image
// benchmarks (the piano score at 300 dpi): for every stem the two stem
// finders found on every staff, the beam search at both its ends, the
// filled heads beside it at every staff position along it, and its flags
// (without a network engine: the strokes are found, none is confirmed).

#include "locators/BenchmarkStems.h"

#include "Mac/MacMFC/Rect.h"
#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/RecognitionGeometry.h"
#include "Recognition/classification/StemEndBeamFinder.h"
#include "Recognition/classification/StemHeadCandidates.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/StaffStep.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace ov {
namespace {

// The searches run: 1 the beam search, 2 the heads, 4 the flags. Goal:
// under 50 ms on one core for all three (7).
void BM_StemQueriesOfAnA4Page(benchmark::State& state)
{
    const auto searches = state.range(0);
    CBenchmarkStems prepared;
    if (!prepared.Prepare()) {
        state.SkipWithError("staff finding failed");
        return;
    }
    CPageRecognizer& recognizer = prepared.m_recognizer;
    CLocPage& page = prepared.m_page;
    const int staves = prepared.GetStaveCount();
    int stems = 0;
    int beams = 0;
    int heads = 0;
    int flagged = 0;
    for (auto _ : state) {
        stems = beams = heads = flagged = 0;
        for (int staff = 0; staff < staves; ++staff) {
            CLocStave& stave = *page.GetStave(staff);
            CLocStaveParams& params = stave.m_params;
            const int s = params.Spacing();
            for (int m = 0; m < stave.GetStemCount(); ++m) {
                const CLocStem& stem = stave.GetStem(m);
                ++stems;
                if ((searches & 1) != 0) {
                    CStemEndBeamFinder finder(stem, &page, params);
                    CLocBeamLine top(&page);
                    CLocBeamLine bottom(&page);
                    finder.FindBeams(top, bottom);
                    beams += top.valid + bottom.valid;
                }
                if ((searches & 2) != 0) {
                    CStemHeadCandidates candidates(RectToBox(stem.stemRect), &page, params);
                    const CPoint lines = stave.GetLineSpan(stem.stemRect.left);
                    for (int y = stem.stemRect.top; y < stem.stemRect.bottom && s > 0; y += std::max(1, s / 2))
                        candidates.AddPosition(128 + 2 * (lines.y - y) / std::max(1, s), y);
                    candidates.FindHeads();
                    heads += candidates.GetResultCount();
                }
                if ((searches & 4) != 0) {
                    CRect flags;
                    CRect rect = stem.stemRect;
                    rect.bottom -= 1;
                    recognizer.CountFlags(rect, true, flags, params);
                    flagged += flags.IsRectEmpty() ? 0 : 1;
                }
            }
        }
    }
    state.counters["stems"] = stems;
    state.counters["beams"] = beams;
    state.counters["heads"] = heads;
    state.counters["flag rects"] = flagged;
}
BENCHMARK(BM_StemQueriesOfAnA4Page)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ov
