// Copying 100 measures x 4 staves of quarter chords with slurs and texts
// into the score clipboard, and pasting them as whole bars into a part of
// the same size: the load through the records, the clean-up of the copy,
// the chunks' and spans' pastes and the style merge.

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/ScoreClipboard.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ov;

constexpr int kClipboardBenchmarkColumns = 100;
constexpr int kClipboardBenchmarkStaves = 4;
constexpr int kClipboardBenchmarkEvents = 4;

// A part of four staves; with music, each measure holds four quarter
// chords and a text in a user style, and a slur runs from every even
// measure's first chord to the next measure's last one.
class ClipboardBenchmarkScore {
public:
    explicit ClipboardBenchmarkScore(bool withMusic)
    {
        // Ids come from the score's own counter, past the part's.
        *m_score.GetIdCounter() = 1;
        m_part = new CPart(1);
        m_score.AddPart(m_part);
        m_part->AttachNew(&m_score);
        CSystemManager* grid = m_part->GetSystemManager();
        // Without a document the score counts ids itself.
        COperationRecorder recorder(nullptr, nullptr, m_score.GetIdCounter());
        for (int row = 1; row < kClipboardBenchmarkStaves; ++row)
            grid->AddStaff(recorder, CStaff::kNormal, row);
        for (int column = 1; column < kClipboardBenchmarkColumns; ++column)
            grid->AddSystem(recorder, column, false);
        tagETextStyle style = m_score.GetTextStyles()[0];
        CETextStyleMgr::CopyStyleText(style.name, sizeof(style.name), "Expression");
        m_score.GetTextStyles().AddStyle(style);
        for (int column = 0; column < kClipboardBenchmarkColumns; ++column) {
            grid->GetSystem(column)->SetWidth(0x2000);
            for (int row = 0; row < kClipboardBenchmarkStaves; ++row) {
                CMeasure* measure = grid->GetSystem(column)->GetMeasure(row);
                measure->SetVisible(true);
                if (withMusic)
                    Fill(*measure, recorder, *grid);
            }
        }
        for (int row = 0; withMusic && row < kClipboardBenchmarkStaves; ++row) {
            for (int column = 0; column + 1 < kClipboardBenchmarkColumns; column += 2) {
                CSlurChunkData::CreateSlur(recorder, *grid->GetSystem(column)->GetMeasure(row), 0x0FFF,
                                           *grid->GetSystem(column + 1)->GetMeasure(row), 0x5801);
            }
            grid->GetStaff(row)->UpdateSpans();
        }
    }

    CScore& GetScore() { return m_score; }
    CPart& GetPart() const { return *m_part; }

private:
    static void Fill(CMeasure& measure, COperationRecorder& recorder, CSystemManager& grid)
    {
        for (int index = 0; index < kClipboardBenchmarkEvents; ++index) {
            auto* event = new CVerticalEventChunk(grid.NewId());
            event->SetPositionDirect(0x1000 + index * 0x1600);
            measure.AddChunk(*event);
            auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, 0, 4));
            if (stem != nullptr) {
                stem->AddNewNote(grid.NewId())->SetPositionRaw(0x80000 | (0x8000 + index));
                stem->AddNewNote(grid.NewId())->SetPositionRaw(0x80000 | (0x8004 + index));
                stem->SortNotes();
            }
        }
        if (CTextChunk* text = CreateText(recorder, measure, 0x0800))
            text->SetTextDirect(CTextData(U"dolce", CETextStyleMgr::kBuiltInStyleCount));
    }

    CScore m_score;
    CPart* m_part = nullptr;
};

// The whole part selected, as the copy of the page view finds it.
void ClipboardBenchmarkSelectAll(ClipboardBenchmarkScore& score)
{
    const CSystemManager& grid = *score.GetPart().GetSystemManager();
    for (int column = 0; column < grid.GetSystemCount(); ++column) {
        for (int row = 0; row < kClipboardBenchmarkStaves; ++row)
            grid.GetSystem(column)->GetMeasure(row)->SelectWhole();
    }
    CScoreClipboard::CountMarkedParts(score.GetScore());
}

void BM_ScoreClipboardCopy(benchmark::State& state)
{
    ClipboardBenchmarkScore source(true);
    ClipboardBenchmarkSelectAll(source);
    CScoreClipboard clipboard;
    for (auto _ : state)
        benchmark::DoNotOptimize(clipboard.Copy(source.GetPart(), true, true));
    state.SetItemsProcessed(state.iterations() * kClipboardBenchmarkColumns * kClipboardBenchmarkStaves);
}
BENCHMARK(BM_ScoreClipboardCopy)->Unit(benchmark::kMillisecond);

void BM_ScoreClipboardPasteBars(benchmark::State& state)
{
    ClipboardBenchmarkScore source(true);
    ClipboardBenchmarkSelectAll(source);
    CScoreClipboard clipboard;
    clipboard.SetShowOptions(false);
    if (!clipboard.Copy(source.GetPart(), true, true)) {
        state.SkipWithError("the copy is empty");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<ClipboardBenchmarkScore>(false);
        COperationRecorder recorder(nullptr, nullptr, target->GetScore().GetIdCounter());
        state.ResumeTiming();
        clipboard.PasteAtBarline(*target->GetPart().GetSystemManager(), 0, recorder, 0);
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kClipboardBenchmarkColumns * kClipboardBenchmarkStaves);
}
BENCHMARK(BM_ScoreClipboardPasteBars)->Unit(benchmark::kMillisecond);

} // namespace
