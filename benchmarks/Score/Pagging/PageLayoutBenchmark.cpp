// The page layout of a two-staff piano part of 3,300 measures (110 pages):
// a full layout of the score, and the layout after one edit, a vertical
// event inserted in a middle measure inside a recorder step. The drawing
// boxes are not built: rows build them when they are drawn.

#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageTemplateList.h"
#include "Score/Pagging/PianoScoreGenerator.h"
#include "Score/Part.h"
#include "Score/Score.h"
#include "Score/System.h"
#include "Score/SystemManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ov;

CPart* BuildBenchmarkPiano(CScore& score)
{
    CPart* part = test::BuildPianoPart(score, test::kPianoMeasuresFor100Pages);
    part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
    part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
    return part;
}

void FullLayout(benchmark::State& state)
{
    CScore score;
    CPart* part = BuildBenchmarkPiano(score);
    for (auto _ : state) {
        score.Relayout(nullptr);
        benchmark::DoNotOptimize(part->GetPageCount());
    }
    state.counters["pages"] = part->GetPageCount();
}
BENCHMARK(FullLayout)->Unit(benchmark::kMillisecond);

void LayoutAfterOneEdit(benchmark::State& state)
{
    CScore score;
    CPart* part = BuildBenchmarkPiano(score);
    score.Relayout(nullptr);
    CSystemManager* grid = part->GetSystemManager();
    COperationRecorder recorder(nullptr, nullptr, &grid->GetIdCounter());
    CMeasure* middle = grid->GetSystem(test::kPianoMeasuresFor100Pages / 2)->GetMeasure(0);
    for (auto _ : state) {
        recorder.Begin(0);
        auto* event = new CVerticalEventChunk(recorder.NewId());
        event->SetPositionDirect(0x1000);
        middle->AddChunk(*event);
        recorder.End();
        part->Relayout();
        state.PauseTiming();
        middle->RemoveChunk(*event, true, nullptr);
        state.ResumeTiming();
    }
    state.counters["pages"] = part->GetPageCount();
}
BENCHMARK(LayoutAfterOneEdit)->Unit(benchmark::kMillisecond);

} // namespace
