// The page layout of the generated two-staff piano part of 3,300 measures
// (110 pages of beamed runs, chords, slurs, ties, triplets, hairpins and
// pedal lines): building the part, saving and loading it, a full layout of
// the score, the layout after one edit that widens a middle measure (a
// sixteenth note inserted through its operation), from the edited column's
// line on, Format Score's measures-per-system and spacing steps over the
// whole part, and one keystroke's apply of the Spacing dialog on a line.
// The drawing boxes are not built: rows build them when they are drawn.
// Building and loading are timed without destroying the score, which
// happens when its document closes; DestroyPiano times that on its own.

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "piano-score/PianoScoreGenerator.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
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

// One keystroke in the Spacing dialog on a line in the middle of the part:
// the open transaction taken back, every row's distances, the system
// spacing and the top offset applied again (the first row's top distance
// alternating), and the layout from that line on.
void SpacingKeystrokeApply(benchmark::State& state)
{
    CScore score;
    CPart* part = BuildBenchmarkPiano(score);
    score.Relayout(nullptr);
    CSystemManager* grid = part->GetSystemManager();
    COperationRecorder recorder(nullptr, nullptr, &grid->GetIdCounter());
    const int column = sample::kPianoMeasuresFor110Pages / 2;
    bool wider = true;
    recorder.Begin(0);
    for (auto _ : state) {
        CENFSystem* line = part->FindLineOfColumn(column);
        std::vector<std::array<int, 3>> rows;
        for (int n = 0; n < line->GetRowCount(); ++n) {
            const CENFStaff* row = line->GetRow(n);
            rows.push_back({ row->GetSpaceAbove(), row->GetSpaceBelow(), row->GetLineSpacing() });
        }
        rows[0][0] = wider ? 2700 : 2300;
        const int spacing = line->GetLineDistance();
        const int offset = line->GetExtraDistance();
        recorder.Cancel();
        recorder.Begin(0);
        line = part->FindLineOfColumn(column);
        for (std::size_t n = 0; n < rows.size(); ++n)
            line->SetStaffSpacing(recorder, static_cast<int>(n), rows[n][0], rows[n][1], rows[n][2], false);
        line->SetLineDistance(recorder, spacing, false);
        line->SetExtraDistance(recorder, offset);
        part->RelayoutFrom(*line->GetFirstColumn());
        wider = !wider;
    }
    recorder.End();
    state.counters["pages"] = part->GetPageCount();
}
BENCHMARK(SpacingKeystrokeApply)->Unit(benchmark::kMillisecond);

} // namespace
