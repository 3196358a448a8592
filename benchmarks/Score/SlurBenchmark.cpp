// Rebuilding the pieces of 1,000 slurs over 1 to 8 measures each, what every
// edit of a staff asks of its slurs: pieces kept or made per crossed
// measure, the covered stems collected again and the pieces laid out.

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace ov;

// Builds one score with all its slurs before the timing starts, then has every slur rebuild its
// pieces in each pass. The score is kept between passes, so a rebuild meets the pieces left by the
// one before, as it would after an edit.
constexpr int kSlurBenchmarkSlurs = 1000;
constexpr int kSlurBenchmarkColumns = 250;
constexpr int kSlurBenchmarkEvents = 4;

// One staff of columns, each measure with four quarter-note chords.
class SlurBenchmarkScore {
public:
    SlurBenchmarkScore()
    {
        m_part = new CPart(1);
        m_score.AddPart(m_part);
        m_part->AttachNew(&m_score);
        CSystemManager* grid = m_part->GetSystemManager();
        // Without a document the part counts ids itself.
        COperationRecorder recorder(nullptr, nullptr, &grid->GetIdCounter());
        // Starts at 1 because the new part's grid already holds column 0, which the next loop
        // uses; the result is 250 columns.
        for (int column = 1; column < kSlurBenchmarkColumns; ++column)
            grid->AddSystem(recorder, column, false);
        for (int column = 0; column < kSlurBenchmarkColumns; ++column) {
            grid->GetSystem(column)->SetWidth(0x2000);
            CMeasure* measure = grid->GetSystem(column)->GetMeasure(0);
            for (int index = 0; index < kSlurBenchmarkEvents; ++index) {
                auto* event = new CVerticalEventChunk(grid->NewId());
                // The four events stand at 0x1000, 0x2800, 0x4000 and 0x5800.
                event->SetPositionDirect(0x1000 + index * 0x1800);
                measure->AddChunk(*event);
                auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, 0, 4));
                // The head's step rises by one with each event, so the last one gets 0x80000 |
                // 0x8003 = 0x88003.
                if (stem != nullptr)
                    stem->AddNewNote(grid->NewId())->SetPositionRaw(0x80000 | (0x8000 + index));
            }
        }
        // Starts are spread by 7 and wrap at 242, which leaves room for the longest slur: first is
        // at most 241 and last at most 248, inside the 250 columns. Index 35 gives first = 245 %
        // 242 = 3 and last = 3 + 3 = 6, a slur over four measures. The ends 0x800 and 0x7000 lie
        // outside the event positions, so even a slur within one measure spans all four chords.
        for (int index = 0; index < kSlurBenchmarkSlurs; ++index) {
            const int first = index * 7 % (kSlurBenchmarkColumns - 8);
            const int last = first + index % 8;
            m_slurs.push_back(CSlurChunkData::CreateSlur(recorder, *grid->GetSystem(first)->GetMeasure(0), 0x800,
                                                         *grid->GetSystem(last)->GetMeasure(0), 0x7000));
        }
    }

    // The vector is const but the slurs are not, which lets the benchmark rebuild them through a
    // const fixture.
    const std::vector<CSlurChunkData*>& GetSlurs() const { return m_slurs; }

private:
    CScore m_score;
    CPart* m_part = nullptr;
    std::vector<CSlurChunkData*> m_slurs;
};

void BM_SlurRebuildChunks(benchmark::State& state)
{
    const SlurBenchmarkScore score;
    for (auto _ : state) {
        for (CSlurChunkData* slur : score.GetSlurs())
            slur->RebuildChunks();
        benchmark::DoNotOptimize(score.GetSlurs().front()->GetPoint(3).x);
    }
    // One iteration covers 1,000 slurs, so the reported rate is per slur while the time is per
    // full pass.
    state.SetItemsProcessed(state.iterations() * kSlurBenchmarkSlurs);
}
BENCHMARK(BM_SlurRebuildChunks);

} // namespace
