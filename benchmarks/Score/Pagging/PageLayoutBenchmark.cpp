// The page layout of the generated two-staff piano part of 3,300 measures
// (110 pages of beamed runs, chords, slurs, ties, triplets, hairpins and
// pedal lines): building the part, saving and loading it, a full layout of
// the score, the layout after one edit that widens a middle measure (a
// sixteenth note inserted through its operation), from the edited column's
// line on, and Format Score's measures-per-system and spacing steps over
// the whole part. The drawing boxes are not built: rows build them when they are
// drawn. Building and loading are timed without destroying the score, which
// happens when its document closes; DestroyPiano times that on its own.

#include "Score/Chunks/NoteChunk.h"
#include "Score/Chunks/StemChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "piano-score/PianoScoreGenerator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace ov;

// Between the second and the third eighth of the upper staff.
constexpr int kEditPosition = 0x1800;
constexpr int kSixteenth = 6;
constexpr int kEditHead = 0x88004;

CPart* BuildBenchmarkPiano(CScore& score)
{
    CPart* part = sample::BuildPianoPart(score, sample::kPianoMeasuresFor110Pages);
    part->GetPageTemplates().SetPageMode(CPageTemplateList::kLooseLeaf);
    part->GetPageTemplates().SetFixedTemplate(0, CPageTemplate());
    return part;
}

// Destroys the score with the clock stopped.
void DestroyUntimed(benchmark::State& state, std::unique_ptr<CScore>& score)
{
    state.PauseTiming();
    score.reset();
    state.ResumeTiming();
}

void BuildPiano(benchmark::State& state)
{
    for (auto _ : state) {
        auto score = std::make_unique<CScore>();
        benchmark::DoNotOptimize(BuildBenchmarkPiano(*score));
        DestroyUntimed(state, score);
    }
}
BENCHMARK(BuildPiano)->Unit(benchmark::kMillisecond);

void DestroyPiano(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto score = std::make_unique<CScore>();
        BuildBenchmarkPiano(*score);
        state.ResumeTiming();
        score.reset();
    }
}
BENCHMARK(DestroyPiano)->Unit(benchmark::kMillisecond);

// The bytes of the piano part's score file; none when it cannot be saved.
std::vector<BYTE> SavedPiano()
{
    CScore built;
    BuildBenchmarkPiano(built);
    CENFWriter writer;
    if (!built.Save(writer, false))
        return {};
    return std::vector<BYTE>(writer.GetData(), writer.GetData() + writer.GetPosition());
}

void LoadPiano(benchmark::State& state)
{
    // The built score is gone before the loads, as when a file is opened.
    const std::vector<BYTE> bytes = SavedPiano();
    if (bytes.empty()) {
        state.SkipWithError("the piano part could not be saved");
        return;
    }
    for (auto _ : state) {
        auto score = std::make_unique<CScore>();
        CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), nullptr);
        if (!score->Load(nullptr, reader))
            state.SkipWithError("the piano part could not be loaded");
        DestroyUntimed(state, score);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(LoadPiano)->Unit(benchmark::kMillisecond);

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
    CMeasure* middle = grid->GetSystem(sample::kPianoMeasuresFor110Pages / 2)->GetMeasure(0);
    for (auto _ : state) {
        recorder.Begin(0);
        auto* event = new CVerticalEventChunk(recorder.NewId());
        event->SetPositionDirect(kEditPosition);
        middle->AddChunk(*event);
        if (auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, 0, kSixteenth)))
            CNoteChunk::Insert(recorder, *stem, kEditHead);
        recorder.End();
        part->RelayoutFrom(*middle->GetSystem());
        state.PauseTiming();
        middle->RemoveChunk(*event, true, nullptr);
        state.ResumeTiming();
    }
    state.counters["pages"] = part->GetPageCount();
}
BENCHMARK(LayoutAfterOneEdit)->Unit(benchmark::kMillisecond);

// Format Score's measures-per-system and spacing steps over every column,
// as one recorded transaction, and the layout after them. Each run takes
// the other grouping (3 or 4 measures per line) and spacing, so every run
// changes every line.
void FormatScoreMeasuresAndSpacing(benchmark::State& state)
{
    CScore score;
    CPart* part = BuildBenchmarkPiano(score);
    score.Relayout(nullptr);
    CSystemManager* grid = part->GetSystemManager();
    COperationRecorder recorder(nullptr, nullptr, &grid->GetIdCounter());
    const int columns = grid->GetSystemCount();
    bool three = true;
    for (auto _ : state) {
        recorder.Begin(0);
        part->SetSystemsPerLine(recorder, 0, columns - 1, three ? 3 : 4);
        part->SetSystemGapAndMeasureLayout(recorder, three ? 3600 : 4320, three ? 1800 : 2160, three ? 1440 : 1800);
        recorder.End();
        score.Relayout(nullptr);
        three = !three;
        benchmark::DoNotOptimize(part->GetPageCount());
    }
    state.counters["pages"] = part->GetPageCount();
}
BENCHMARK(FormatScoreMeasuresAndSpacing)->Unit(benchmark::kMillisecond);

} // namespace
