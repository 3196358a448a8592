// The justifier on the generated two-staff piano part of 200 lines (1,000
// measures with notes and spans): recording the lines after a layout, and
// fitting every line's columns back into their lines, which lays the part
// out once per line. The recorder has no undo history, so the widths are
// set directly; after the first round they stay where they are.

#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/Justifier.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "piano-score/PianoScoreGenerator.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

constexpr int kJustifierLines = 200;

CPart* BuildJustifierPiano(CScore& score)
{
    CPart* part = sample::BuildPianoPart(score, kJustifierLines * sample::kPianoMeasuresPerLine);
    part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
    part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
    score.Relayout(nullptr);
    return part;
}

void JustifierRecord(benchmark::State& state)
{
    CScore score;
    CPart* part = BuildJustifierPiano(score);
    for (auto _ : state) {
        CJustifier justifier(nullptr, *part);
        justifier.Record(false);
        benchmark::DoNotOptimize(justifier.GetLineCount());
    }
}
BENCHMARK(JustifierRecord)->Unit(benchmark::kMicrosecond);

void JustifierApply(benchmark::State& state)
{
    CScore score;
    CPart* part = BuildJustifierPiano(score);
    LONG idCounter = 1 << 24;
    COperationRecorder recorder(nullptr, nullptr, &idCounter);
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CJustifier justifier(nullptr, *part);
        justifier.Record(true);
        lines = justifier.GetLineCount();
        state.ResumeTiming();
        justifier.Apply(recorder);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(JustifierApply)->Unit(benchmark::kMillisecond);

} // namespace
