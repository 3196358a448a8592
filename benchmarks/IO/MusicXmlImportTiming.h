#pragma once

// Times the MusicXML import of one file, into a fresh score and headless
// document each iteration, and reports the pages the import laid out and
// the seconds each of them took ("s_per_page"), so that files of any size
// compare with one another.

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"

#include <benchmark/benchmark.h>

namespace ov::bench {

inline void TimeMusicXmlImport(benchmark::State& state, const CString& path)
{
    double pages = 0;
    for (auto _ : state) {
        CScore score;
        CHeadlessScoreDocument document;
        if (!ImportMusicXml(score, document, path)) {
            state.SkipWithError("the file did not import");
            return;
        }
        pages = static_cast<double>(score.GetPages().size());
        benchmark::DoNotOptimize(score.GetPartCount());
    }
    state.counters["pages"] = pages;
    state.counters["s_per_page"] = benchmark::Counter(pages * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace ov::bench
